// The running program's file and plain file services the portable modules
// need beyond the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Copies the full path of the running program into buffer with a
// terminating zero and returns its length; 0 when it cannot be found or does
// not fit capacity (a cut path would name another file).
int moduleFileName(char* buffer, int capacity);

// Makes moduleFileName give path instead (tests); null returns to the real
// one. The text is copied.
void overrideModuleFileName(const char* path);

// Whether the platform's programs carry an extension in their file name
// (Windows: Quiz.exe) or need none (Linux).
bool programNamesCarryExtensions();

// Whether anything stands under path (a file, a folder, a link).
bool pathExists(const char* path);

// Replaces the file at path by size bytes without ever leaving it half
// written: the bytes go to a new file in the same directory, named
// .zorbe-MACHINE-PID.tmp (MACHINE the first label of this machine's name),
// which then takes the old one's place with the old one's permissions and,
// where the program may give it, its group (on Windows, its attributes).
// A symbolic link at path stays: the file it points to is replaced, in its
// own folder; a link to nothing is not saved through (false). A file the
// program may not write (read-only, another user's) is left alone: false.
// In a folder where no new file can be made, a file the program may write
// is written over in place: the space the new bytes need is had before any
// byte changes, and the file is shortened only once they are on the disk.
// After a replacement, the temporary files this machine's programs left in
// that folder and that no longer run (killed while saving) are removed.
// False when anything fails; the old file is then untouched (in place: as
// far as the bytes written, see docs/files.md) and the new one removed.
bool replaceFileContents(const char* path, const uint8_t* data, size_t size);

// A run of a file's bytes, written where it lies without first being
// gathered with the others: size bytes at data, or size zeros when data is
// null. A file of large parts (a player and its clips) is written from
// where they are held, never copied whole in memory.
struct FilePiece {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// replaceFileContents for the pieces laid end to end.
bool replaceFileContents(const char* path, const std::vector<FilePiece>& pieces);

// The pieces laid end to end in memory, for files small enough to hold
// whole; their total length.
std::vector<uint8_t> joinPieces(const std::vector<FilePiece>& pieces);
uint64_t piecesSize(const std::vector<FilePiece>& pieces);

// Writes size bytes to a new file under path, made only where nothing
// stands: an existing file, folder or link is left as it is (false), so the
// bytes never replace someone's file nor go through a link into another.
// False when anything fails; a file left half written is removed.
bool writeFreshFile(const char* path, const uint8_t* data, size_t size);

// Reads the whole of the plain file at path into bytes. False, with bytes
// empty, when there is no such file, when it is anything but a plain file
// (a folder, a pipe, a device: reading one could wait for a writer or never
// end), when it holds more than limit bytes, or when it cannot be read.
bool readFileContents(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// Sizes a buffer for stored data (a file, a picture), new bytes zero. False,
// with bytes unchanged, when the memory cannot be had: sizes come from
// stored bytes, and memory running out must refuse that one thing, never
// end the program.
bool makeRoom(std::vector<uint8_t>& bytes, size_t size);
