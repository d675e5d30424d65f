// The resources of a Windows executable (PE32 and PE32+): read from a
// program file, and a copy of that file written with a rebuilt resource
// section. The packer stores a quiz this way into Windows players, whose
// quiz lives among the executable's own resources.
#pragma once

#include "authoring/package_writer.h"
#include "platform/system.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A resource type or name: a number, or a name when text is not empty.
struct PeName {
    uint16_t number = 0;
    std::u16string text;
};

struct PeResource {
    PeName type;
    PeName name;
    uint16_t language = 0x409;
    uint32_t codePage = 0;
    std::vector<uint8_t> bytes;
};

enum class PeResult : int {
    Ok = 0,
    NotExecutable = -1,     // no "MZ" and "PE" signatures, or an unknown optional header
    DamagedHeaders = -2,    // headers or section table cut short or out of range
    DamagedResources = -3,  // a resource directory, name or data out of its bounds
    NoRoomForSection = -4,  // no free room in the headers for another section header
    TooLarge = -5,          // the rebuilt file would pass the format's 32-bit limits
    Signed = -6,            // carries a certificate, which a rebuilt file would break
    DuplicateResource = -7, // the same type, name and language twice among those to write
};

// What a result means, for messages.
inline const char* peResultText(PeResult result) {
    switch (result) {
    case PeResult::Ok: return "resources read";
    case PeResult::NotExecutable: return "not a Windows executable";
    case PeResult::DamagedHeaders: return "damaged executable: headers or sections out of range";
    case PeResult::DamagedResources: return "damaged executable: resources out of range";
    case PeResult::NoRoomForSection:
        return "no room in the executable's headers for another section";
    case PeResult::TooLarge: return "the resources make the executable too large";
    case PeResult::Signed: return "a signed executable: its signature would no longer hold";
    case PeResult::DuplicateResource: return "the same resource type, name and language twice";
    }
    return "executable cannot be read";
}

// Every resource of the size bytes of file, in directory order. A damaged
// file is refused as a whole (resources left empty).
PeResult readPeResources(const uint8_t* file, size_t size, std::vector<PeResource>& resources);

// Output is a copy of file carrying exactly resources, in a resource section
// that is the file's last: the old one rewritten in place when it is last,
// otherwise a new section (the old one's bytes stay, unreferenced).
PeResult writePeResources(const uint8_t* file, size_t size,
                          const std::vector<PeResource>& resources, std::vector<uint8_t>& output);

// A rebuilt executable as the pieces to write, in order: the file up to
// its new resource section (headers updated) and the section's tree are
// held here; the resources' bytes and the rest of the file are borrowed,
// and must stay where they are until the pieces are written.
struct PeOutput {
    std::vector<uint8_t> head;
    std::vector<uint8_t> tree;
    std::vector<FilePiece> pieces;
};

// writePeResources for executables too large to copy whole: resources are
// sorted into the tree's order, and output borrows their bytes.
PeResult layOutPeResources(const uint8_t* file, size_t size, std::vector<PeResource>& resources,
                           PeOutput& output);

// Adds added to resources, each replacing the resources of the same type
// and name in any language.
void mergePeResources(std::vector<PeResource>& resources, std::vector<PeResource> added);

// The resource types of the player's resource table ("PATCH", "#10") as
// stored in an executable, and back; typeText is empty for a name that the
// table cannot hold.
PeName peTypeOf(const std::string& typeText);
std::string peTypeText(const PeName& type);

// The link block of a Windows player: the marker search of findLinkBlock
// over the executable's bytes after its "MZ".
LinkBlockSearch findPeLinkBlock(const uint8_t* file, size_t size, size_t& offset);
