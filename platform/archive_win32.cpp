// A Windows player keeps its quiz in resources of its own executable, which
// the system reads (resources_win32.cpp): it carries no archive.
#include "platform/archive_internal.h"

ArchiveStatus readArchiveFile(const char*, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    return ArchiveStatus::Absent;
}

bool loadProgramResources() {
    return true;
}
