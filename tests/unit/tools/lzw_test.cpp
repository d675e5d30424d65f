// Runs the built zorbe-tool's lzw-encode and lzw-decode on files.
#include "tests/unit/content/lzw_test_support.h"

#include "tests/unit/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The unnamed stream writes the bytes and closes at the end of the statement, so the file is
// complete before the tool runs.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test works in its own new directory under /tmp. TearDown removes only the file names the
// tests use, then the directory itself.
class LzwTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so the pattern must be a writable array; on
        // failure it returns null and the test stops.
        char pattern[] = "/tmp/zorbe-lzw-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        for (const char* name : {"/in", "/stream", "/back", "/out", "/err"})
            std::remove((folder + name).c_str());
        rmdir(folder.c_str());
    }

    std::string path(const char* name) const { return folder + "/" + name; }

    // The command name goes in front of a copy of the arguments, so the caller's vector is not
    // changed.
    ToolRun run(const std::string& command, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), command);
        return runTool(arguments);
    }

    std::string folder;
};

// The same 30000-byte input is encoded under three option sets: the defaults, a reset point, and
// widening settings, with --widen-before given twice. Decoding takes no options, so each stream
// must decode with nothing but its own bytes.
TEST_F(LzwTool, EncodesAndDecodesFiles) {
    std::vector<uint8_t> bytes = lzwtest::wordyBytes(30000, 9);
    const std::string input(bytes.begin(), bytes.end());
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--reset-at", "300"},
        {"--widen-early", "200", "--widen-before", "5", "--widen-before", "5"},
    };
    for (const auto& options : optionSets) {
        // The input is written again on each pass, so every option set starts from the same file.
        writeFile(path("in"), input);
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--stats", path("in"), path("stream")});
        ToolRun encoded = run("lzw-encode", arguments);
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
        // With --stats the encoder reports on stdout; the test only checks that a "resets" figure
        // is printed.
        EXPECT_NE(encoded.out.find("resets"), std::string::npos);
        ToolRun decoded = run("lzw-decode", {path("stream"), path("back")});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
        EXPECT_TRUE(readText(path("back")) == input);
    }
}

// Each code list is packed into a stream the decoder must refuse. The tool exits 1, and its stderr
// is exactly the decoder's result number on one line; an empty stream gives -5.
TEST_F(LzwTool, ReportsTheDecodersResult) {
    const struct {
        std::vector<lzwtest::Code> codes;
        const char* message;
    } cases[] = {
        {lzwtest::nineBits({'a', 300, 256}), "decode failed: -7\n"},
        {{}, "decode failed: -5\n"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> stream = lzwtest::packBits(c.codes);
        writeFile(path("stream"), std::string(stream.begin(), stream.end()));
        ToolRun decoded = run("lzw-decode", {path("stream"), path("back")});
        EXPECT_EQ(decoded.exitCode, 1);
        EXPECT_EQ(decoded.err, c.message);
    }
}

// The input file is empty, which the encode cases that expect exit 1 depend on. --help exits 0;
// missing paths, a non-numeric value and an unknown option exit 2; a readable request that still
// fails exits 1.
TEST_F(LzwTool, RefusesBadRequests) {
    writeFile(path("in"), "");
    const struct {
        const char* command;
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {"lzw-encode", {"--help"}, 0},
        {"lzw-decode", {"--help"}, 0},
        {"lzw-encode", {path("in")}, 2},
        {"lzw-decode", {path("in")}, 2},
        {"lzw-encode", {"--reset-at", "x", path("in"), path("stream")}, 2},
        {"lzw-encode", {"--shrink", path("in"), path("stream")}, 2},
        {"lzw-encode", {"--reset-at", "100", path("in"), path("stream")}, 1},
        {"lzw-encode", {path("in"), path("stream")}, 1}, // empty input
        {"lzw-decode", {path("missing"), path("back")}, 1},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.command, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.command << " " << result.err;
        // stderr must be empty exactly when the exit code is 0: help writes nothing to stderr, and
        // every failure explains itself there.
        EXPECT_EQ(result.exitCode == 0, result.err.empty()) << c.command << " " << result.err;
    }
}

} // namespace
