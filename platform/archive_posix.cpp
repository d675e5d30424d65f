// A Linux player's resources: the archive at the end of its own file.
#include "platform/archive_internal.h"

#include <cstdint>
#include <cstdio>

namespace {

// On Linux, this path names the running program's own executable file.
constexpr const char* runningProgram = "/proc/self/exe";

bool readAt(void* file, uint64_t offset, uint8_t* out, size_t count) {
    std::FILE* stream = static_cast<std::FILE*>(file);
    // An offset above INT64_MAX would turn negative as off_t, so it is refused before seeking.
    if (offset > static_cast<uint64_t>(INT64_MAX) ||
        fseeko(stream, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, count, stream) == count;
}

} // namespace

ArchiveStatus readArchiveFile(const char* path, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    std::FILE* file = std::fopen(path, "rb");
    // A file that cannot be opened counts as Damaged, not Absent.
    if (!file)
        return ArchiveStatus::Damaged;
    ArchiveStatus status = ArchiveStatus::Damaged;
    off_t end = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        end = ftello(file);
    if (end >= 0)
        status = archivePart::readArchiveFrom(file, static_cast<uint64_t>(end), readAt, entries);
    std::fclose(file);
    return status;
}

bool loadProgramResources() {
    std::vector<ArchiveEntry> entries;
    ArchiveStatus status = readArchiveFile(runningProgram, entries);
    // entries stays empty unless an archive was found, so nothing is installed for Absent or
    // Damaged, and only Damaged returns false.
    installArchive(entries);
    return status != ArchiveStatus::Damaged;
}
