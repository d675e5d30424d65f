#include "platform/system.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
ReplaceStep failingStep = ReplaceStep::None;

// How many of size bytes get written before a write fails on purpose.
size_t bytesBeforeFailure(size_t size) {
    return failingStep == ReplaceStep::Write ? size / 2 : size;
}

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
// the length of the name they replace: .zorbe-PID.tmp.
constexpr const char* temporaryPrefix = ".zorbe-";
constexpr const char* temporarySuffix = ".tmp";

unsigned long currentProcess() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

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

// What stands under the name a replacement writes to.
struct Target {
    bool exists = false;
    unsigned permissions = 0; // the file's mode bits (POSIX) or attributes (Windows)
};

// How making the new file went.
enum class Made { Written, FolderClosed, Failed };

#ifdef _WIN32

bool writeAll(HANDLE file, const uint8_t* data, size_t size) {
    const bool failWrite = failingStep == ReplaceStep::Write;
    size = bytesBeforeFailure(size);
    bool written = true;
    while (written && size > 0) {
        DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD done = 0;
        written = WriteFile(file, data, chunk, &done, nullptr) && done == chunk;
        data += chunk;
        size -= chunk;
    }
    return written && !failWrite && failingStep != ReplaceStep::Flush && FlushFileBuffers(file);
}

// False for a file the program may not write: the read-only attribute.
bool inspectTarget(const char* path, Target& target) {
    DWORD attributes = GetFileAttributesA(path);
    target.exists = attributes != INVALID_FILE_ATTRIBUTES;
    target.permissions = target.exists ? attributes : 0;
    return !target.exists || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

Made writeNewFile(const std::string& name, const uint8_t* data, size_t size, const Target*) {
    if (failingStep == ReplaceStep::Create)
        return Made::Failed;
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED ? Made::FolderClosed : Made::Failed;
    bool written = writeAll(file, data, size);
    CloseHandle(file);
    if (!written)
        DeleteFileA(name.c_str());
    return written ? Made::Written : Made::Failed;
}

// The replaced file's attributes (hidden, system, archive...) stay with the
// name: the new file takes them before it moves over the old one.
bool moveOver(const std::string& from, const char* to, const Target& target) {
    if (failingStep == ReplaceStep::Rename)
        return false;
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (target.exists && (target.permissions & kept) != 0 &&
        !SetFileAttributesA(from.c_str(), target.permissions & kept))
        return false;
    return MoveFileExA(from.c_str(), to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool rewriteInPlace(const char* path, const uint8_t* data, size_t size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = writeAll(file, data, size);
    CloseHandle(file);
    return written;
}

bool processRuns(unsigned long process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD state = WaitForSingleObject(handle, 0);
    CloseHandle(handle);
    return state == WAIT_TIMEOUT;
}

void sweepTemporaries(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search =
        FindFirstFileA((folder + temporaryPrefix + "*" + temporarySuffix).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        unsigned long process = 0;
        if (processOfTemporary(found.cFileName, process) && process != currentProcess() &&
            !processRuns(process))
            DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void removeFile(const std::string& name) {
    DeleteFileA(name.c_str());
}

bool readPlainFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool read = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                static_cast<unsigned long long>(size.QuadPart) <= limit;
    if (read) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (read && done < bytes.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(bytes.size() - done);
            read = ReadFile(file, bytes.data() + done, want, &got, nullptr) && got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    return read;
}

#else

// Writes and closes; the bytes must be on disk before they replace others.
bool writeAll(int file, const uint8_t* data, size_t size) {
    const bool failWrite = failingStep == ReplaceStep::Write;
    size = bytesBeforeFailure(size);
    bool written = true;
    while (written && size > 0) {
        ssize_t done = write(file, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        written = done > 0;
        if (written) {
            data += done;
            size -= static_cast<size_t>(done);
        }
    }
    written = written && !failWrite && failingStep != ReplaceStep::Flush && fsync(file) == 0;
    return close(file) == 0 && written;
}

// False for a file the program may not write (read-only, another user's).
bool inspectTarget(const char* path, Target& target) {
    struct stat status;
    target.exists = lstat(path, &status) == 0;
    if (!target.exists)
        return true;
    target.permissions = status.st_mode & 07777;
    return S_ISDIR(status.st_mode) || access(path, W_OK) == 0;
}

Made writeNewFile(const std::string& name, const uint8_t* data, size_t size,
                  const Target* replaced) {
    if (failingStep == ReplaceStep::Create)
        return Made::Failed;
    // A new file has the usual permissions (0666 less the umask), as a file
    // created in place would; one that replaces another takes its bits.
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    replaced && replaced->exists ? 0600 : 0666);
    if (file < 0)
        return errno == EACCES || errno == EPERM ? Made::FolderClosed : Made::Failed;
    bool kept = !(replaced && replaced->exists) ||
                fchmod(file, static_cast<mode_t>(replaced->permissions)) == 0;
    bool written = writeAll(file, data, size) && kept;
    if (!written)
        unlink(name.c_str());
    return written ? Made::Written : Made::Failed;
}

bool moveOver(const std::string& from, const char* to, const Target&) {
    if (failingStep == ReplaceStep::Rename)
        return false;
    return rename(from.c_str(), to) == 0;
}

bool rewriteInPlace(const char* path, const uint8_t* data, size_t size) {
    int file = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    return file >= 0 && writeAll(file, data, size);
}

bool processRuns(unsigned long process) {
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

void sweepTemporaries(const std::string& folder) {
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        unsigned long process = 0;
        if (processOfTemporary(entry->d_name, process) && process != currentProcess() &&
            !processRuns(process))
            unlink((folder + entry->d_name).c_str());
    }
    closedir(listing);
}

void removeFile(const std::string& name) {
    unlink(name.c_str());
}

bool readPlainFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    // Opening without waiting: a pipe would otherwise hold the open until a
    // writer comes. The file's kind is then asked of what was opened.
    int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    bool read = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<unsigned long long>(status.st_size) <= limit;
    if (read)
        bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (read && done < bytes.size()) {
        ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // A file that shrank since it was measured ends where it ends.
        if (got == 0)
            bytes.resize(done);
        read = got >= 0;
        if (got > 0)
            done += static_cast<size_t>(got);
    }
    close(file);
    return read;
}

#endif

} // namespace

int moduleFileName(char* buffer, int capacity) {
    if (hasOverride)
        return copyPath(moduleOverride.data(), moduleOverride.size(), buffer, capacity);
#ifdef _WIN32
    if (capacity <= 0)
        return 0;
    DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(capacity));
    // A full buffer means the path was cut.
    if (length == 0 || length >= static_cast<DWORD>(capacity)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(length);
#else
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return 0;
    return copyPath(path, static_cast<size_t>(length), buffer, capacity);
#endif
}

void overrideModuleFileName(const char* path) {
    hasOverride = path != nullptr;
    moduleOverride = path ? path : "";
}

bool writeFreshFile(const char* path, const uint8_t* data, size_t size) {
    // Removing a link removes the link, never what it points to; a folder
    // under the name stays, and the creation below then fails.
#ifdef _WIN32
    DeleteFileA(path);
#else
    unlink(path);
#endif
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
    removeFile(name);
    switch (writeNewFile(name, data, size, &target)) {
    case Made::Written: break;
    case Made::FolderClosed:
        // No new file can be made here: the file itself is written over, as
        // long as it may be.
        return target.exists && rewriteInPlace(path, data, size);
    case Made::Failed: return false;
    }
    if (!moveOver(name, path, target)) {
        removeFile(name);
        return false;
    }
    sweepTemporaries(folder);
    return true;
}

bool programNamesCarryExtensions() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

bool pathExists(const char* path) {
#ifdef _WIN32
    return path != nullptr && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return path != nullptr && lstat(path, &status) == 0;
#endif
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
    failingStep = step;
}
