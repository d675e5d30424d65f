// zorbe-tool's png-decode, on files of the PNG test suite.
#include "tests/unit/media/png/png_test_support.h"
#include "tests/unit/media/png/pngsuite_reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace pngtest;

namespace {

// Each test writes in a folder of its own: two runs of the tests on one
// machine (two builds, two clones) never take each other's files.
class PngDecodeTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorbe-png-tool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
};

// The tool writes what the decoder makes: the netpbm payload carries the
// same pixels as the reference, PAM with alpha, PPM without.
TEST_F(PngDecodeTool, WritesTheBitmapAsNetpbm) {
    const struct {
        const char* name;
        const char* magic;
    } cases[] = {{"basn6a16", "P7\n"}, {"basi3p02", "P6\n"}, {"basn0g04", "P6\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path(std::string(c.name) + ".pnm");
        const std::string command =
            std::string(ZORBE_TOOL_PATH) + " png-decode " + suitePath(c.name) + " " + out;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const Bytes written = readFile(out);
        std::remove(out.c_str());
        ASSERT_GE(written.size(), 3u);
        EXPECT_EQ(std::string(written.begin(), written.begin() + 3), c.magic);
        // The header ends at the third line break (PPM) or after ENDHDR (PAM).
        const std::string text(written.begin(), written.end());
        size_t start = 0;
        if (text.compare(0, 2, "P7") == 0) {
            start = text.find("ENDHDR\n") + 7;
        } else {
            for (int line = 0; line < 3; ++line)
                start = text.find('\n', start) + 1;
        }
        const Bytes pixels(written.begin() + static_cast<std::ptrdiff_t>(start), written.end());
        for (const Reference& reference : references) {
            if (std::string(reference.name) == c.name) {
                EXPECT_EQ(fnv1a64(pixels), reference.hash);
            }
        }
    }
}

TEST_F(PngDecodeTool, ReportsTheErrorCodeOfABrokenFile) {
    const std::string out = path("broken.pnm");
    const std::string log = path("broken.txt");
    const std::string command = std::string(ZORBE_TOOL_PATH) + " png-decode " +
                                suitePath("xs1n0g01") + " " + out + " 2>" + log;
    const int status = std::system(command.c_str());
    const Bytes message = readFile(log);
    std::remove(log.c_str());
    EXPECT_NE(status, 0);
    EXPECT_EQ(std::string(message.begin(), message.end()).rfind("png-decode failed: 8192", 0), 0u);
    EXPECT_TRUE(readFile(out).empty());
}

} // namespace
