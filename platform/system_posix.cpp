// The file services' POSIX part (system_internal.h).
#include "platform/system_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace systemPart {

unsigned long currentProcess() {
    return static_cast<unsigned long>(getpid());
}

std::string machineName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

namespace {

// Every byte, from offset on, however many calls the system takes.
bool writeFrom(int file, unsigned long long offset, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t done = pwrite(file, data, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<size_t>(done);
        offset += static_cast<unsigned long long>(done);
    }
    return true;
}

} // namespace

bool followLink(const char* path, std::string& file) {
    struct stat status;
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) {
        file = path;
        return true;
    }
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return false;
    file = resolved;
    free(resolved);
    return true;
}

// Read-only, or another user's.
bool inspectTarget(const char* path, Target& target) {
    struct stat status;
    target.exists = lstat(path, &status) == 0;
    if (!target.exists)
        return true;
    target.permissions = status.st_mode & 07777;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    return S_ISDIR(status.st_mode) || access(path, W_OK) == 0;
}

Made createNewFile(const std::string& name, const Target* replaced, OpenedFile& opened) {
    if (failingStep() == ReplaceStep::Create)
        return Made::Failed;
    // A new file has the usual permissions (0666 less the umask), as a file
    // created in place would; one that replaces another takes its bits.
    int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    replaced && replaced->exists ? 0600 : 0666);
    if (file < 0)
        return errno == EACCES || errno == EPERM ? Made::FolderClosed : Made::Failed;
    if (replaced && replaced->exists) {
        // The old file's group, which a member of it may give (the
        // superuser gives the owner too); a file another member of the group
        // saves stays theirs all. Where it may not, the file is the saver's.
        // The bits come after: a change of owner clears some of them.
        const uid_t owner =
            geteuid() == 0 ? static_cast<uid_t>(replaced->owner) : static_cast<uid_t>(-1);
        [[maybe_unused]] const bool given =
            fchown(file, owner, static_cast<gid_t>(replaced->group)) == 0;
        if (fchmod(file, static_cast<mode_t>(replaced->permissions)) != 0) {
            close(file);
            unlink(name.c_str());
            return Made::Failed;
        }
    }
    opened.handle = file;
    opened.size = 0;
    return Made::Yes;
}

bool moveOver(const std::string& from, const char* to, const Target&) {
    return failingStep() != ReplaceStep::Rename && rename(from.c_str(), to) == 0;
}

// Until the folder is flushed after a rename, a power cut could bring back
// the old name, and the new file as a stale temporary one.
bool flushFolder(const std::string& folder) {
    int listing = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return true;
    // Some file systems flush no folder (EINVAL); the rename stands then.
    bool flushed = fsync(listing) == 0 || errno == EINVAL;
    close(listing);
    return flushed;
}

bool openExisting(const char* path, OpenedFile& opened) {
    // Never through a link: the caller has followed it already.
    int file = open(path, O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return false;
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        return false;
    }
    opened.handle = file;
    opened.size = static_cast<unsigned long long>(status.st_size);
    return true;
}

Reserved reserveRoom(const OpenedFile& file, unsigned long long size) {
// Emscripten's C library declares fallocate but has none: its file systems
// keep files in memory, with no room to reserve.
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
    int failure = 0;
    do {
        failure = fallocate(static_cast<int>(file.handle), FALLOC_FL_KEEP_SIZE, 0,
                            static_cast<off_t>(size)) == 0
                      ? 0
                      : errno;
    } while (failure == EINTR);
    if (failure == 0)
        return Reserved::Yes;
    return failure == EOPNOTSUPP || failure == ENOSYS ? Reserved::Unsupported : Reserved::NoRoom;
#else
    (void)file;
    (void)size;
    return Reserved::Unsupported;
#endif
}

bool writeAt(const OpenedFile& file, unsigned long long offset, const uint8_t* data, size_t size) {
    return writeFrom(static_cast<int>(file.handle), offset, data, size);
}

bool flushFile(const OpenedFile& file) {
    return fsync(static_cast<int>(file.handle)) == 0;
}

bool setLength(const OpenedFile& file, unsigned long long size) {
    return ftruncate(static_cast<int>(file.handle), static_cast<off_t>(size)) == 0;
}

bool closeFile(OpenedFile& file) {
    const bool closed = file.handle < 0 || close(static_cast<int>(file.handle)) == 0;
    file.handle = -1;
    return closed;
}

bool processRuns(unsigned long process) {
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

std::vector<std::string> temporaryCandidatesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent* entry = readdir(listing))
        names.push_back(entry->d_name);
    closedir(listing);
    return names;
}

void removeFile(const char* name) {
    unlink(name);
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
    read = read && makeRoom(bytes, static_cast<size_t>(status.st_size));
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

} // namespace systemPart

bool programNamesCarryExtensions() {
    return false;
}

bool pathExists(const char* path) {
    struct stat status;
    return path != nullptr && lstat(path, &status) == 0;
}
