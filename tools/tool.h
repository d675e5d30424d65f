// zorbe-tool's commands and the small helpers they share.
#pragma once

#include "content/link_block.h"
#include "platform/archive.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Each command takes the arguments after its own name and returns the exit
// code. Errors go to stderr, results to stdout.
int commandLzwDecode(int argc, char** argv);
int commandLzwEncode(int argc, char** argv);
int commandLoad(int argc, char** argv);
int commandInspect(int argc, char** argv);
int commandPack(int argc, char** argv);
int commandCheck(int argc, char** argv);
int commandPreview(int argc, char** argv);
int commandResults(int argc, char** argv);
int commandJudge(int argc, char** argv);
int commandExport(int argc, char** argv);
int commandPngDecode(int argc, char** argv);
int commandImport(int argc, char** argv);

// Whole-file helpers; false, with a message on stderr, on failure. Only a
// plain file of at most limit bytes is read: anything else (no file, a
// folder, a device, a pipe, a larger file) is refused by name, never read
// whole. A file written replaces the old one only once it is whole.
constexpr size_t maxInputSize = size_t{1} << 31;
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   size_t limit = maxInputSize);
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// The three kinds of player a quiz is packed into, told from a file's first
// bytes: a Windows program ("MZ"), a web player's page (its signature),
// and otherwise a Linux program, whose quiz is an archive after it.
enum class PlayerKind { Linux, Windows, Web };
PlayerKind playerKindOf(const uint8_t* file, size_t size);

// What a player file carries: its resources (a Linux player's archive, a
// Windows player's own) and its link block. False, with a message naming
// the command, when the file is no player or a damaged one.
struct PlayerContents {
    std::vector<ArchiveEntry> entries;
    uint8_t link[linkBlockSize] = {};
};
bool readPlayerContents(const char* command, const char* path, PlayerContents& contents);

// Makes a new folder of the command's own in the system's temporary
// folder, named prefix and a random number. False when none can be made.
bool makeTemporaryFolder(const char* prefix, std::filesystem::path& folder);

// True when argument i is --help or -h.
bool wantsHelp(int argc, char** argv);
