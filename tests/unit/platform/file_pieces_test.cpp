// Files written from pieces held in several places: a packed player is
// written this way, its clips from where they were read.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Every kind of piece, at odd and even offsets: borrowed bytes, runs of
// zeros longer than any buffer of them, empty pieces. Each list is written
// as a new file and over an older file both longer and shorter than it.
TEST(FilePieces, AFileHoldsItsPiecesLaidEndToEnd) {
    const std::string head = "MZ head";
    const std::string clip(200001, 'c');
    const std::string tail = "tail";
    const struct {
        const char* name;
        std::vector<FilePiece> pieces;
        std::string expected;
    } cases[] = {
        {"nothing", {}, ""},
        {"one piece", {{bytesOf(head), head.size()}}, head},
        {"empty pieces between",
         {{bytesOf(head), 0}, {nullptr, 0}, {bytesOf(tail), tail.size()}},
         tail},
        {"zeros only", {{nullptr, 70000}}, std::string(70000, '\0')},
        {"a player and its clip",
         {{bytesOf(head), head.size()},
          {nullptr, 3},
          {bytesOf(clip), clip.size()},
          {nullptr, 131073},
          {bytesOf(tail), tail.size()}},
         head + std::string(3, '\0') + clip + std::string(131073, '\0') + tail},
    };
    // A folder of this run's own: two test runs on one machine never take
    // each other's files.
    std::random_device random;
    const fs::path folder =
        fs::temp_directory_path() / ("zorbe-file-pieces-" + std::to_string(random()));
    ASSERT_TRUE(fs::create_directory(folder));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> joined = joinPieces(c.pieces);
        EXPECT_EQ(std::string(joined.begin(), joined.end()), c.expected);
        EXPECT_EQ(piecesSize(c.pieces), c.expected.size());
        for (const std::string& older :
             {std::string(), std::string(300000, 'o'), std::string("o")}) {
            const fs::path path = folder / "out.bin";
            fs::remove(path);
            if (!older.empty())
                std::ofstream(path, std::ios::binary) << older;
            ASSERT_TRUE(replaceFileContents(path.string().c_str(), c.pieces));
            EXPECT_TRUE(contents(path) == c.expected) << "over " << older.size() << " bytes";
        }
    }
    fs::remove_all(folder);
}

} // namespace
