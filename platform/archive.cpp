/*
 * Reads and writes the resource archive that is appended to a program file. Reading starts from
 * the fixed-size trailer at the very end. readTrailer checks its magic, version and sizes, and
 * readEntries then walks the directory records and copies each payload out, refusing the whole
 * archive at the first inconsistency. readArchive works on a file already in memory, while
 * readArchiveFrom works on an open file through a caller's readAt, fetching the trailer first and
 * then only the archive's bytes. Writing runs the other way: archiveIndex lays out the directory
 * and trailer for payloads placed end to end from offset 0, and buildArchive puts those payloads
 * in front of it.
 */
#include "platform/archive.h"

#include "platform/archive_internal.h"
#include "platform/byte_reader.h"
#include "platform/resources.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

namespace {

// Layout (docs/resource-archive.md), every number little-endian:
//   payloads, then the directory, then a fixed trailer ending the file.
// Directory record: id (u32), offset (u64), size (u64), type length (u8),
// type name. Offsets count from the archive's first byte.
// Trailer: archive size (u64, trailer included), directory offset (u64),
// entry count (u32), format version (u32), magic (8 bytes).
constexpr uint8_t archiveMagic[8] = {'Z', 'o', 'r', 'b', 'e', 'R', 'e', 's'};
// Any other version makes the archive Damaged rather than Absent, because the magic has already
// matched.
constexpr uint32_t archiveVersion = 1;
// The trailer is 8+8+4+4+8 bytes; the constants below are each field's offset within it.
constexpr size_t trailerSize = 32;
constexpr size_t trailerArchiveSize = 0;
constexpr size_t trailerDirectoryOffset = 8;
constexpr size_t trailerEntryCount = 16;
constexpr size_t trailerVersion = 20;
constexpr size_t trailerMagic = 24;

// This is 21 bytes, and the type name follows, so a record with a valid type is 22 to 53 bytes
// long.
constexpr size_t recordFixedSize = 4 + 8 + 8 + 1; // id, offset, size, type length
constexpr size_t maxTypeLength = 32;
// Identifiers must fit in 16 bits; a larger stored u32 is refused both on reading and on writing.
constexpr uint32_t maxId = 0xFFFF;

// Writes the low count bytes of value, least significant byte first.
void appendLittle(std::vector<uint8_t>& out, uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A type name is 1 to 32 bytes, each from 0x21 to 0x7E, which is printable ASCII without space.
bool validType(const std::string& type) {
    if (type.empty() || type.size() > maxTypeLength)
        return false;
    for (unsigned char c : type) {
        if (c < 0x21 || c > 0x7E)
            return false;
    }
    return true;
}

struct Trailer {
    uint64_t archiveSize = 0;
    uint64_t directoryOffset = 0;
    uint32_t entryCount = 0;
};

// Checks the trailer against the file it ends; fileSize counts the trailer.
ArchiveStatus readTrailer(const uint8_t* bytes, uint64_t fileSize, Trailer& trailer) {
    // The size is tested first, so the magic is compared only when 32 bytes exist. A missing magic
    // means Absent, and every later failure means Damaged.
    if (fileSize < trailerSize || std::memcmp(bytes + trailerMagic, archiveMagic, 8) != 0)
        return ArchiveStatus::Absent;
    const ByteReader fields{bytes, trailerSize};
    if (little32(fields, trailerVersion) != archiveVersion)
        return ArchiveStatus::Damaged;
    trailer.archiveSize = little64(fields, trailerArchiveSize);
    trailer.directoryOffset = little64(fields, trailerDirectoryOffset);
    trailer.entryCount = little32(fields, trailerEntryCount);
    if (trailer.archiveSize < trailerSize || trailer.archiveSize > fileSize)
        return ArchiveStatus::Damaged;
    // An offset equal to archiveSize minus the trailer is allowed and gives an empty directory.
    if (trailer.directoryOffset > trailer.archiveSize - trailerSize)
        return ArchiveStatus::Damaged;
    uint64_t directorySize = trailer.archiveSize - trailerSize - trailer.directoryOffset;
    // This is only a bound based on the smallest record; each record is checked exactly in
    // readEntries. For example, a 50-byte directory allows at most 2 entries.
    if (trailer.entryCount > directorySize / recordFixedSize)
        return ArchiveStatus::Damaged;
    return ArchiveStatus::Found;
}

// Reads the directory and the payloads of an archive held whole in memory
// (archive bytes, trailer included).
ArchiveStatus readEntries(const uint8_t* archive, const Trailer& trailer,
                          std::vector<ArchiveEntry>& entries) {
    // Payloads must end before the directory, and the directory runs up to the trailer.
    const uint64_t payloadEnd = trailer.directoryOffset;
    const uint64_t directoryEnd = trailer.archiveSize - trailerSize;
    uint64_t position = trailer.directoryOffset;
    // Payloads may share bytes, but together they may not outgrow the
    // archive: a few records naming the same large payload would otherwise
    // make a small file take any amount of memory.
    uint64_t payloadTotal = 0;
    std::set<std::pair<std::string, int>> seen;
    entries.reserve(trailer.entryCount);
    for (uint32_t i = 0; i < trailer.entryCount; ++i) {
        // Each record is checked against the bytes left before it is read, so a count larger than
        // the records present gives Damaged instead of a read past the directory.
        if (directoryEnd - position < recordFixedSize)
            return ArchiveStatus::Damaged;
        const ByteReader record{archive + position, recordFixedSize};
        uint64_t id = little32(record, 0);
        uint64_t offset = little64(record, 4);
        uint64_t size = little64(record, 12);
        size_t typeLength = byteAt(record, 20);
        position += recordFixedSize;
        if (typeLength > directoryEnd - position)
            return ArchiveStatus::Damaged;
        ArchiveEntry entry;
        entry.type.assign(reinterpret_cast<const char*>(archive + position), typeLength);
        position += typeLength;
        // The id was read as u32 into a 64-bit value, so the comparison with maxId is exact.
        if (!validType(entry.type) || id > maxId)
            return ArchiveStatus::Damaged;
        if (offset > payloadEnd || size > payloadEnd - offset)
            return ArchiveStatus::Damaged;
        // payloadTotal never exceeds archiveSize, so the subtraction cannot wrap. For example, in
        // a 1000-byte archive, two records naming the same 600-byte payload: the first passes
        // (total 600), and the second fails because 600 > 400.
        if (size > trailer.archiveSize - payloadTotal)
            return ArchiveStatus::Damaged;
        payloadTotal += size;
        entry.id = static_cast<int>(id);
        // The same type and id twice makes the archive Damaged, matching the check archiveIndex
        // makes when writing.
        if (!seen.insert({entry.type, entry.id}).second)
            return ArchiveStatus::Damaged;
        entry.bytes.assign(archive + offset, archive + offset + size);
        entries.push_back(std::move(entry));
    }
    // Bytes left over in the directory mean the count and the records
    // disagree.
    if (position != directoryEnd)
        return ArchiveStatus::Damaged;
    return ArchiveStatus::Found;
}

} // namespace

ArchiveStatus readArchive(const uint8_t* file, size_t size, std::vector<ArchiveEntry>& entries,
                          size_t& programSize) {
    entries.clear();
    programSize = size;
    Trailer trailer;
    if (!file)
        return ArchiveStatus::Absent;
    // A file too short for a trailer is Absent, and its bytes are not read at all.
    ArchiveStatus status = size < trailerSize
                               ? ArchiveStatus::Absent
                               : readTrailer(file + size - trailerSize, size, trailer);
    if (status != ArchiveStatus::Found)
        return status;
    // readTrailer has ensured archiveSize <= size, so start is the length of the program bytes in
    // front of the archive.
    size_t start = size - static_cast<size_t>(trailer.archiveSize);
    status = readEntries(file + start, trailer, entries);
    if (status != ArchiveStatus::Found) {
        entries.clear();
        return status;
    }
    programSize = start;
    return status;
}

ArchiveStatus archivePart::readArchiveFrom(void* file, uint64_t fileSize, ReadAt readAt,
                                           std::vector<ArchiveEntry>& entries) {
    entries.clear();
    if (fileSize < trailerSize)
        return ArchiveStatus::Absent;
    uint8_t tail[trailerSize];
    // A trailer that exists but cannot be read counts as Damaged.
    if (!readAt(file, fileSize - trailerSize, tail, trailerSize))
        return ArchiveStatus::Damaged;
    Trailer trailer;
    ArchiveStatus status = readTrailer(tail, fileSize, trailer);
    if (status != ArchiveStatus::Found)
        return status;
    // Only a 32-bit size_t can fail here; this keeps the cast below from truncating.
    if (trailer.archiveSize > SIZE_MAX)
        return ArchiveStatus::Damaged;
    std::vector<uint8_t> archive(static_cast<size_t>(trailer.archiveSize));
    // The archive's first byte lies archiveSize bytes before the end of the file, and all offsets
    // inside it count from there.
    if (!readAt(file, fileSize - trailer.archiveSize, archive.data(), archive.size()))
        return ArchiveStatus::Damaged;
    status = readEntries(archive.data(), trailer, entries);
    if (status != ArchiveStatus::Found)
        entries.clear();
    return status;
}

bool archiveIndex(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& index) {
    index.clear();
    std::set<std::pair<std::string, int>> seen;
    for (const ArchiveEntry& entry : entries) {
        // Every entry is validated before any byte is written, so on failure index stays empty.
        if (!validType(entry.type) || entry.id < 0 || static_cast<uint32_t>(entry.id) > maxId ||
            !seen.insert({entry.type, entry.id}).second)
            return false;
    }
    // Offsets assume the payloads are laid end to end from byte 0, in entry order.
    uint64_t offset = 0;
    for (const ArchiveEntry& entry : entries) {
        appendLittle(index, static_cast<uint32_t>(entry.id), 4);
        appendLittle(index, offset, 8);
        appendLittle(index, entry.bytes.size(), 8);
        index.push_back(static_cast<uint8_t>(entry.type.size()));
        index.insert(index.end(), entry.type.begin(), entry.type.end());
        offset += entry.bytes.size();
    }
    const uint64_t directoryOffset = offset;
    // The index holds only the directory at this point. For example, payloads of 10 and 5 bytes
    // with types IMG and PATCH give records of 24 and 26 bytes, a directory offset of 15, and an
    // archive size of 15+50+32=97.
    appendLittle(index, directoryOffset + index.size() + trailerSize, 8);
    appendLittle(index, directoryOffset, 8);
    appendLittle(index, entries.size(), 4);
    appendLittle(index, archiveVersion, 4);
    index.insert(index.end(), archiveMagic, archiveMagic + sizeof archiveMagic);
    return true;
}

bool buildArchive(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& archive) {
    archive.clear();
    std::vector<uint8_t> index;
    if (!archiveIndex(entries, index))
        return false;
    for (const ArchiveEntry& entry : entries)
        archive.insert(archive.end(), entry.bytes.begin(), entry.bytes.end());
    archive.insert(archive.end(), index.begin(), index.end());
    return true;
}

void installArchive(std::vector<ArchiveEntry>& entries) {
    // Each entry's bytes are handed over with std::move.
    for (ArchiveEntry& entry : entries)
        installResource(entry.type.c_str(), entry.id, std::move(entry.bytes));
}
