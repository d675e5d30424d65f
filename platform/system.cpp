#include "platform/system.h"

#include "platform/system_internal.h"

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

// New files are written under a short name of the process's own, whatever
// the length of the name they replace.
std::string temporaryNameIn(const std::string& folder) {
    return folder + temporaryPrefix + std::to_string(currentProcess()) + temporarySuffix;
}

// The process a temporary file's name belongs to; false for other names.
bool processOfTemporary(const char* name, unsigned long& process) {
    const size_t prefix = std::strlen(temporaryPrefix);
    const size_t suffix = std::strlen(temporarySuffix);
    const size_t length = std::strlen(name);
    if (length <= prefix + suffix || std::strncmp(name, temporaryPrefix, prefix) != 0 ||
        std::strcmp(name + length - suffix, temporarySuffix) != 0 || length - prefix - suffix > 10)
        return false;
    process = 0;
    for (size_t i = prefix; i < length - suffix; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        process = process * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    return true;
}

// The temporary files of saves killed before they ended, in the folder a
// save has just written to; those of running processes stay.
void sweepTemporaries(const std::string& folder) {
    for (const std::string& name : temporaryCandidatesIn(folder)) {
        unsigned long process = 0;
        if (processOfTemporary(name.c_str(), process) && process != currentProcess() &&
            !processRuns(process))
            removeFile((folder + name).c_str());
    }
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

size_t systemPart::bytesBeforeFailure(size_t size) {
    return failingReplaceStep == ReplaceStep::Write ? size / 2 : size;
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
    return writeNewFile(path, data, size, nullptr) == Made::Written;
}

bool replaceFileContents(const char* path, const uint8_t* data, size_t size) {
    if (!path || !*path)
        return false;
    static const uint8_t nothing = 0;
    if (!data)
        data = &nothing;
    Target target;
    if (!inspectTarget(path, target))
        return false;
    const std::string folder = folderOf(path);
    const std::string name = temporaryNameIn(folder);
    // A file under this process's name can only be left from a save killed
    // in an earlier process of the same number.
    removeFile(name.c_str());
    switch (writeNewFile(name, data, size, &target)) {
    case Made::Written: break;
    case Made::FolderClosed:
        // No new file can be made here: the file itself is written over, as
        // long as it may be.
        return target.exists && rewriteInPlace(path, data, size);
    case Made::Failed: return false;
    }
    if (!moveOver(name, path, target)) {
        removeFile(name.c_str());
        return false;
    }
    sweepTemporaries(folder);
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
