// zorbe-tool: authoring and inspection of Zorbe players from the command line.
#include "tools/tool.h"

#include "platform/system.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string>

namespace {

// name is matched exactly against the tool's first argument. run receives only the arguments after
// it.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

// Commands are listed by printUsage in this order, and the first name that matches is run.
constexpr Command commands[] = {
    {"check", commandCheck, "check a quiz source as pack would, writing nothing"},
    {"preview", commandPreview, "pack a quiz into a temporary player and open it"},
    {"pack", commandPack, "write a player with a quiz packed in"},
    {"inspect", commandInspect, "print the quiz a player carries, and its media, as JSON"},
    {"import", commandImport,
     "write a quiz source from a CSV file, flash cards or a question bank"},
    {"results", commandResults, "grade saved progress files as a player would"},
    {"load", commandLoad, "load stored content packages and print the result, as JSON"},
    {"judge", commandJudge, "grade a typed answer against an expected one"},
    {"export", commandExport, "write a quiz's questions as GIFT, for a course platform"},
    {"png-decode", commandPngDecode, "decode a PNG file with the player's own decoder"},
    {"lzw-decode", commandLzwDecode, "decode one content package stream"},
    {"lzw-encode", commandLzwEncode, "encode bytes into a content package stream"},
};

void printUsage(FILE* out) {
    std::fprintf(out, "usage: zorbe-tool COMMAND [ARGS]\n\ncommands:\n");
    // %-11s pads each name to 11 columns, so the summaries line up.
    for (const Command& command : commands)
        std::fprintf(out, "  %-11s %s\n", command.name, command.summary);
    std::fprintf(out, "\n'zorbe-tool COMMAND --help' tells more about a command.\n");
}

} // namespace

// Scans every argument given, so --help or -h anywhere, and only as an exact match, asks for help.
bool wantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// Tries up to 16 random names under the system's temporary folder. create_directory returns false
// for a name that already exists, so a collision simply moves on to the next name. After a
// failure, folder holds the last name tried.
bool makeTemporaryFolder(const char* prefix, std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return false;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        folder = base / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(folder, error) && !error)
            return true;
    }
    return false;
}

// Refuses a missing path, anything that is not a regular file and a file over limit, each with its
// own message, before reading. bytes is cleared first.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, size_t limit) {
    bytes.clear();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        std::fprintf(stderr, "zorbe-tool: no such file: %s\n", path.c_str());
        return false;
    }
    // A folder or a device has no size to read up to, and a pipe may never end.
    if (!std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "zorbe-tool: not a file: %s\n", path.c_str());
        return false;
    }
    // A size that cannot be read is not refused here; the read below is still given limit.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > limit) {
        std::fprintf(stderr, "zorbe-tool: %s is larger than the %zu bytes a command reads\n",
                     path.c_str(), limit);
        return false;
    }
    if (!readFileContents(path.c_str(), limit, bytes)) {
        std::fprintf(stderr, "zorbe-tool: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // A new file takes the old one's place only once it is whole: a full
    // disk or a killed tool leaves the old file, or none, never half of one.
    if (!replaceFileContents(path.c_str(), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "zorbe-tool: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// No arguments print the usage to stderr and return 2. An explicit --help or -h prints it to
// stdout and returns 0.
int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& command : commands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            // Sizes come from the files given: memory that runs out ends
            // the command with a message, never the tool with an abort.
            try {
                // argv + 2 skips the tool's and the command's names, so a command sees its own
                // first argument at index 0.
                return command.run(argc - 2, argv + 2);
            } catch (const std::bad_alloc&) {
                std::fprintf(stderr, "zorbe-tool %s: not enough memory\n", command.name);
                return 1;
            }
        }
    }
    std::fprintf(stderr, "zorbe-tool: unknown command '%s'\n\n", argv[1]);
    printUsage(stderr);
    // An unknown command returns 2, like the argument errors of the commands themselves.
    return 2;
}
