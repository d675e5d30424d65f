// The fixture of zorbe-tool's tests: the tool run as a quiz author runs
// it, from a shell, in a scratch folder of the test's own that holds a
// stand-in player; small pictures for the quizzes it packs; the keys of the
// JSON that load and inspect print.
#pragma once

#include "content/link_block.h"
#include "platform/archive.h"
#include "tests/unit/tools/tool_runner.h"

#include "tests/unit/picture_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tooltest {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A packed Linux player read back: its bytes, and the archive at their end.
struct PackedPlayer {
    std::string file;
    ArchiveStatus status = ArchiveStatus::Absent;
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0; // the bytes before the archive
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(file.data()); }
};

inline PackedPlayer readPacked(const fs::path& path) {
    PackedPlayer packed;
    packed.file = readText(path);
    packed.status =
        readArchive(packed.bytes(), packed.file.size(), packed.entries, packed.programSize);
    return packed;
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorbe-tool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // A stand-in for the player: all the packer needs is the marked
        // link block, and a small file keeps each run short.
        std::string player = "player code ";
        player.append(reinterpret_cast<const char*>(linkBlockMarker()), linkBlockMarkerSize);
        player.append(linkBlockSize, '\0');
        player += " more player code";
        writeBytes(directory / "player", player);
    }
    void TearDown() override { fs::remove_all(directory); }

    // fileLimit: the largest file the tool may write, in KiB (0: no limit);
    // a write past it ends the tool, as a full disk or a kill would.
    ToolRun run(const std::string& arguments, int fileLimit = 0) {
        const fs::path out = directory / "stdout";
        const fs::path err = directory / "stderr";
        const std::string limit =
            fileLimit > 0 ? "ulimit -f " + std::to_string(fileLimit) + " && " : "";
        std::string command = "cd '" + directory.string() + "' && " + limit +
                              "'" ZORBE_TOOL_PATH "' " + arguments + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        ToolRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readText(out);
        result.err = readText(err);
        return result;
    }

    Json runJson(const std::string& arguments) {
        ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Json json = Json::parse(result.out, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << result.out;
        return json;
    }

    // Packs quiz.toml, written with toml, into out.
    ToolRun pack(const std::string& toml, const std::string& options = "") {
        writeBytes(directory / "quiz.toml", toml);
        return run("pack quiz.toml -o out --player player " + options);
    }

    fs::path directory;
};

// The keys of load's and inspect's JSON, in their order.
inline const std::vector<std::string> jsonKeys = {
    "messages",           "linkText",     "footerText", "quizMode",  "questionCount",
    "answersPerQuestion", "revealMode",   "title",      "author",    "explanation",
    "columnLabel1",       "columnLabel2", "background", "questions", "codes"};

inline std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

// Small pictures of each format, in two colours.
inline picturefiles::Bytes smallPicture(const std::string& extension) {
    const picturefiles::Rgba light{200, 220, 240}, dark{20, 40, 60};
    auto stripes = [&](int x, int) { return x % 4 < 2 ? light : dark; };
    if (extension == ".png")
        return picturefiles::png(12, 8, stripes);
    if (extension == ".gif")
        return picturefiles::gif(12, 8, {light, dark}, [](int x, int) { return x % 4 < 2; });
    if (extension == ".bmp")
        return picturefiles::bmp(12, 8, stripes);
    return picturefiles::jpeg(12, 8, stripes);
}

} // namespace tooltest
