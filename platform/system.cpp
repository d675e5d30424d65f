#include "platform/system.h"

#include "platform/system_internal.h"
#include "platform/system_testing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using namespace systemPart;

namespace {

bool hasOverride = false;
std::string moduleOverride;

int copyPath(const char* path, size_t length, char* buffer, int capacity) {
    if (capacity <= 0 || length == 0 || length >= static_cast<size_t>(capacity))
        return 0;
    std::memcpy(buffer, path, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The step at which tests make replacements fail; ReplaceStep::None in the
// program.
ReplaceStep failingReplaceStep = ReplaceStep::None;

// The folder part of path, with its separator ("" for the current folder).
std::string folderOf(const char* path) {
    const char* end = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '/' || *c == '\\')
            end = c + 1;
    }
    return std::string(path, static_cast<size_t>(end - path));
}

// This machine's part of a temporary file's name: the first label of its
// name, in characters safe in any file name, kept short. Folders shared
// between machines see the temporary files of all of them, and a process
// number means something only on the machine that gave it.
std::string machineLabel() {
    constexpr size_t longest = 32;
    std::string label;
    for (char c : machineName()) {
        if (c == '.' || label.size() == longest)
            break;
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        label += safe ? c : '_';
    }
    return label.empty() ? "_" : label;
}

// New files are written under a short name of the process's own, whatever
// the length of the name they replace.
std::string temporaryNameIn(const std::string& folder, const std::string& machine) {
    return folder + temporaryPrefix + machine + "-" + std::to_string(currentProcess()) +
           temporarySuffix;
}

// The process a temporary file of this machine belongs to; false for other
// names, those of other machines among them.
bool processOfTemporary(const char* name, const std::string& machine, unsigned long& process) {
    const std::string start = temporaryPrefix + machine + "-";
    const size_t suffix = std::strlen(temporarySuffix);
    const size_t length = std::strlen(name);
    if (length <= start.size() + suffix || std::strncmp(name, start.c_str(), start.size()) != 0 ||
        std::strcmp(name + length - suffix, temporarySuffix) != 0 ||
        length - start.size() - suffix > 10)
        return false;
    process = 0;
    for (size_t i = start.size(); i < length - suffix; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        process = process * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    return true;
}

// The temporary files of saves killed on this machine before they ended, in
// the folder a save has just written to; those of running processes stay,
// and so do those of other machines, whose processes cannot be asked.
void sweepTemporaries(const std::string& folder, const std::string& machine) {
    for (const std::string& name : temporaryCandidatesIn(folder)) {
        unsigned long process = 0;
        if (processOfTemporary(name.c_str(), machine, process) && process != currentProcess() &&
            !processRuns(process))
            removeFile((folder + name).c_str());
    }
}

// Bytes [from, to) of the pieces laid end to end, each written at its own
// offset in the file.
bool writePieces(const OpenedFile& file, const std::vector<FilePiece>& pieces, uint64_t from,
                 uint64_t to) {
    static const uint8_t zeros[65536] = {};
    uint64_t start = 0;
    for (const FilePiece& piece : pieces) {
        const uint64_t end = start + piece.size;
        uint64_t at = std::max(start, from);
        const uint64_t last = std::min(end, to);
        while (at < last) {
            const size_t count =
                piece.data ? static_cast<size_t>(last - at)
                           : static_cast<size_t>(std::min<uint64_t>(last - at, sizeof zeros));
            const uint8_t* bytes = piece.data ? piece.data + (at - start) : zeros;
            if (!writeAt(file, at, bytes, count))
                return false;
            at += count;
        }
        start = end;
    }
    return true;
}

// How many of size bytes get written before a write fails on purpose.
uint64_t bytesBeforeFailure(uint64_t size) {
    return failingReplaceStep == ReplaceStep::Write ? size / 2 : size;
}

// A new file under name holding the pieces, on disk before this returns;
// one left half written is removed.
Made writeNewFile(const std::string& name, const std::vector<FilePiece>& pieces,
                  const Target* replaced) {
    OpenedFile file;
    const Made made = createNewFile(name, replaced, file);
    if (made != Made::Yes)
        return made;
    const bool failWrite = failingStep() == ReplaceStep::Write;
    bool written = writePieces(file, pieces, 0, bytesBeforeFailure(piecesSize(pieces))) &&
                   !failWrite && failingStep() != ReplaceStep::Flush && flushFile(file);
    written = closeFile(file) && written;
    if (!written)
        removeFile(name.c_str());
    return written ? Made::Yes : Made::Failed;
}

// Writes the new bytes over the old ones in the file itself, where no new
// file can be made beside it. No byte changes before the disk space the new
// text needs is had, so a full disk fails with the file as it was; the file
// is shortened only once the new text is on the disk. A kill at any moment
// leaves the new text up to the point reached and the old text past it.
bool rewriteInPlace(const char* path, const std::vector<FilePiece>& pieces) {
    OpenedFile file;
    if (!openExisting(path, file))
        return false;
    const uint64_t size = piecesSize(pieces);
    const unsigned long long old = file.size;
    bool written = true;
    uint64_t overwritten = size;
    if (size > old) {
        switch (reserveRoom(file, size)) {
        case Reserved::Yes: break;
        case Reserved::NoRoom: written = false; break;
        case Reserved::Unsupported:
            // Where space cannot be reserved, the bytes past the old end are
            // written first, as they alone need more of it: a disk too full
            // for them takes them back, and the old text stays whole.
            overwritten = old;
            written = writePieces(file, pieces, old, size) && flushFile(file);
            if (!written)
                setLength(file, old);
            break;
        }
    }
    written = written && writePieces(file, pieces, 0, overwritten) && flushFile(file);
    if (written && size < old)
        written = setLength(file, size) && flushFile(file);
    closeFile(file);
    return written;
}

// One piece for bytes held whole.
std::vector<FilePiece> onePiece(const uint8_t* data, size_t size) {
    if (!data || size == 0)
        return {};
    return {FilePiece{data, size}};
}

} // namespace

ReplaceStep systemPart::failingStep() {
    return failingReplaceStep;
}

bool makeRoom(std::vector<uint8_t>& bytes, size_t size) {
    try {
        bytes.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int moduleFileName(char* buffer, int capacity) {
    if (hasOverride)
        return copyPath(moduleOverride.data(), moduleOverride.size(), buffer, capacity);
    return programPath(buffer, capacity);
}

void overrideModuleFileName(const char* path) {
    hasOverride = path != nullptr;
    moduleOverride = path ? path : "";
}

bool writeFreshFile(const char* path, const uint8_t* data, size_t size) {
    return writeNewFile(path, onePiece(data, size), nullptr) == Made::Yes;
}

bool replaceFileContents(const char* path, const uint8_t* data, size_t size) {
    return replaceFileContents(path, onePiece(data, size));
}

uint64_t piecesSize(const std::vector<FilePiece>& pieces) {
    uint64_t size = 0;
    for (const FilePiece& piece : pieces)
        size += piece.size;
    return size;
}

std::vector<uint8_t> joinPieces(const std::vector<FilePiece>& pieces) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(piecesSize(pieces)));
    for (const FilePiece& piece : pieces) {
        if (piece.data)
            bytes.insert(bytes.end(), piece.data, piece.data + piece.size);
        else
            bytes.resize(bytes.size() + piece.size, 0);
    }
    return bytes;
}

bool replaceFileContents(const char* path, const std::vector<FilePiece>& pieces) {
    if (!path || !*path)
        return false;
    std::string file;
    Target target;
    if (!followLink(path, file) || !inspectTarget(file.c_str(), target))
        return false;
    path = file.c_str();
    const std::string folder = folderOf(path);
    const std::string machine = machineLabel();
    const std::string name = temporaryNameIn(folder, machine);
    // A file under this process's name can only be left from a save killed
    // in an earlier process of the same number.
    removeFile(name.c_str());
    switch (writeNewFile(name, pieces, &target)) {
    case Made::Yes: break;
    case Made::FolderClosed:
        // No new file can be made here: the file itself is written over, as
        // long as it may be.
        return target.exists && rewriteInPlace(path, pieces);
    case Made::Failed: return false;
    }
    if (!moveOver(name, path, target) || !flushFolder(folder)) {
        removeFile(name.c_str());
        return false;
    }
    sweepTemporaries(folder, machine);
    return true;
}

bool readFileContents(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!path || !*path)
        return false;
    if (!readPlainFile(path, limit, bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}

void failReplaceStepForTesting(ReplaceStep step) {
    failingReplaceStep = step;
}
