// A web player's resources are in its page, not in a file of its own: the
// page's entry (platform/web/web_main.cpp) reads them from the page's
// archive element (platform/web_page.h).
#include "platform/archive.h"
#include "platform/system.h"

#include <cstdint>

ArchiveStatus readArchiveFile(const char* path, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    std::vector<uint8_t> file;
    if (!readFileContents(path, SIZE_MAX, file))
        return ArchiveStatus::Damaged;
    size_t programSize = 0;
    return readArchive(file.data(), file.size(), entries, programSize);
}

bool loadProgramResources() {
    return true;
}
