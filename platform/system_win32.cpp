// The file services' Windows part (system_internal.h).
#include "platform/system_internal.h"

#include <windows.h>

namespace systemPart {

int programPath(char* buffer, int capacity) {
    if (capacity <= 0)
        return 0;
    DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(capacity));
    // A full buffer means the path was cut.
    if (length == 0 || length >= static_cast<DWORD>(capacity)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(length);
}

unsigned long currentProcess() {
    return GetCurrentProcessId();
}

std::string machineName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = sizeof name;
    if (!GetComputerNameA(name, &length))
        return std::string();
    return std::string(name, length);
}

namespace {

// WriteFile takes at most a DWORD of bytes a call.
bool writeChunks(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!WriteFile(file, data, chunk, &done, nullptr) || done != chunk)
            return false;
        data += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace

// Links are not followed here: a save replaces what stands under the name.
bool followLink(const char* path, std::string& file) {
    file = path;
    return true;
}

// The read-only attribute.
bool inspectTarget(const char* path, Target& target) {
    DWORD attributes = GetFileAttributesA(path);
    target.exists = attributes != INVALID_FILE_ATTRIBUTES;
    target.permissions = target.exists ? attributes : 0;
    return !target.exists || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

Made createNewFile(const std::string& name, const Target*, OpenedFile& opened) {
    if (failingStep() == ReplaceStep::Create)
        return Made::Failed;
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED ? Made::FolderClosed : Made::Failed;
    opened.handle = reinterpret_cast<intptr_t>(file);
    opened.size = 0;
    return Made::Yes;
}

// The replaced file's attributes (hidden, system, archive...) stay with the
// name: the new file takes them before it moves over the old one.
bool moveOver(const std::string& from, const char* to, const Target& target) {
    if (failingStep() == ReplaceStep::Rename)
        return false;
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (target.exists && (target.permissions & kept) != 0 &&
        !SetFileAttributesA(from.c_str(), target.permissions & kept))
        return false;
    return MoveFileExA(from.c_str(), to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// MOVEFILE_WRITE_THROUGH has put the rename on the disk.
bool flushFolder(const std::string&) {
    return true;
}

bool openExisting(const char* path, OpenedFile& opened) {
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return false;
    }
    opened.handle = reinterpret_cast<intptr_t>(file);
    opened.size = static_cast<unsigned long long>(size.QuadPart);
    return true;
}

namespace {

HANDLE handleOf(const OpenedFile& file) {
    return reinterpret_cast<HANDLE>(file.handle);
}

} // namespace

// The allocation is only ever asked to grow here: one below the file's
// length would cut it.
Reserved reserveRoom(const OpenedFile& file, unsigned long long size) {
    FILE_ALLOCATION_INFO room;
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(handleOf(file), FileAllocationInfo, &room, sizeof room))
        return Reserved::Yes;
    const DWORD failure = GetLastError();
    return failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL ? Reserved::NoRoom
                                                                           : Reserved::Unsupported;
}

bool writeAt(const OpenedFile& file, unsigned long long offset, const uint8_t* data, size_t size) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handleOf(file), position, nullptr, FILE_BEGIN) &&
           writeChunks(handleOf(file), data, size);
}

bool flushFile(const OpenedFile& file) {
    return FlushFileBuffers(handleOf(file));
}

bool setLength(const OpenedFile& file, unsigned long long size) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(handleOf(file), position, nullptr, FILE_BEGIN) &&
           SetEndOfFile(handleOf(file));
}

bool closeFile(OpenedFile& file) {
    const bool closed = file.handle == -1 || CloseHandle(handleOf(file));
    file.handle = -1;
    return closed;
}

bool processRuns(unsigned long process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD state = WaitForSingleObject(handle, 0);
    CloseHandle(handle);
    return state == WAIT_TIMEOUT;
}

std::vector<std::string> temporaryCandidatesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search =
        FindFirstFileA((folder + temporaryPrefix + "*" + temporarySuffix).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

void removeFile(const char* name) {
    DeleteFileA(name);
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
        read = makeRoom(bytes, static_cast<size_t>(size.QuadPart));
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

} // namespace systemPart

bool programNamesCarryExtensions() {
    return true;
}

bool pathExists(const char* path) {
    return path != nullptr && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}
