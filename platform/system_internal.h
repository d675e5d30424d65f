// What the file services of system.cpp ask of the operating system: one
// definition each in system_win32.cpp and system_posix.cpp, chosen by the
// build. Not for use outside platform/system*.cpp.
#pragma once

#include "platform/system.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace systemPart {

// The running program's own path, as the system gives it; 0 when it does
// not fit capacity bytes with its terminating zero.
int programPath(char* buffer, int capacity);

unsigned long currentProcess();
// False only for a process known to be gone.
bool processRuns(unsigned long process);

// What stands under the name a replacement writes to.
struct Target {
    bool exists = false;
    unsigned permissions = 0; // the file's mode bits (POSIX) or attributes (Windows)
};
// False for a file the program may not write.
bool inspectTarget(const char* path, Target& target);

// How making the new file went.
enum class Made { Written, FolderClosed, Failed };
// A new file under name holding the bytes, on disk before this returns; one
// that replaces another takes its permissions.
Made writeNewFile(const std::string& name, const uint8_t* data, size_t size,
                  const Target* replaced);
// Moves from over to, which keeps what the platform keeps of a name.
bool moveOver(const std::string& from, const char* to, const Target& target);
// The file itself truncated and written over.
bool rewriteInPlace(const char* path, const uint8_t* data, size_t size);
// Removes a file, or a link without what it points to.
void removeFile(const char* name);
// Every name in folder ("" for the current one) that may be a temporary
// file of a save (a candidate: the caller checks the name).
std::vector<std::string> temporaryCandidatesIn(const std::string& folder);
bool readPlainFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// The failures tests ask for (failReplaceStepForTesting).
ReplaceStep failingStep();
// How many of size bytes get written before a write fails on purpose.
size_t bytesBeforeFailure(size_t size);

// Temporary files are named .zorbe-PID.tmp.
constexpr const char* temporaryPrefix = ".zorbe-";
constexpr const char* temporarySuffix = ".tmp";

} // namespace systemPart
