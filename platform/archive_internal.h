// Reading an archive from a file, written once for the systems whose parts
// open the file (archive_posix.cpp, archive_win32.cpp). Not for use outside
// platform/archive*.cpp.
#pragma once

#include "platform/archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace archivePart {

// Reads count bytes at offset of an open file; false when they cannot all
// be read.
using ReadAt = bool (*)(void* file, uint64_t offset, uint8_t* out, size_t count);

// The archive at the end of a file of fileSize bytes, reading only the
// archive. entries is empty unless the archive is found.
ArchiveStatus readArchiveFrom(void* file, uint64_t fileSize, ReadAt readAt,
                              std::vector<ArchiveEntry>& entries);

} // namespace archivePart
