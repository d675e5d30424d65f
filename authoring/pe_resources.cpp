// Resources of PE executables. Offsets below follow the PE/COFF layout:
// the DOS header's pointer to the "PE\0\0" signature, the COFF file
// header, the optional header (PE32 or PE32+), the section table, and the
// resource tree of type, name and language directories.
#include "authoring/pe_resources.h"

#include "authoring/package_writer.h"
#include "authoring/pe_resource_tree.h"
#include "platform/byte_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace peTree;

namespace {

// DOS and COFF headers.
constexpr size_t dosNewHeaderOffset = 0x3C;
constexpr size_t coffHeaderSize = 20;
constexpr size_t coffSectionCount = 2;
constexpr size_t coffSymbolTable = 8;
constexpr size_t coffOptionalSize = 16;

// Optional header fields common to both forms.
constexpr uint16_t magicPe32 = 0x10B;
constexpr uint16_t magicPe32Plus = 0x20B;
constexpr size_t optInitializedData = 8;
constexpr size_t optSectionAlignment = 32;
constexpr size_t optFileAlignment = 36;
constexpr size_t optSizeOfImage = 56;
constexpr size_t optSizeOfHeaders = 60;
constexpr size_t optCheckSum = 64;
// Where the directory count sits in each form; the directories follow it.
constexpr size_t optDirectoryCountPe32 = 92;
constexpr size_t optDirectoryCountPe32Plus = 108;
constexpr uint32_t resourceDirectory = 2;
constexpr uint32_t certificateDirectory = 4;

// Section headers.
constexpr size_t sectionHeaderSize = 40;
constexpr size_t secVirtualSize = 8;
constexpr size_t secVirtualAddress = 12;
constexpr size_t secRawSize = 16;
constexpr size_t secRawPointer = 20;
constexpr size_t secCharacteristics = 36;
constexpr uint32_t sectionInitializedData = 0x00000040;
constexpr uint32_t sectionRead = 0x40000000;

// Resource tree: the most resources one file is taken to hold: a tree whose entries share
// subdirectories could otherwise name billions.
constexpr size_t maxResources = 65536;
constexpr size_t maxVisitedEntries = 4 * maxResources;

struct Section {
    size_t headerOffset = 0;
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t rawSize = 0;
    uint32_t rawPointer = 0;
    uint32_t characteristics = 0;
};

struct Layout {
    size_t peOffset = 0;
    size_t optionalOffset = 0;
    size_t optionalSize = 0;
    size_t sectionTable = 0;
    size_t directories = 0; // the first data directory
    uint32_t directoryCount = 0;
    uint32_t sectionAlignment = 0;
    uint32_t fileAlignment = 0;
    uint32_t sizeOfHeaders = 0;
    std::vector<Section> sections;
    uint32_t resourceRva = 0;
    uint32_t resourceSize = 0;
};

constexpr uint32_t maxFileAlignment = 0x10000;

bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// The headers and the section table, each field checked against the file.
PeResult readLayout(const ByteReader& file, Layout& layout) {
    if (byteAt(file, 0) != 'M' || byteAt(file, 1) != 'Z')
        return PeResult::NotExecutable;
    if (!fits(file, dosNewHeaderOffset, 4))
        return PeResult::DamagedHeaders;
    layout.peOffset = little32(file, dosNewHeaderOffset);
    if (!fits(file, layout.peOffset, 4 + coffHeaderSize))
        return PeResult::DamagedHeaders;
    if (std::memcmp(file.data + layout.peOffset, "PE\0\0", 4) != 0)
        return PeResult::NotExecutable;
    const size_t coff = layout.peOffset + 4;
    const size_t sectionCount = little16(file, coff + coffSectionCount);
    layout.optionalOffset = layout.peOffset + 4 + coffHeaderSize;
    layout.optionalSize = little16(file, coff + coffOptionalSize);
    if (!fits(file, layout.optionalOffset, layout.optionalSize) || layout.optionalSize < 2)
        return PeResult::DamagedHeaders;
    const size_t opt = layout.optionalOffset;
    const uint16_t magic = little16(file, opt);
    if (magic != magicPe32 && magic != magicPe32Plus)
        return PeResult::NotExecutable;
    const size_t countAt = magic == magicPe32 ? optDirectoryCountPe32 : optDirectoryCountPe32Plus;
    if (layout.optionalSize < countAt + 4)
        return PeResult::DamagedHeaders;
    layout.directoryCount = little32(file, opt + countAt);
    layout.directories = layout.optionalOffset + countAt + 4;
    if (layout.directoryCount > (layout.optionalSize - countAt - 4) / 8)
        return PeResult::DamagedHeaders;
    layout.sectionAlignment = little32(file, opt + optSectionAlignment);
    layout.fileAlignment = little32(file, opt + optFileAlignment);
    layout.sizeOfHeaders = little32(file, opt + optSizeOfHeaders);
    // The format allows file alignments up to 64 KiB; a rebuilt file is
    // padded to its alignment, which a larger one would make gigabytes.
    if (!isPowerOfTwo(layout.sectionAlignment) || !isPowerOfTwo(layout.fileAlignment) ||
        layout.fileAlignment > layout.sectionAlignment || layout.fileAlignment > maxFileAlignment)
        return PeResult::DamagedHeaders;
    // Stripped programs only: a COFF symbol table sits after the sections
    // and would be cut off from its offset by a moved resource section.
    if (little32(file, coff + coffSymbolTable) != 0)
        return PeResult::DamagedHeaders;

    layout.sectionTable = layout.optionalOffset + layout.optionalSize;
    if (!fits(file, layout.sectionTable, sectionCount * sectionHeaderSize))
        return PeResult::DamagedHeaders;
    for (size_t i = 0; i < sectionCount; ++i) {
        Section section;
        const size_t header = layout.sectionTable + i * sectionHeaderSize;
        section.headerOffset = header;
        section.virtualSize = little32(file, header + secVirtualSize);
        section.virtualAddress = little32(file, header + secVirtualAddress);
        section.rawSize = little32(file, header + secRawSize);
        section.rawPointer = little32(file, header + secRawPointer);
        section.characteristics = little32(file, header + secCharacteristics);
        if (section.rawSize != 0 && !fits(file, section.rawPointer, section.rawSize))
            return PeResult::DamagedHeaders;
        // Sections follow each other in memory, as the system's loader
        // requires, their data included: where two overlap, a resource
        // address would be read in one and written in the other.
        if (!layout.sections.empty()) {
            const Section& before = layout.sections.back();
            const uint32_t span = std::max(before.virtualSize, before.rawSize);
            if (section.virtualAddress < uint64_t{before.virtualAddress} + span)
                return PeResult::DamagedHeaders;
        }
        layout.sections.push_back(section);
    }
    if (layout.directoryCount > resourceDirectory) {
        const size_t entry = layout.directories + resourceDirectory * 8;
        layout.resourceRva = little32(file, entry);
        layout.resourceSize = little32(file, entry + 4);
    }
    return PeResult::Ok;
}

// The file bytes of length bytes at rva, when they are stored in a section.
const uint8_t* atRva(const uint8_t* file, const Layout& layout, uint32_t rva, size_t length) {
    for (const Section& section : layout.sections) {
        if (rva < section.virtualAddress)
            continue;
        size_t into = rva - section.virtualAddress;
        if (fits(section.rawSize, into, length))
            return file + section.rawPointer + into;
    }
    return nullptr;
}

// Reads the resource tree: a resource directory, then per entry a name and
// either a subdirectory or, on the third level, a data entry.
struct TreeReader {
    const uint8_t* file;
    size_t fileSize;
    const Layout& layout;
    ByteReader tree; // the resource directory's bytes
    size_t totalBytes = 0;
    size_t entriesVisited = 0;
    std::vector<PeResource>& out;

    bool readName(uint32_t field, PeName& name) const {
        if (!(field & highBit)) {
            if (field > 0xFFFF)
                return false;
            name.number = static_cast<uint16_t>(field);
            name.text.clear();
            return true;
        }
        size_t offset = field & ~highBit;
        if (!fits(tree, offset, 2))
            return false;
        size_t length = little16(tree, offset);
        if (length == 0 || !fits(tree, offset + 2, length * 2))
            return false;
        name.number = 0;
        name.text.resize(length);
        for (size_t i = 0; i < length; ++i)
            name.text[i] = static_cast<char16_t>(little16(tree, offset + 2 + 2 * i));
        return true;
    }

    bool readDirectory(size_t offset, int level, PeResource& current) {
        if (!fits(tree, offset, directoryHeaderSize))
            return false;
        size_t count =
            static_cast<size_t>(little16(tree, offset + 12)) + little16(tree, offset + 14);
        if (!fits(tree, offset + directoryHeaderSize, count * directoryEntrySize))
            return false;
        for (size_t i = 0; i < count; ++i) {
            // Directories shared between entries could make the walk
            // itself endless in all but name, even with few resources.
            if (++entriesVisited > maxVisitedEntries)
                return false;
            const size_t entry = offset + directoryHeaderSize + i * directoryEntrySize;
            uint32_t nameField = little32(tree, entry);
            uint32_t target = little32(tree, entry + 4);
            const bool isDirectory = (target & highBit) != 0;
            if (isDirectory != (level < 2))
                return false;
            if (level == 0) {
                if (!readName(nameField, current.type))
                    return false;
            } else if (level == 1) {
                if (!readName(nameField, current.name))
                    return false;
            } else {
                if (nameField > 0xFFFF)
                    return false;
                current.language = static_cast<uint16_t>(nameField);
            }
            if (isDirectory) {
                // Subdirectories lie after their parent, so no chain of
                // them can come back round to a directory already open.
                size_t child = target & ~highBit;
                if (child <= offset || !readDirectory(child, level + 1, current))
                    return false;
                continue;
            }
            if (!fits(tree, target, dataEntrySize) || out.size() >= maxResources)
                return false;
            uint32_t rva = little32(tree, target);
            uint32_t length = little32(tree, target + 4);
            current.codePage = little32(tree, target + 8);
            if (length > fileSize - totalBytes)
                return false;
            const uint8_t* bytes = atRva(file, layout, rva, length);
            if (!bytes)
                return false;
            totalBytes += length;
            current.bytes.assign(bytes, bytes + length);
            out.push_back(current);
        }
        return true;
    }
};

PeResult readResources(const uint8_t* file, size_t size, const Layout& layout,
                       std::vector<PeResource>& resources) {
    resources.clear();
    if (layout.resourceRva == 0 && layout.resourceSize == 0)
        return PeResult::Ok;
    // The tree's offsets count from its start, to the end of its section.
    for (const Section& section : layout.sections) {
        if (layout.resourceRva < section.virtualAddress)
            continue;
        size_t into = layout.resourceRva - section.virtualAddress;
        if (into >= section.rawSize)
            continue;
        TreeReader reader{
            file,     size,
            layout,   ByteReader{file + section.rawPointer + into, section.rawSize - into},
            0,        0,
            resources};
        PeResource current;
        if (!reader.readDirectory(0, 0, current)) {
            resources.clear();
            return PeResult::DamagedResources;
        }
        return PeResult::Ok;
    }
    return PeResult::DamagedResources;
}

// The optional header's checksum: the file summed as 16-bit words with the
// carries folded back in, plus the file's length. The checksum field must
// hold zero. Words of zeros add nothing, whatever the sum: a fold never
// brings a sum to zero, nor leaves 0xFFFF.
uint32_t fileChecksum(const std::vector<FilePiece>& pieces) {
    uint64_t sum = 0;
    uint64_t at = 0;
    const auto add = [&sum](uint32_t word) {
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    };
    uint32_t lowByte = 0; // the first byte of a word cut between two pieces
    for (const FilePiece& piece : pieces) {
        size_t i = 0;
        if (piece.data) {
            if (at % 2 == 1 && piece.size > 0) {
                add(lowByte | static_cast<uint32_t>(piece.data[0]) << 8);
                i = 1;
            }
            for (; i + 1 < piece.size; i += 2)
                add(piece.data[i] | static_cast<uint32_t>(piece.data[i + 1]) << 8);
            if (i < piece.size)
                lowByte = piece.data[i];
        } else if (at % 2 == 1 && piece.size > 0) {
            add(lowByte);
        }
        at += piece.size;
        if (at % 2 == 1 && !piece.data)
            lowByte = 0;
    }
    if (at % 2 == 1)
        add(lowByte);
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + at);
}

} // namespace

PeResult readPeResources(const uint8_t* file, size_t size, std::vector<PeResource>& resources) {
    resources.clear();
    Layout layout;
    PeResult result = readLayout(ByteReader{file, size}, layout);
    if (result != PeResult::Ok)
        return result;
    return readResources(file, size, layout, resources);
}

PeResult layOutPeResources(const uint8_t* file, size_t size, std::vector<PeResource>& resources,
                           PeOutput& output) {
    output = PeOutput();
    Layout layout;
    PeResult result = readLayout(ByteReader{file, size}, layout);
    if (result != PeResult::Ok)
        return result;
    if (layout.directoryCount <= resourceDirectory)
        return PeResult::DamagedHeaders;
    if (layout.directoryCount > certificateDirectory &&
        little32(ByteReader{file, size}, layout.directories + certificateDirectory * 8 + 4) != 0)
        return PeResult::Signed;
    // The old tree must read, so that a damaged one is not silently dropped.
    std::vector<PeResource> old;
    result = readResources(file, size, layout, old);
    if (result != PeResult::Ok)
        return result;
    if (layout.sections.empty())
        return PeResult::DamagedHeaders;

    // The last section in memory and in the file.
    size_t last = 0;
    uint64_t imageEnd = 0;
    uint64_t rawEnd = layout.sizeOfHeaders;
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& section = layout.sections[i];
        uint64_t end = static_cast<uint64_t>(section.virtualAddress) +
                       std::max(section.virtualSize, section.rawSize);
        if (end >= imageEnd) {
            imageEnd = end;
            last = i;
        }
        if (section.rawSize != 0)
            rawEnd = std::max<uint64_t>(rawEnd, uint64_t{section.rawPointer} + section.rawSize);
    }
    if (rawEnd > size)
        return PeResult::DamagedHeaders;
    const Section& lastSection = layout.sections[last];
    // The old resource section is rewritten in place only when it is last
    // in memory and in the file, and no other section's data runs into it:
    // the file is cut at its start.
    uint64_t othersEnd = layout.sizeOfHeaders;
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& section = layout.sections[i];
        if (i != last && section.rawSize != 0)
            othersEnd =
                std::max<uint64_t>(othersEnd, uint64_t{section.rawPointer} + section.rawSize);
    }
    const bool replaceLast = layout.resourceRva != 0 &&
                             layout.resourceRva == lastSection.virtualAddress &&
                             (lastSection.rawSize == 0 ||
                              (uint64_t{lastSection.rawPointer} + lastSection.rawSize == rawEnd &&
                               othersEnd <= lastSection.rawPointer));

    Section target;
    if (replaceLast) {
        target = lastSection;
        if (target.rawSize == 0)
            target.rawPointer = static_cast<uint32_t>(alignUp(rawEnd, layout.fileAlignment));
    } else {
        // A new section header goes after the table, in zeros that the
        // headers' size already covers and that no section's data uses.
        target.headerOffset = layout.sectionTable + layout.sections.size() * sectionHeaderSize;
        uint64_t firstData = layout.sizeOfHeaders;
        for (const Section& section : layout.sections) {
            if (section.rawSize != 0)
                firstData = std::min<uint64_t>(firstData, section.rawPointer);
        }
        if (target.headerOffset + sectionHeaderSize > firstData || layout.sections.size() >= 0xFFFF)
            return PeResult::NoRoomForSection;
        for (size_t i = 0; i < sectionHeaderSize; ++i) {
            if (file[target.headerOffset + i] != 0)
                return PeResult::NoRoomForSection;
        }
        uint64_t address = alignUp(imageEnd, layout.sectionAlignment);
        uint64_t pointer = alignUp(rawEnd, layout.fileAlignment);
        if (address > 0xFFFFFFFFu || pointer > 0xFFFFFFFFu)
            return PeResult::TooLarge;
        target.virtualAddress = static_cast<uint32_t>(address);
        target.rawPointer = static_cast<uint32_t>(pointer);
        target.characteristics = sectionInitializedData | sectionRead;
        for (const Section& section : layout.sections) {
            if (section.virtualAddress == layout.resourceRva && layout.resourceRva != 0)
                target.characteristics = section.characteristics;
        }
    }

    uint64_t sectionSize = 0;
    result = buildTree(resources, target.virtualAddress, output.tree, sectionSize);
    if (result != PeResult::Ok)
        return result;
    uint64_t rawSize = alignUp(sectionSize, layout.fileAlignment);
    uint64_t newImageEnd =
        alignUp(uint64_t{target.virtualAddress} + std::max<uint64_t>(sectionSize, 1),
                layout.sectionAlignment);
    if (uint64_t{target.rawPointer} + rawSize > 0xFFFFFFFFu || newImageEnd > 0xFFFFFFFFu)
        return PeResult::TooLarge;

    // The file up to the new section, the section, then whatever followed
    // the old last section's data. The headers are all in the head.
    const size_t keep = replaceLast && lastSection.rawSize != 0 ? lastSection.rawPointer
                                                                : static_cast<size_t>(rawEnd);
    // Headers overlapping the section they describe cannot be rewritten.
    const size_t headersEnd =
        layout.sectionTable + (layout.sections.size() + (replaceLast ? 0 : 1)) * sectionHeaderSize;
    if (keep < headersEnd)
        return PeResult::DamagedHeaders;
    std::vector<uint8_t>& head = output.head;
    head.assign(file, file + keep);
    std::vector<FilePiece>& pieces = output.pieces;
    pieces.push_back(FilePiece{head.data(), head.size()});
    if (target.rawPointer > keep)
        pieces.push_back(FilePiece{nullptr, target.rawPointer - keep});
    sectionPieces(output.tree, resources, pieces);
    padTo(pieces, sectionSize, layout.fileAlignment);
    if (size > rawEnd)
        pieces.push_back(FilePiece{file + rawEnd, static_cast<size_t>(size - rawEnd)});

    uint8_t* header = head.data() + target.headerOffset;
    if (!replaceLast) {
        std::memcpy(header, ".rsrc\0\0\0", 8);
        // Tools that find the resources by the section's name rather than
        // by the data directory must not find the old ones.
        for (const Section& section : layout.sections) {
            uint8_t* name = head.data() + section.headerOffset;
            if (std::memcmp(name, ".rsrc\0\0\0", 8) == 0)
                std::memcpy(name, ".oldrsrc", 8);
        }
    }
    put32(header + secVirtualSize, static_cast<uint32_t>(sectionSize));
    put32(header + secVirtualAddress, target.virtualAddress);
    put32(header + secRawSize, static_cast<uint32_t>(rawSize));
    put32(header + secRawPointer, target.rawPointer);
    put32(header + secCharacteristics, target.characteristics);
    if (!replaceLast)
        put16(head.data() + layout.peOffset + 4 + coffSectionCount,
              static_cast<uint32_t>(layout.sections.size() + 1));

    uint8_t* opt = head.data() + layout.optionalOffset;
    uint8_t* directory = head.data() + layout.directories + resourceDirectory * 8;
    put32(directory, target.virtualAddress);
    put32(directory + 4, static_cast<uint32_t>(sectionSize));
    uint64_t initialized = 0;
    uint64_t image = newImageEnd;
    const ByteReader written{head.data(), head.size()};
    for (size_t i = 0; i < layout.sections.size() + (replaceLast ? 0 : 1); ++i) {
        const size_t section = layout.sectionTable + i * sectionHeaderSize;
        if (little32(written, section + secCharacteristics) & sectionInitializedData)
            initialized += little32(written, section + secRawSize);
        uint64_t end = uint64_t{little32(written, section + secVirtualAddress)} +
                       std::max(little32(written, section + secVirtualSize),
                                little32(written, section + secRawSize));
        image = std::max(image, alignUp(end, layout.sectionAlignment));
    }
    if (image > 0xFFFFFFFFu) {
        output = PeOutput();
        return PeResult::TooLarge;
    }
    put32(opt + optInitializedData,
          static_cast<uint32_t>(std::min<uint64_t>(initialized, 0xFFFFFFFFu)));
    put32(opt + optSizeOfImage, static_cast<uint32_t>(image));
    put32(opt + optCheckSum, 0);
    put32(opt + optCheckSum, fileChecksum(pieces));
    return PeResult::Ok;
}

PeResult writePeResources(const uint8_t* file, size_t size,
                          const std::vector<PeResource>& resources, std::vector<uint8_t>& output) {
    std::vector<PeResource> sorted = resources;
    PeOutput laidOut;
    const PeResult result = layOutPeResources(file, size, sorted, laidOut);
    output = joinPieces(laidOut.pieces);
    return result;
}

void mergePeResources(std::vector<PeResource>& resources, std::vector<PeResource> added) {
    for (const PeResource& resource : added) {
        std::erase_if(resources, [&](const PeResource& old) {
            return sameName(old.type, resource.type) && sameName(old.name, resource.name);
        });
    }
    for (PeResource& resource : added)
        resources.push_back(std::move(resource));
}

PeName peTypeOf(const std::string& typeText) {
    PeName type;
    if (typeText.size() > 1 && typeText.size() <= 6 && typeText[0] == '#' &&
        std::all_of(typeText.begin() + 1, typeText.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        unsigned long number = std::strtoul(typeText.c_str() + 1, nullptr, 10);
        if (number <= 0xFFFF) {
            type.number = static_cast<uint16_t>(number);
            return type;
        }
    }
    for (char c : typeText)
        type.text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return type;
}

std::string peTypeText(const PeName& type) {
    if (type.text.empty())
        return "#" + std::to_string(type.number);
    std::string text;
    for (char16_t c : type.text) {
        if (c < 0x21 || c > 0x7E || c == '#')
            return {};
        text.push_back(static_cast<char>(c));
    }
    return text.size() <= 32 ? text : std::string();
}

LinkBlockSearch findPeLinkBlock(const uint8_t* file, size_t size, size_t& offset) {
    // findLinkBlock sends Windows programs here; past their "MZ" it is the
    // same marker search as for any player (bytes that begin "MZMZ" too).
    if (size < 2)
        return LinkBlockSearch::Missing;
    LinkBlockSearch result = findLinkBlockMarker(file + 2, size - 2, offset);
    if (result == LinkBlockSearch::Found)
        offset += 2;
    return result;
}
