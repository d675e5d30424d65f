/*
 * Checks the resource archive that buildArchive appends after a program's bytes and that
 * readArchive finds again from the end of the file, reporting Found, Absent or Damaged along with
 * the entries and the size of the program part before the archive. Helpers build such files, patch
 * little-endian fields at offsets counted back from the 32-byte trailer or from a directory
 * record, and collect one read into an ArchiveRead. The damage cases show that a refused archive
 * yields no entries and counts the whole file as program. Outside Windows, reading from disk and
 * installing entries into the shared resource table are also checked.
 */
#include "platform/archive.h"
#include "platform/resources.h"

#include "tests/unit/code_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Four entries with a repeated type under two identifiers, an empty payload, a 1000-byte payload
// and a type name starting with '#'; tests compare what they read back against this list, in this
// order.
std::vector<ArchiveEntry> sampleEntries() {
    return {
        {"PATCH", 104, {1, 2, 3}},
        {"PATCH", 105, {}},
        {"IMG", 401, std::vector<uint8_t>(1000, 0xAB)},
        {"#10", 10401, {0x89, 'P', 'N', 'G'}},
    };
}

// The default program is 13 bytes, which later tests rely on when they work out the program size
// or the archive size.
std::vector<uint8_t> programWith(const std::vector<ArchiveEntry>& entries,
                                 const std::string& program = "program bytes") {
    std::vector<uint8_t> file(program.begin(), program.end());
    std::vector<uint8_t> archive;
    EXPECT_TRUE(buildArchive(entries, archive));
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
}

// Compares type, identifier and payload pair by pair in order; ASSERT_EQ leaves only this helper
// on a size mismatch, so the calling test keeps running.
void expectSameEntries(const std::vector<ArchiveEntry>& a, const std::vector<ArchiveEntry>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].type, b[i].type);
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].bytes, b[i].bytes);
    }
}

// Writes the low count bytes of value least significant first, e.g. value 0x0102 with count 2
// gives 02 then 01; at + count must lie inside bytes, since operator[] checks nothing.
void putLittle(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A copy of file with count bytes at `at` set to value, little-endian.
std::vector<uint8_t> patched(std::vector<uint8_t> file, size_t at, uint64_t value, int count) {
    putLittle(file, at, value, count);
    return file;
}

// The three outputs of one readArchive call, filled by readBytes.
struct ArchiveRead {
    ArchiveStatus status = ArchiveStatus::Absent;
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
};

ArchiveRead readBytes(const std::vector<uint8_t>& file) {
    ArchiveRead read;
    read.status = readArchive(file.data(), file.size(), read.entries, read.programSize);
    return read;
}

TEST(Archive, RoundTripsItsEntriesAfterTheProgram) {
    std::vector<uint8_t> file = programWith(sampleEntries());
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ASSERT_EQ(readArchive(file.data(), file.size(), entries, programSize), ArchiveStatus::Found);
    // programSize marks where the archive starts: here, after the 13 program bytes.
    EXPECT_EQ(programSize, std::string("program bytes").size());
    expectSameEntries(entries, sampleEntries());

    // An archive with no entries is still an archive.
    file = programWith({});
    ASSERT_EQ(readArchive(file.data(), file.size(), entries, programSize), ArchiveStatus::Found);
    // entries still held four items from the first read, so this shows that a read replaces the
    // earlier entries rather than adding to them.
    EXPECT_TRUE(entries.empty());
}

TEST(Archive, AProgramWithoutArchiveHasNoResources) {
    const std::string programs[] = {"", "short", std::string(100, 'p')};
    for (const std::string& program : programs) {
        std::vector<uint8_t> file(program.begin(), program.end());
        std::vector<ArchiveEntry> entries;
        // Seeded with a wrong value so the check below shows that readArchive sets programSize to
        // the whole file length when it finds no archive, even for an empty file.
        size_t programSize = 1234;
        EXPECT_EQ(readArchive(file.data(), file.size(), entries, programSize),
                  ArchiveStatus::Absent);
        EXPECT_EQ(programSize, file.size());
    }
}

TEST(Archive, RefusesEntriesItCannotStore) {
    const std::vector<ArchiveEntry> refused[] = {
        {{"", 1, {}}},           {{std::string(33, 'T'), 1, {}}},
        {{"WITH SPACE", 1, {}}}, {{"IMG", 65536, {}}},
        {{"IMG", -1, {}}},       {{"IMG", 401, {1}}, {"IMG", 401, {2}}},
    };
    // Each list is refused on its own: an empty type, a 33-character type, a type with a space,
    // identifiers 65536 and -1, and two entries with the same type and identifier.
    for (const auto& entries : refused) {
        std::vector<uint8_t> archive;
        EXPECT_FALSE(buildArchive(entries, archive)) << entries.front().type;
    }
}

// Layout offsets, from the end of the file: the trailer is the last 32 bytes.
constexpr size_t trailerSize = 32;

TEST(Archive, RefusesDamagedArchivesAsAWhole) {
    const std::vector<uint8_t> good = programWith(sampleEntries());
    // Trailer fields patched below: the archive size at +0 (8 bytes), a directory field at +8 (8
    // bytes), the entry count at +16 (4 bytes) and the version at +20 (4 bytes).
    const size_t trailer = good.size() - trailerSize;
    // Everything after the 13 program bytes; written into the directory field, it points past the
    // trailer.
    const uint64_t archiveSize = good.size() - std::string("program bytes").size();
    const struct {
        const char* name;
        size_t at;
        uint64_t value;
        int count;
    } cases[] = {
        {"archive larger than the file", trailer, good.size() + 1, 8},
        {"archive smaller than its trailer", trailer, 31, 8},
        {"directory past the trailer", trailer + 8, archiveSize, 8},
        {"entry count too high for the directory", trailer + 16, 1000000, 4},
        {"one entry fewer than recorded", trailer + 16, 3, 4},
        {"one entry more than recorded", trailer + 16, 5, 4},
        {"unknown version", trailer + 20, 2, 4},
    };
    // Each case changes one field of an otherwise good file; damage anywhere rejects the whole
    // archive, so no entry is kept and the whole file counts as program.
    for (const auto& c : cases) {
        const ArchiveRead read = readBytes(patched(good, c.at, c.value, c.count));
        EXPECT_EQ(read.status, ArchiveStatus::Damaged) << c.name;
        EXPECT_TRUE(read.entries.empty()) << c.name;
        EXPECT_EQ(read.programSize, good.size()) << c.name;
    }
}

TEST(Archive, RefusesDamagedDirectoryRecords) {
    // One entry, so that the directory record sits right before the trailer.
    const std::vector<ArchiveEntry> one = {{"IMG", 401, {1, 2, 3, 4}}};
    const std::vector<uint8_t> good = programWith(one, "p");
    // A record is a 4-byte identifier, an 8-byte payload offset, an 8-byte payload size, a 1-byte
    // type length and the type name, so 21 + 3 bytes for IMG, ending where the trailer begins.
    const size_t record = good.size() - trailerSize - (21 + 3);
    const struct {
        const char* name;
        size_t at;
        uint64_t value;
        int count;
    } cases[] = {
        {"identifier out of range", record, 70000, 4},
        {"payload past the directory", record + 4, 1, 8},
        {"payload size past the directory", record + 12, 5, 8},
        {"payload offset wrapping around", record + 4, ~uint64_t{0}, 8},
        {"payload size wrapping around", record + 12, ~uint64_t{0}, 8},
        {"empty type name", record + 20, 0, 1},
        {"type name past the directory", record + 20, 4, 1},
        {"type name with a control byte", record + 21, 0x01, 1},
    };
    // Offsets and sizes of ~0 check that adding them cannot wrap round past the range check; a
    // type length of 4 reaches one byte beyond the record's three name bytes.
    for (const auto& c : cases)
        EXPECT_EQ(readBytes(patched(good, c.at, c.value, c.count)).status, ArchiveStatus::Damaged)
            << c.name;
}

// Records may name the same payload bytes, but never more bytes in all than
// the archive holds: a small file must not take any amount of memory.
TEST(Archive, SharedPayloadsStayWithinTheArchiveSize) {
    // With an empty program, the first payload fills bytes 0 to 99, the second payload is byte
    // 100, and the records follow from 101.
    const std::vector<ArchiveEntry> two = {{"IMG", 1, std::vector<uint8_t>(100, 7)},
                                           {"IMG", 2, {7}}};
    const std::vector<uint8_t> good = programWith(two, "");
    // Payloads 101 bytes, two records of 24, trailer 32: 181 bytes.
    ASSERT_EQ(good.size(), 181u);
    // Start of the second record, after 101 payload bytes and the first 24-byte record; its offset
    // field is at +4 and its size at +12.
    const size_t second = 101 + 24;
    const struct {
        const char* name;
        uint64_t size;
        ArchiveStatus status;
    } cases[] = {
        {"half of the first payload again", 50, ArchiveStatus::Found},
        {"up to the archive size", 81, ArchiveStatus::Found},
        {"one byte more than the archive", 82, ArchiveStatus::Damaged},
    };
    // The second record names the start of the first payload.
    const std::vector<uint8_t> sharing = patched(good, second + 4, 0, 8);
    // The sum of all payload sizes is held to the archive size: 100 + 81 = 181 is Found, and 100 +
    // 82 = 182 is Damaged, even though each record's bytes lie inside the file.
    for (const auto& c : cases) {
        const ArchiveRead read = readBytes(patched(sharing, second + 12, c.size, 8));
        EXPECT_EQ(read.status, c.status) << c.name;
        if (c.status == ArchiveStatus::Found) {
            ASSERT_EQ(read.entries.size(), 2u) << c.name;
            // The shared bytes read back as 7s, since the first payload is all 7.
            EXPECT_EQ(read.entries[1].bytes, std::vector<uint8_t>(c.size, 7)) << c.name;
        }
    }
}

// Whatever a damaged file holds, reading it stays within the file.
TEST(Archive, SurvivesEveryTruncationAndEveryFlippedByte) {
    // With no program, every byte of the file belongs to the archive, so each cut and each flip
    // below lands in archive data.
    const std::vector<uint8_t> good = programWith({{"PATCH", 104, {9, 8, 7}}, {"IMG", 1, {}}}, "");
    // Every proper prefix loses the trailer or cuts off what it describes, so none may read as
    // Found; Absent and Damaged are both accepted.
    for (size_t size = 0; size < good.size(); ++size) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + size);
        EXPECT_NE(readBytes(cut).status, ArchiveStatus::Found) << size;
    }
    // Each byte is XORed with 0x01, 0x80 and 0xFF in turn; any status is accepted, and only the
    // program size must stay within the file.
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> file = good;
            file[at] ^= flip;
            EXPECT_LE(readBytes(file).programSize, file.size());
        }
    }
}

// Pins the numbers of the three statuses and passes archiveStatusText to the shared code-number
// check.
TEST(Archive, StatusNumbersAndTexts) {
    expectCodeNumbers<ArchiveStatus>(
        {
            {ArchiveStatus::Found, 0},
            {ArchiveStatus::Absent, 1},
            {ArchiveStatus::Damaged, 2},
        },
        archiveStatusText);
}

#ifndef _WIN32

TEST(Archive, ReadsTheArchiveOfAFileOnDisk) {
    // The process id keeps concurrent runs of this test in separate processes from sharing one
    // temporary file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zorbe-archive-" + std::to_string(getpid()));
    const struct {
        const char* name;
        std::vector<uint8_t> contents;
        ArchiveStatus status;
        size_t entries;
    } cases[] = {
        {"archive", programWith(sampleEntries()), ArchiveStatus::Found, 4},
        {"no archive", std::vector<uint8_t>(100, 'x'), ArchiveStatus::Absent, 0},
        {"tiny file", {'x'}, ArchiveStatus::Absent, 0},
        {"cut archive",
         [] {
             // Removing the first 20 bytes drops the 13 program bytes and 7 archive bytes, so the
             // archive size in the trailer exceeds the file and the read gives Damaged.
             std::vector<uint8_t> file = programWith(sampleEntries());
             file.erase(file.begin(), file.begin() + 20);
             return file;
         }(),
         ArchiveStatus::Damaged, 0},
    };
    for (const auto& c : cases) {
        {
            // The stream sits in its own block so that it is closed, and its bytes written, before
            // readArchiveFile opens the path.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.contents.data()),
                      static_cast<std::streamsize>(c.contents.size()));
        }
        std::vector<ArchiveEntry> entries;
        EXPECT_EQ(readArchiveFile(path.c_str(), entries), c.status) << c.name;
        EXPECT_EQ(entries.size(), c.entries) << c.name;
        if (c.status == ArchiveStatus::Found)
            expectSameEntries(entries, sampleEntries());
    }
    // Once removed, the path no longer exists; a file that cannot be read is reported as Damaged,
    // not Absent.
    std::filesystem::remove(path);
    std::vector<ArchiveEntry> entries;
    EXPECT_EQ(readArchiveFile(path.c_str(), entries), ArchiveStatus::Damaged);
}

TEST(Archive, InstallsEntriesIntoTheResourceTable) {
    // The resource table is shared state, so it is cleared before and after to keep these entries
    // from other tests.
    clearResources();
    std::vector<ArchiveEntry> entries = sampleEntries();
    installArchive(entries);
    ResourceBytes img = findResource("IMG", 401);
    EXPECT_EQ(img.size, 1000u);
    EXPECT_EQ(findResource("PATCH", 104).size, 3u);
    // An entry with an empty payload is found with size 0.
    EXPECT_EQ(findResource("PATCH", 105).size, 0u);
    EXPECT_EQ(findResource("#10", 10401).size, 4u);
    clearResources();

    // The test program carries no archive: nothing to install, no failure.
    EXPECT_TRUE(loadProgramResources());
    // The test program has no archive, so the table stays empty after loadProgramResources.
    EXPECT_EQ(findResource("PATCH", 104).size, 0u);
}

#endif

} // namespace
