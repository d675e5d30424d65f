// What every command of zorbe-tool does alike: explain itself, refuse
// what is not a file, and write an output whole or not at all.
#include "tests/unit/tools/tool_fixture.h"

#include <cstdint>
#include <string>

using namespace tooltest;

namespace {

TEST_F(ToolTest, EveryCommandExplainsItself) {
    for (const char* command : {"load", "pack", "inspect", "import"}) {
        ToolRun result = run(std::string(command) + " --help");
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_EQ(result.out.rfind("usage: zorbe-tool " + std::string(command), 0), 0u) << command;
    }
}

// A folder, a device or a pipe has no end to read up to: every command
// that reads a file refuses them by name, and writes nothing.
TEST_F(ToolTest, EveryCommandRefusesWhatIsNotAFile) {
    std::filesystem::create_directory(directory / "folder");
    writeBytes(directory / "quiz.toml", "title = \"T\"\n[[question]]\nanswer1 = \"A\"\n");
    writeBytes(directory / "pictures.toml",
               "mode = \"pictures\"\n[[question]]\nanswer1 = \"A\"\npicture = \"folder\"\n");
    const char* const commands[] = {
        "inspect folder",           "inspect /dev/null",
        "load --link-block folder", "png-decode folder out",
        "lzw-decode folder out",    "lzw-encode /dev/zero out",
        "pack folder -o out",       "pack quiz.toml -o out --player folder",
        "import folder -o out",     "import /dev/null -o out --format csv",
    };
    for (const char* arguments : commands) {
        ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_NE(result.err.find("not a file"), std::string::npos)
            << arguments << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(directory / "out")) << arguments;
    }
}

// An output is replaced only once its new contents are whole: a tool ended
// while writing leaves the old file as it was.
TEST_F(ToolTest, AnOutputIsWholeOrAsItWas) {
    std::string compressible(100000, 'a');
    std::string random;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245 + 12345;
        random += static_cast<char>(seed >> 24);
    }
    writeBytes(directory / "text", compressible);
    writeBytes(directory / "noise", random);
    ASSERT_EQ(run("lzw-encode text text.lzw").exitCode, 0);
    const struct {
        const char* arguments;
        int fileLimit; // KiB: less than the output
    } cases[] = {
        {"lzw-decode text.lzw out", 64},
        {"lzw-encode noise out", 8},
    };
    for (const auto& c : cases) {
        writeBytes(directory / "out", "the old output");
        ToolRun result = run(c.arguments, c.fileLimit);
        EXPECT_NE(result.exitCode, 0) << c.arguments;
        EXPECT_EQ(readText(directory / "out"), "the old output") << c.arguments;
        // Without the limit the same command writes the whole output.
        ASSERT_EQ(run(c.arguments).exitCode, 0) << c.arguments;
        EXPECT_GT(fs::file_size(directory / "out"), static_cast<uintmax_t>(c.fileLimit) * 1024)
            << c.arguments;
    }
}

} // namespace
