// The resource tree of Windows executables, shared by the reader of
// pe_resources.cpp and the writer of pe_resource_tree.cpp: the sizes of its
// parts, the little-endian stores, and the section a rebuilt file carries.
// Not for use outside authoring/pe_resource*.cpp.
#pragma once

#include "authoring/pe_resources.h"
#include "platform/system.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace peTree {

constexpr size_t directoryHeaderSize = 16;
constexpr size_t directoryEntrySize = 8;
constexpr size_t dataEntrySize = 16;
// Set in a directory entry's name field for a name string, in its target
// for a subdirectory.
constexpr uint32_t highBit = 0x80000000u;

inline void put16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void put32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint64_t alignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The same type or name: the same text, or no text and the same number.
bool sameName(const PeName& a, const PeName& b);

// The resource section for a section at rva, resources sorted into the
// tree's order: tree receives every directory table, then the data
// entries and the name strings; each resource's bytes follow, aligned to 8
// (sectionPieces), up to sectionSize.
PeResult buildTree(std::vector<PeResource>& resources, uint32_t rva, std::vector<uint8_t>& tree,
                   uint64_t& sectionSize);

// Zeros up to the next multiple of alignment of at.
void padTo(std::vector<FilePiece>& pieces, uint64_t at, uint64_t alignment);

// The section's pieces: the tree, then each resource's bytes where its
// data entry says.
void sectionPieces(const std::vector<uint8_t>& tree, const std::vector<PeResource>& resources,
                   std::vector<FilePiece>& pieces);

} // namespace peTree
