// A web player's resources: the archive is stored in the page itself, as
// the base64 text of the element with the id zorbe-archive (the same bytes
// a Linux player carries after its program, with no program before them).
#include "platform/archive.h"
#include "platform/system.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// The page's archive decoded into a new block of malloc's; null for a page
// without one (size 0) or whose text is not base64 (size -1).
EM_JS(uint8_t*, pageArchive, (int* size), {
    HEAP32[size >> 2] = 0;
    var element = document.getElementById('zorbe-archive');
    if (!element)
        return 0;
    var bytes;
    try {
        // atob skips the white space a page may wrap the text with.
        bytes = atob(element.textContent);
    } catch (e) {
        HEAP32[size >> 2] = -1;
        return 0;
    }
    var block = _malloc(bytes.length || 1);
    for (var i = 0; i < bytes.length; ++i)
        HEAPU8[block + i] = bytes.charCodeAt(i);
    HEAP32[size >> 2] = bytes.length;
    return block;
});

} // namespace

ArchiveStatus readArchiveFile(const char* path, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    std::vector<uint8_t> file;
    if (!readFileContents(path, SIZE_MAX, file))
        return ArchiveStatus::Damaged;
    size_t programSize = 0;
    return readArchive(file.data(), file.size(), entries, programSize);
}

bool loadProgramResources() {
    int size = 0;
    uint8_t* bytes = pageArchive(&size);
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ArchiveStatus status = size < 0 ? ArchiveStatus::Damaged : ArchiveStatus::Absent;
    if (bytes != nullptr)
        status = readArchive(bytes, static_cast<size_t>(size), entries, programSize);
    std::free(bytes);
    installArchive(entries);
    return status != ArchiveStatus::Damaged;
}
