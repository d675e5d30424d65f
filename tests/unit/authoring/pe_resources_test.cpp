// Resources of Windows executables: a small stand-in executable built here
// in both forms (PE32 and PE32+), and the real Windows players when the
// Windows builds are present.
#include "authoring/pe_resources.h"

#include "tests/unit/code_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Stores the low 16 bits of value little-endian at at and at+1; the vector is not grown, so the
// caller keeps both inside file.
void put16(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes value little-endian, lowest byte first, as the PE format stores its fields; 0x1000
// written at 0x50 gives the bytes 00 10 00 00.
void put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does not
// shift into an int's sign bit.
uint32_t get32(const std::vector<uint8_t>& file, size_t at) {
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
           (static_cast<uint32_t>(file[at + 3]) << 24);
}

uint16_t get16(const std::vector<uint8_t>& file, size_t at) {
    return static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
}

enum class Rsrc { none, last, beforeRelocations };

struct StandIn {
    bool plus;
    Rsrc rsrc;
    std::vector<uint8_t> tree = {}; // in place of the one-dialog tree
};

// PE signature offset; the size of the headers, which is also where the first section's data
// begins; and the optional header, after the 4-byte signature and the 20-byte file header.
constexpr size_t peAt = 0x40;
constexpr size_t headersSize = 0x400;
constexpr size_t optionalAt = peAt + 24;
// The PE32+ optional header is 16 bytes longer, which also moves its data directories from 96 to
// 112; sectionTableAt(true) is 0x58 + 240 = 0x148, sectionTableAt(false) is 0x58 + 224 = 0x138.
size_t optionalSize(bool plus) {
    return plus ? 240 : 224;
}
size_t directoriesAt(bool plus) {
    return optionalAt + (plus ? 112 : 96);
}
size_t sectionTableAt(bool plus) {
    return optionalAt + optionalSize(plus);
}

// The stand-in: .text and .data, then, as asked, a resource section holding
// one dialog (type 5, 1001, language 0x409, bytes "DLG!") last or followed
// by a relocation section. File alignment 0x200, section alignment 0x1000,
// headers with room for one more section header.
std::vector<uint8_t> makeStandIn(const StandIn& shape) {
    const bool plus = shape.plus;
    // Header bytes start as zero, so every field not set below, and the room after the section
    // table for one more section header, stays zero.
    std::vector<uint8_t> file(headersSize, 0);
    file[0] = 'M';
    file[1] = 'Z';
    // The field at 0x3C gives the offset of the PE signature.
    put32(file, 0x3C, peAt);
    std::memcpy(&file[peAt], "PE\0\0", 4);
    // The machine field, the optional header's size and its magic must all agree with plus for the
    // PE32 or PE32+ layout to be read.
    put16(file, peAt + 4, plus ? 0x8664 : 0x14C);
    put16(file, peAt + 4 + 16, static_cast<uint32_t>(optionalSize(plus)));
    put16(file, optionalAt, plus ? 0x20B : 0x10B);
    // Section alignment 0x1000, file alignment 0x200, headers of 0x400 bytes, and all 16 data
    // directories present.
    put32(file, optionalAt + 32, 0x1000);
    put32(file, optionalAt + 36, 0x200);
    put32(file, optionalAt + 60, headersSize);
    put32(file, optionalAt + (plus ? 108 : 92), 16);

    struct Section {
        const char* name;
        uint32_t characteristics;
        std::vector<uint8_t> bytes;
    };
    // .text holds 0x180 bytes but takes 0x200 in the file, so its virtual size is shorter than its
    // raw size.
    std::vector<Section> sections = {{".text", 0x60000020, std::vector<uint8_t>(0x180, 0xC3)},
                                     {".data", 0xC0000040, std::vector<uint8_t>(0x40, 0x11)}};
    if (shape.rsrc != Rsrc::none) {
        // Root, name and language directories with one entry each, then the
        // data entry and the data.
        std::vector<uint8_t> tree(100, 0);
        // Each directory is a 16-byte header with its id-entry count at offset 14, then 8-byte
        // entries: an id, and an offset with the high bit set for a subdirectory or clear for a
        // data entry. The root at 0 leads via type 5 to 24, name 1001 to 48, and language 0x409 to
        // the data entry at 72.
        put16(tree, 14, 1);
        put32(tree, 16, 5);
        put32(tree, 20, 0x80000000u | 24);
        put16(tree, 24 + 14, 1);
        put32(tree, 24 + 16, 1001);
        put32(tree, 24 + 20, 0x80000000u | 48);
        put16(tree, 48 + 14, 1);
        put32(tree, 48 + 16, 0x409);
        put32(tree, 48 + 20, 72);
        // A data entry holds an address in memory, not a file offset: the section's address 0x3000
        // plus 88, where the four bytes are copied.
        put32(tree, 72, 0x3000 + 88);
        put32(tree, 76, 4);
        std::memcpy(&tree[88], "DLG!", 4);
        // The replacement becomes the section's bytes, while the resource directory's size set
        // below stays 100 either way.
        if (!shape.tree.empty())
            tree = shape.tree;
        sections.push_back({".rsrc", 0x40000040, tree});
        // Data directory 2 is the resource table, here at .rsrc's address 0x3000.
        put32(file, directoriesAt(plus) + 2 * 8, 0x3000);
        put32(file, directoriesAt(plus) + 2 * 8 + 4, 100);
        // Data directory 5 is the base relocation table; 0x14000 is the address the loop below
        // gives the fourth section, .reloc.
        if (shape.rsrc == Rsrc::beforeRelocations) {
            sections.push_back({".reloc", 0x42000040, std::vector<uint8_t>(12, 0x22)});
            put32(file, directoriesAt(plus) + 5 * 8, 0x14000);
            put32(file, directoriesAt(plus) + 5 * 8 + 4, 12);
        }
    }
    put16(file, peAt + 6, static_cast<uint32_t>(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i) {
        // Section headers are 40 bytes each and follow the optional header directly.
        size_t header = sectionTableAt(plus) + 40 * i;
        std::memcpy(&file[header], sections[i].name, std::strlen(sections[i].name));
        put32(file, header + 8, static_cast<uint32_t>(sections[i].bytes.size()));
        // Sections sit at 0x1000, 0x2000 and 0x3000; the fourth, .reloc, is pushed 0x10000
        // further, to 0x14000, so addresses do not follow each other closely.
        put32(file, header + 12, static_cast<uint32_t>(0x1000 * (i + 1) + (i == 3 ? 0x10000 : 0)));
        // The raw size rounds up to the file alignment: 0x180, 0x40, 100 and 12 bytes each take
        // 0x200.
        const uint32_t rawSize =
            static_cast<uint32_t>((sections[i].bytes.size() + 0x1FF) & ~0x1FFu);
        put32(file, header + 16, rawSize);
        // Each section's data is appended at the current end, giving offsets 0x400, 0x600, 0x800
        // and 0xA00, and a 0xC00-byte file when there are four sections.
        put32(file, header + 20, static_cast<uint32_t>(file.size()));
        put32(file, header + 36, sections[i].characteristics);
        std::vector<uint8_t> raw = sections[i].bytes;
        raw.resize(rawSize, 0);
        file.insert(file.end(), raw.begin(), raw.end());
    }
    // SizeOfImage: with four sections it is 0x1000 * 5 + 0x10000 = 0x15000, the end of .reloc's
    // page at 0x14000.
    put32(file, optionalAt + 56, static_cast<uint32_t>(0x1000 * (sections.size() + 1) + 0x10000));
    return file;
}

// Widens each char of text to one char16_t.
PeName named(const char* text) {
    PeName name;
    for (const char* c = text; *c; ++c)
        name.text.push_back(static_cast<char16_t>(*c));
    return name;
}

// Text stays empty, which findResource takes to mean that the number identifies the type.
PeName numbered(uint16_t number) {
    PeName name;
    name.number = number;
    return name;
}

PeResource resource(PeName type, uint16_t id, std::vector<uint8_t> bytes) {
    PeResource made;
    made.type = std::move(type);
    made.name = numbered(id);
    made.bytes = std::move(bytes);
    return made;
}

// Matches a type by its text, and by its number only when that text is empty; the name must be a
// number equal to id. Returns the first match, or null when none matches.
const PeResource* findResource(const std::vector<PeResource>& resources, const PeName& type,
                               uint16_t id) {
    for (const PeResource& found : resources) {
        if (found.type.text == type.text &&
            (!type.text.empty() || found.type.number == type.number) && found.name.text.empty() &&
            found.name.number == id)
            return &found;
    }
    return nullptr;
}

// The quiz's resources as the packer adds them.
std::vector<PeResource> quizResources() {
    // 5000 bytes of i * 7 cut to a byte, so one resource spans ten 0x200 file-alignment units.
    std::vector<uint8_t> big(5000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    // Five resources: two named types, the numbered type 10, and 10403 with no bytes at all, so
    // empty data is written and read back too.
    return {resource(named("PATCH"), 104, {1, 2, 3}), resource(named("PATCH"), 105, {4}),
            resource(named("IMG"), 401, big), resource(numbered(10), 402, {9, 9, 9, 9, 9}),
            resource(named("IMG"), 10403, {})};
}

// The checksum rule, computed independently: 16-bit words summed with the
// carries folded, the checksum field skipped, the length added.
uint32_t checksumOf(const std::vector<uint8_t>& file) {
    // The checksum field sits 64 bytes into the optional header, which starts 24 bytes past the PE
    // signature.
    size_t checksumAt = get32(file, 0x3C) + 24 + 64;
    uint32_t sum = 0;
    // The condition amounts to i < size, so a last odd byte is summed as a word whose high byte is
    // zero.
    for (size_t i = 0; i + 1 < file.size() + 1; i += 2) {
        // Both 16-bit halves of the checksum field are skipped, so the field's own value never
        // affects the sum.
        if (i == checksumAt || i == checksumAt + 2)
            continue;
        uint32_t word = file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
        sum += word;
        // Folds the carry back in at each step: 0xFFFF + 0x0002 = 0x10001 becomes 0x0001 + 0x1 =
        // 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // Adding the file's length gives the value the optional header's checksum field must hold.
    return sum + static_cast<uint32_t>(file.size());
}

// Checks the header fields that must stay consistent after a section is added: alignments, data
// inside the file, SizeOfImage, the initialized-data total, the checksum and the resource
// directory.
void expectSoundHeaders(const std::vector<uint8_t>& file) {
    size_t pe = get32(file, 0x3C);
    size_t optional = pe + 24;
    bool plus = get16(file, optional) == 0x20B;
    uint32_t sectionAlignment = get32(file, optional + 32);
    uint32_t fileAlignment = get32(file, optional + 36);
    size_t count = get16(file, pe + 6);
    // The section table follows the optional header, whose size is read from the file header
    // rather than assumed.
    size_t table = optional + get16(file, pe + 20);
    uint32_t imageEnd = 0;
    uint32_t initialized = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t header = table + 40 * i;
        uint32_t address = get32(file, header + 12);
        uint32_t rawSize = get32(file, header + 16);
        uint32_t rawPointer = get32(file, header + 20);
        EXPECT_EQ(address % sectionAlignment, 0u);
        EXPECT_EQ(rawSize % fileAlignment, 0u);
        EXPECT_EQ(rawPointer % fileAlignment, 0u);
        EXPECT_LE(size_t{rawPointer} + rawSize, file.size());
        // A section's extent in memory is the larger of its virtual and raw sizes.
        imageEnd = std::max(imageEnd, address + std::max(get32(file, header + 8), rawSize));
        // Flag 0x40 marks initialized data; the raw sizes of such sections must add up to the
        // field at optional + 8.
        if (get32(file, header + 36) & 0x40)
            initialized += rawSize;
    }
    uint32_t sizeOfImage = get32(file, optional + 56);
    EXPECT_EQ(sizeOfImage % sectionAlignment, 0u);
    EXPECT_GE(sizeOfImage, imageEnd);
    // SizeOfImage is the end of the last section rounded up to the section alignment, never a
    // whole unit more.
    EXPECT_LT(sizeOfImage - imageEnd, sectionAlignment);
    EXPECT_EQ(get32(file, optional + 8), initialized);
    EXPECT_EQ(get32(file, optional + 64), checksumOf(file));
    // The resource directory points at the section called .rsrc, the last.
    size_t directory = optional + (plus ? 112 : 96) + 16;
    // Assumes at least one section; the new .rsrc must be the last section, whatever order the
    // player had.
    size_t last = table + 40 * (count - 1);
    EXPECT_EQ(std::memcmp(&file[last], ".rsrc\0\0\0", 8), 0);
    // The directory's address and size must equal .rsrc's address and virtual size.
    EXPECT_EQ(get32(file, directory), get32(file, last + 12));
    EXPECT_EQ(get32(file, directory + 4), get32(file, last + 8));
}

TEST(PeResources, StandInsReadBackWhatWasWritten) {
    // Every pairing of PE32 or PE32+ with each resource placement.
    const StandIn shapes[] = {
        {false, Rsrc::none}, {false, Rsrc::last}, {false, Rsrc::beforeRelocations},
        {true, Rsrc::none},  {true, Rsrc::last},  {true, Rsrc::beforeRelocations}};
    for (const StandIn& shape : shapes) {
        SCOPED_TRACE(testing::Message()
                     << "PE32+ " << shape.plus << " shape " << static_cast<int>(shape.rsrc));
        std::vector<uint8_t> player = makeStandIn(shape);
        std::vector<PeResource> resources;
        ASSERT_EQ(readPeResources(player.data(), player.size(), resources), PeResult::Ok);
        ASSERT_EQ(resources.size(), shape.rsrc == Rsrc::none ? 0u : 1u);
        mergePeResources(resources, quizResources());

        std::vector<uint8_t> packed;
        ASSERT_EQ(writePeResources(player.data(), player.size(), resources, packed), PeResult::Ok);
        expectSoundHeaders(packed);
        // Everything before the resources is the player's, untouched.
        EXPECT_TRUE(std::equal(player.begin() + headersSize, player.begin() + headersSize + 0x400,
                               packed.begin() + headersSize));

        std::vector<PeResource> back;
        ASSERT_EQ(readPeResources(packed.data(), packed.size(), back), PeResult::Ok);
        // Equal counts mean no resource was lost or doubled.
        ASSERT_EQ(back.size(), resources.size());
        for (const PeResource& expected : resources) {
            const PeResource* found = findResource(back, expected.type, expected.name.number);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->bytes, expected.bytes);
            EXPECT_EQ(found->language, 0x409);
        }
        // Named types first, in order, then numbers in order.
        EXPECT_EQ(back.front().type.text, u"IMG");
        // The two IMG resources come first, so PATCH starts at index 2.
        EXPECT_EQ(back[2].type.text, u"PATCH");
        // Index 4 holds the first numbered type: 10 alone when there is no dialog, otherwise the
        // dialog's 5, which sorts before 10.
        EXPECT_EQ(back[4].type.number, shape.rsrc == Rsrc::none ? 10 : 5);

        // Packing again replaces the quiz and changes nothing else.
        std::vector<uint8_t> again;
        // Rewriting the packed file with its own read-back resources gives identical bytes.
        ASSERT_EQ(writePeResources(packed.data(), packed.size(), back, again), PeResult::Ok);
        EXPECT_EQ(again, packed);

        // Laid out as pieces, as the packer writes a player of large clips,
        // the file is the same, and every resource's bytes are borrowed from
        // where they are held, never copied.
        std::vector<PeResource> held = resources;
        PeOutput laidOut;
        ASSERT_EQ(layOutPeResources(player.data(), player.size(), held, laidOut), PeResult::Ok);
        // The concatenated pieces must equal the file that writePeResources built in one buffer.
        EXPECT_EQ(joinPieces(laidOut.pieces), packed);
        for (const PeResource& resource : held) {
            // A resource with no bytes has nothing to point at, so only non-empty ones are looked
            // for.
            if (resource.bytes.empty())
                continue;
            EXPECT_TRUE(std::any_of(laidOut.pieces.begin(), laidOut.pieces.end(),
                                    [&](const FilePiece& piece) {
                                        return piece.data == resource.bytes.data() &&
                                               piece.size == resource.bytes.size();
                                    }))
                << "resource " << resource.name.number;
        }
    }
}

// A section whose data runs on into the resource section's: the file is
// not cut at the old resources, which would cut that section too; the new
// resources go after everything.
TEST(PeResources, SectionDataRunningIntoTheResourcesIsKept) {
    std::vector<uint8_t> player = makeStandIn({true, Rsrc::last});
    const size_t table = sectionTableAt(true);
    const uint32_t textData = get32(player, table + 20);
    const uint32_t resourceData = get32(player, table + 2 * 40 + 20);
    // Stretches .text's raw size to where .rsrc's data ends: 0x800 + 0x200 - 0x400 = 0x600, so
    // .text's data also covers .data's and the old resources.
    put32(player, table + 16, resourceData + 0x200 - textData);
    std::vector<PeResource> resources;
    ASSERT_EQ(readPeResources(player.data(), player.size(), resources), PeResult::Ok);
    mergePeResources(resources, quizResources());
    std::vector<uint8_t> packed;
    ASSERT_EQ(writePeResources(player.data(), player.size(), resources, packed), PeResult::Ok);
    // Since the packed file is at least as long, each of the player's section bytes can be
    // compared, old resources included, at the same offsets.
    ASSERT_GE(packed.size(), player.size());
    EXPECT_TRUE(
        std::equal(player.begin() + headersSize, player.end(), packed.begin() + headersSize));
    std::vector<PeResource> back;
    ASSERT_EQ(readPeResources(packed.data(), packed.size(), back), PeResult::Ok);
    EXPECT_EQ(back.size(), resources.size());
}

TEST(PeResources, MergeReplacesTheSameTypeAndName) {
    std::vector<PeResource> resources = {resource(numbered(5), 1001, {1}),
                                         resource(named("PATCH"), 104, {2}),
                                         resource(named("PATCH"), 105, {3})};
    // This language is not checked below; only the bytes show what the merge kept.
    resources[1].language = 0x40C;
    // PATCH 104 is replaced and type 5 with name 1002 is new, leaving four entries.
    mergePeResources(resources,
                     {resource(named("PATCH"), 104, {7}), resource(numbered(5), 1002, {8})});
    ASSERT_EQ(resources.size(), 4u);
    EXPECT_EQ(findResource(resources, numbered(5), 1001)->bytes, std::vector<uint8_t>{1});
    EXPECT_EQ(findResource(resources, named("PATCH"), 104)->bytes, std::vector<uint8_t>{7});
    EXPECT_EQ(findResource(resources, named("PATCH"), 105)->bytes, std::vector<uint8_t>{3});
}

TEST(PeResources, TypeNamesOfTheResourceTable) {
    // "#n" names a numbered type; 99999, which no 16-bit number holds, stays text; and a name with
    // a space has no text form, so peTypeText gives an empty string.
    EXPECT_EQ(peTypeOf("#10").number, 10);
    EXPECT_TRUE(peTypeOf("#10").text.empty());
    EXPECT_EQ(peTypeOf("PATCH").text, u"PATCH");
    EXPECT_EQ(peTypeOf("#99999").text, u"#99999");
    EXPECT_EQ(peTypeText(numbered(10)), "#10");
    EXPECT_EQ(peTypeText(named("IMG")), "IMG");
    EXPECT_EQ(peTypeText(named("A B")), "");
}

TEST(PeResources, DuplicatesAreRefused) {
    std::vector<uint8_t> player = makeStandIn({true, Rsrc::last});
    std::vector<uint8_t> packed;
    // Two resources with the same type and name in one call are refused before anything is
    // written.
    EXPECT_EQ(writePeResources(player.data(), player.size(),
                               {resource(named("IMG"), 401, {1}), resource(named("IMG"), 401, {2})},
                               packed),
              PeResult::DuplicateResource);
    EXPECT_TRUE(packed.empty());
}

// Every prefix of a file shorter than its sections is refused, and none
// makes the reader or writer go outside the bytes it was given.
TEST(PeResources, TruncatedFilesAreRefused) {
    for (bool plus : {false, true}) {
        std::vector<uint8_t> player = makeStandIn({plus, Rsrc::beforeRelocations});
        for (size_t size = 0; size < player.size(); ++size) {
            std::vector<uint8_t> cut(player.begin(), player.begin() + static_cast<long>(size));
            std::vector<PeResource> resources;
            PeResult read = readPeResources(cut.data(), cut.size(), resources);
            EXPECT_NE(read, PeResult::Ok) << "size " << size;
            // A refused read leaves resources empty and a refused write leaves packed empty.
            EXPECT_TRUE(resources.empty());
            std::vector<uint8_t> packed;
            EXPECT_NE(writePeResources(cut.data(), cut.size(), quizResources(), packed),
                      PeResult::Ok);
            EXPECT_TRUE(packed.empty());
        }
    }
}

struct Damage {
    const char* what;
    size_t at; // offset in the stand-in (PE32+, resources before relocations)
    uint32_t value;
    bool wide; // 32 bits, else 16
    PeResult expected;
};

TEST(PeResources, DamagedFilesAreRefused) {
    const size_t table = sectionTableAt(true);
    // 0x800, .rsrc's file offset; the root, the two subdirectories and the data entry lie at 0,
    // 24, 48 and 72 from it.
    const size_t tree = headersSize + 0x400; // the resource section's bytes
    // table + 40 is .data's section header, whose fields at +12, +16 and +20 are its address, raw
    // size and raw pointer; peAt + 4 + 8 is the symbol table pointer; directoriesAt(true) + 16 is
    // the resource directory's address.
    const Damage damages[] = {
        {"no MZ", 0, 0x5A4E, false, PeResult::NotExecutable},
        {"PE header past the end", 0x3C, 0x7FFFFFF0, true, PeResult::DamagedHeaders},
        {"PE header at the very end", 0x3C, 0xC00 - 2, true, PeResult::DamagedHeaders},
        {"no PE signature", peAt, 0x4550 + 1, false, PeResult::NotExecutable},
        {"unknown optional header", optionalAt, 0x30B, false, PeResult::NotExecutable},
        {"optional header too short", peAt + 20, 8, false, PeResult::DamagedHeaders},
        {"optional header past the end", peAt + 20, 0xFFFF, false, PeResult::DamagedHeaders},
        {"too many directories", optionalAt + 108, 1000, true, PeResult::DamagedHeaders},
        {"too many sections", peAt + 6, 0xFFFF, false, PeResult::DamagedHeaders},
        {"section data past the end", table + 40 + 20, 0x7FFFFE00, true, PeResult::DamagedHeaders},
        {"section size past the end", table + 40 + 16, 0xFFFFFE00, true, PeResult::DamagedHeaders},
        {"sections overlapping in memory", table + 40 + 12, 0x1000, true, PeResult::DamagedHeaders},
        // Past the first section's 0x180 bytes, within its 0x200 of data.
        {"section data overlapping the next section", table + 40 + 12, 0x1190, true,
         PeResult::DamagedHeaders},
        {"odd file alignment", optionalAt + 36, 0x300, true, PeResult::DamagedHeaders},
        // A rebuilt file would be padded to it: 2 GiB for a few bytes.
        {"file alignment of 2 GiB", optionalAt + 36, 0x80000000u, true, PeResult::DamagedHeaders},
        {"symbol table", peAt + 4 + 8, 0x100, true, PeResult::DamagedHeaders},
        {"resources outside every section", directoriesAt(true) + 16, 0x9000, true,
         PeResult::DamagedResources},
        {"resource count past the section", tree + 14, 0xFFFF, false, PeResult::DamagedResources},
        {"subdirectory past the section", tree + 20, 0x80000000u | 0x1F8, true,
         PeResult::DamagedResources},
        {"subdirectory pointing back", tree + 24 + 20, 0x80000000u | 0, true,
         PeResult::DamagedResources},
        {"subdirectory pointing at itself", tree + 24 + 20, 0x80000000u | 24, true,
         PeResult::DamagedResources},
        {"data entry where a directory belongs", tree + 20, 24, true, PeResult::DamagedResources},
        {"directory where data belongs", tree + 48 + 20, 0x80000000u | 72, true,
         PeResult::DamagedResources},
        {"data entry past the section", tree + 48 + 20, 0x1FC, true, PeResult::DamagedResources},
        {"data outside every section", tree + 72, 0x9000, true, PeResult::DamagedResources},
        {"data running off its section", tree + 76, 0x200, true, PeResult::DamagedResources},
        {"data size beyond the file", tree + 76, 0xFFFFFFFF, true, PeResult::DamagedResources},
        {"name past the section", tree + 16, 0x80000000u | 0x1FF, true, PeResult::DamagedResources},
        {"name running off the section", tree + 16, 0x80000000u | 88, true,
         PeResult::DamagedResources},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::vector<uint8_t> file = makeStandIn({true, Rsrc::beforeRelocations});
        if (damage.wide)
            put32(file, damage.at, damage.value);
        else
            put16(file, damage.at, damage.value);
        // A name running off: its length says more than the section holds.
        if (std::strcmp(damage.what, "name running off the section") == 0)
            put16(file, tree + 88, 0x7FFF);
        // Sections aligned as widely, as the format asks.
        if (std::strcmp(damage.what, "file alignment of 2 GiB") == 0)
            put32(file, optionalAt + 32, 0x80000000u);
        std::vector<PeResource> resources;
        // Reading and writing must refuse the same damage with the same result.
        EXPECT_EQ(readPeResources(file.data(), file.size(), resources), damage.expected);
        EXPECT_TRUE(resources.empty());
        std::vector<uint8_t> packed;
        EXPECT_EQ(writePeResources(file.data(), file.size(), quizResources(), packed),
                  damage.expected);
        EXPECT_TRUE(packed.empty());
    }
}

// Bytes of the headers and the resource tree changed at random: every
// result is a clean refusal or a file that reads back, never a read outside
// the input (the sanitizer build watches that).
TEST(PeResources, RandomDamageIsHandled) {
    // Linear congruential generator with a fixed seed, so each run damages the same bytes; the low
    // 8 bits are dropped.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (bool plus : {false, true}) {
        const std::vector<uint8_t> player = makeStandIn({plus, Rsrc::beforeRelocations});
        const size_t tree = headersSize + 0x400;
        for (int round = 0; round < 3000; ++round) {
            std::vector<uint8_t> file = player;
            // One to four bytes change, each either in the first 0x200 bytes of headers or in the
            // tree's first 100 bytes.
            for (uint32_t changes = 1 + next() % 4; changes > 0; --changes) {
                size_t at = next() % 2 ? next() % 0x200 : tree + next() % 100;
                file[at] = static_cast<uint8_t>(next());
            }
            std::vector<PeResource> resources;
            // A refusal is acceptable; only a file that both the reader and the writer accept must
            // read back after packing.
            if (readPeResources(file.data(), file.size(), resources) != PeResult::Ok)
                continue;
            mergePeResources(resources, quizResources());
            std::vector<uint8_t> packed;
            if (writePeResources(file.data(), file.size(), resources, packed) != PeResult::Ok)
                continue;
            std::vector<PeResource> back;
            EXPECT_EQ(readPeResources(packed.data(), packed.size(), back), PeResult::Ok) << round;
        }
    }
}

// Entries that all lead to the same directories name few resources but
// would take billions of steps to walk in a larger file: the walk stops.
TEST(PeResources, SharedDirectoriesAreRefused) {
    // The root and second directories each have 2000 entries, all pointing at the next directory;
    // the third is empty, so a full walk follows 2000 * 2000 = 4,000,000 paths and finds no
    // resource.
    const uint32_t count = 2000;
    // The second directory is at 16 + 8 * 2000 = 16016 and the third at 32032, making the tree
    // 32048 bytes.
    const uint32_t second = 16 + 8 * count;
    const uint32_t third = second + 16 + 8 * count;
    std::vector<uint8_t> tree(third + 16, 0);
    put16(tree, 14, count);
    put16(tree, second + 14, count);
    for (uint32_t i = 0; i < count; ++i) {
        put32(tree, 16 + 8 * i, i);
        put32(tree, 20 + 8 * i, 0x80000000u | second);
        put32(tree, second + 16 + 8 * i, i);
        put32(tree, second + 20 + 8 * i, 0x80000000u | third);
    }
    std::vector<uint8_t> file = makeStandIn({true, Rsrc::last, tree});
    std::vector<PeResource> resources;
    EXPECT_EQ(readPeResources(file.data(), file.size(), resources), PeResult::DamagedResources);
}

TEST(PeResources, SignedOrFullHeadersAreNotRewritten) {
    std::vector<uint8_t> file = makeStandIn({false, Rsrc::beforeRelocations});
    std::vector<uint8_t> packed;
    std::vector<uint8_t> signedFile = file;
    // Data directory 4 is the certificate table; an offset and a size in it mark the file as
    // signed.
    put32(signedFile, directoriesAt(false) + 4 * 8, 0xC00);
    put32(signedFile, directoriesAt(false) + 4 * 8 + 4, 8);
    EXPECT_EQ(writePeResources(signedFile.data(), signedFile.size(), quizResources(), packed),
              PeResult::Signed);
    // No zeros left after the section table for another header.
    std::vector<uint8_t> full = file;
    // From the fifth header slot, 0x138 + 160 = 0x1D8, up to 0x400 every byte is set, so no zeroed
    // slot is left.
    for (size_t i = sectionTableAt(false) + 4 * 40; i < headersSize; ++i)
        full[i] = 0xEE;
    EXPECT_EQ(writePeResources(full.data(), full.size(), quizResources(), packed),
              PeResult::NoRoomForSection);
    EXPECT_TRUE(packed.empty());
}

TEST(PeResources, ResultNumbersAndTexts) {
    // Pins each PeResult to its number, and through peResultText to its text.
    expectCodeNumbers<PeResult>(
        {
            {PeResult::Ok, 0},
            {PeResult::NotExecutable, -1},
            {PeResult::DamagedHeaders, -2},
            {PeResult::DamagedResources, -3},
            {PeResult::NoRoomForSection, -4},
            {PeResult::TooLarge, -5},
            {PeResult::Signed, -6},
            {PeResult::DuplicateResource, -7},
        },
        peResultText);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifndef _WIN32
std::string readText(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}
#endif

// The parameter is the build directory's name, win32 or win64.
class RealPlayer : public testing::TestWithParam<const char*> {};

// The Windows players as built: their own resources (made by the resource
// compiler) read, kept through packing, and the packed file still what the
// resource compiler reads.
TEST_P(RealPlayer, PackedPlayerKeepsItsOwnResources) {
    // The built player under the source tree; the test is skipped when that build is absent.
    std::filesystem::path path =
        std::filesystem::path(ZORBE_SOURCE_DIR) / "build" / GetParam() / "zorbe.exe";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " not built";
    std::vector<uint8_t> player = readFile(path);
    std::vector<PeResource> resources;
    ASSERT_EQ(readPeResources(player.data(), player.size(), resources), PeResult::Ok);
    // Types 5 (dialog), 12 (group cursor) and 14 (group icon) with their ids, which windres's
    // output below must also list.
    const std::pair<uint16_t, uint16_t> own[] = {
        {5, 1001}, {5, 1002}, {12, 1003}, {14, 1004}, {14, 1005}};
    for (auto [type, id] : own)
        EXPECT_NE(findResource(resources, numbered(type), id), nullptr) << type << " " << id;
    const size_t ownCount = resources.size();
    mergePeResources(resources, quizResources());

    std::vector<uint8_t> packed;
    ASSERT_EQ(writePeResources(player.data(), player.size(), resources, packed), PeResult::Ok);
    expectSoundHeaders(packed);
    std::vector<PeResource> back;
    ASSERT_EQ(readPeResources(packed.data(), packed.size(), back), PeResult::Ok);
    // The count must rise by exactly the quiz's five, so none of them may share a type and name
    // with the player's own.
    EXPECT_EQ(back.size(), ownCount + quizResources().size());
    for (const PeResource& expected : resources)
        EXPECT_EQ(findResource(back, expected.type, expected.name.number)->bytes, expected.bytes);

    // Every damaged prefix of the real file is refused too.
    for (size_t size = 0; size < player.size(); size += 997) {
        std::vector<PeResource> ignored;
        EXPECT_NE(readPeResources(player.data(), size, ignored), PeResult::Ok) << size;
    }

#ifndef _WIN32
    // windres turns the packed executable back into resource script text; without the mingw
    // windres the rest is skipped.
    if (std::system("x86_64-w64-mingw32-windres --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no windres";
    // The directory name carries the process id and the build name, so runs at the same time do
    // not share files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zorbe-pe-" + std::to_string(::getpid()) + GetParam());
    std::filesystem::create_directories(dir);
    {
        // Kept in its own scope so the stream is flushed and closed before windres reads the file.
        std::ofstream out(dir / "packed.exe", std::ios::binary);
        out.write(reinterpret_cast<const char*>(packed.data()),
                  static_cast<std::streamsize>(packed.size()));
    }
    std::string command = "x86_64-w64-mingw32-windres -i '" + (dir / "packed.exe").string() +
                          "' -o '" + (dir / "packed.rc").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string rc = readText(dir / "packed.rc");
    // Named types appear quoted and numbered ones by keyword or number; each must be found in the
    // script.
    for (const char* expected :
         {"104 \"PATCH\"", "105 \"PATCH\"", "401 \"IMG\"", "10403 \"IMG\"", "402 RCDATA",
          "1001 DIALOG", "1002 DIALOG", "1004 14", "1005 14", "1003 12"})
        EXPECT_NE(rc.find(expected), std::string::npos) << expected;
    std::filesystem::remove_all(dir);
#endif
}

// Runs the real-player test once for each build directory.
INSTANTIATE_TEST_SUITE_P(Builds, RealPlayer, testing::Values("win32", "win64"));

} // namespace
