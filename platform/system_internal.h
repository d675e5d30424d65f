// What the file services of system.cpp ask of the operating system: one
// definition each in system_win32.cpp and system_posix.cpp, chosen by the
// build. Not for use outside platform/system*.cpp.
#pragma once

#include "platform/system.h"
#include "platform/system_testing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace systemPart {

// The running program's own path, as the system gives it; 0 when it does
// not fit capacity bytes with its terminating zero.
int programPath(char* buffer, int capacity);

unsigned long currentProcess();
// The machine's name as the system gives it; empty when it has none.
std::string machineName();
// False only for a process known to be gone.
bool processRuns(unsigned long process);

// The file a save replaces: path itself, or the file a symbolic link
// there points to, which is replaced in its own folder and leaves the link
// as it is. False for a link to nothing or a loop of links: a save never
// makes a file where a link says.
bool followLink(const char* path, std::string& file);

// What stands under the name a replacement writes to.
struct Target {
    bool exists = false;
    unsigned permissions = 0; // the file's mode bits (POSIX) or attributes (Windows)
    unsigned long owner = 0;  // POSIX: the file's user and group
    unsigned long group = 0;
};
// False for a file the program may not write.
bool inspectTarget(const char* path, Target& target);

// Moves from over to, which keeps what the platform keeps of a name.
bool moveOver(const std::string& from, const char* to, const Target& target);
// Brings the folder's names ("" for the current folder) to the disk, where
// a rename is not on it already once made.
bool flushFolder(const std::string& folder);

// A file opened to be written: a new one, or one written over in place
// (system.cpp: rewriteInPlace).
struct OpenedFile {
    intptr_t handle = -1;
    unsigned long long size = 0; // its length when opened
};
enum class Made { Yes, FolderClosed, Failed };
// A new file under name, made only where nothing stands. One that replaces
// another takes its permissions, and its group (POSIX) where the program
// may give it. FolderClosed where the folder takes no new file.
Made createNewFile(const std::string& name, const Target* replaced, OpenedFile& file);
bool openExisting(const char* path, OpenedFile& file);
enum class Reserved { Yes, NoRoom, Unsupported };
// Disk space for the first size bytes, had without changing the length the
// file shows or any of its bytes.
Reserved reserveRoom(const OpenedFile& file, unsigned long long size);
bool writeAt(const OpenedFile& file, unsigned long long offset, const uint8_t* data, size_t size);
// Brings what was written to the disk.
bool flushFile(const OpenedFile& file);
bool setLength(const OpenedFile& file, unsigned long long size);
bool closeFile(OpenedFile& file);
// Removes a file, or a link without what it points to.
void removeFile(const char* name);
// Every name in folder ("" for the current one) that may be a temporary
// file of a save (a candidate: the caller checks the name).
std::vector<std::string> temporaryCandidatesIn(const std::string& folder);
bool readPlainFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// The failures tests ask for (failReplaceStepForTesting).
ReplaceStep failingStep();

// Temporary files are named .zorbe-MACHINE-PID.tmp.
constexpr const char* temporaryPrefix = ".zorbe-";
constexpr const char* temporarySuffix = ".tmp";

} // namespace systemPart
