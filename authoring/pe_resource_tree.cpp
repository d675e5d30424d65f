// The resource section of a rebuilt executable: the tree of type, name
// and language directories, in the order lookups expect, then the data.
#include "authoring/pe_resource_tree.h"

#include <algorithm>
#include <limits>

namespace peTree {

namespace {

// Names come before numbers, each in ascending order (names by their
// UTF-16 code units), as lookups in the tree expect.
bool nameBefore(const PeName& a, const PeName& b) {
    if (a.text.empty() != b.text.empty())
        return !a.text.empty();
    if (!a.text.empty())
        return a.text < b.text;
    return a.number < b.number;
}

// Same type, then same name, then language: the order of the tree's three
// levels.
void sortForTree(std::vector<PeResource>& resources) {
    std::stable_sort(resources.begin(), resources.end(),
                     [](const PeResource& a, const PeResource& b) {
                         if (!sameName(a.type, b.type))
                             return nameBefore(a.type, b.type);
                         if (!sameName(a.name, b.name))
                             return nameBefore(a.name, b.name);
                         return a.language < b.language;
                     });
}

// Once sorted, a resource given twice stands next to its twin.
bool hasDuplicate(const std::vector<PeResource>& resources) {
    for (size_t i = 1; i < resources.size(); ++i) {
        const PeResource& a = resources[i - 1];
        const PeResource& b = resources[i];
        if (sameName(a.type, b.type) && sameName(a.name, b.name) && a.language == b.language)
            return true;
    }
    return false;
}

// Group boundaries of sorted resources: [typeStarts[t], typeStarts[t+1])
// share a type; the same for names inside a type. Both lists end with the
// resource count.
struct TreeGroups {
    std::vector<size_t> typeStarts;
    std::vector<size_t> nameStarts;
    size_t types() const { return typeStarts.size() - 1; }
    size_t names() const { return nameStarts.size() - 1; }
};

TreeGroups groupByTypeAndName(const std::vector<PeResource>& resources) {
    TreeGroups groups;
    for (size_t i = 0; i < resources.size(); ++i) {
        if (i == 0 || !sameName(resources[i].type, resources[i - 1].type)) {
            groups.typeStarts.push_back(i);
            groups.nameStarts.push_back(i);
        } else if (!sameName(resources[i].name, resources[i - 1].name)) {
            groups.nameStarts.push_back(i);
        }
    }
    groups.typeStarts.push_back(resources.size());
    groups.nameStarts.push_back(resources.size());
    return groups;
}

// Where each part of the tree begins, and its whole size. In 64 bits, so
// that nothing is allocated for a tree the format cannot address.
struct TreeSizes {
    uint64_t dataEntriesAt = 0;
    uint64_t stringsAt = 0;
    uint64_t dataAt = 0;
    uint64_t total = 0;
};

TreeSizes measureTree(const std::vector<PeResource>& resources, const TreeGroups& groups) {
    const size_t types = groups.types();
    const size_t names = groups.names();
    TreeSizes sizes;
    sizes.dataEntriesAt = directoryHeaderSize * (1 + types + names) +
                          directoryEntrySize * (types + names + resources.size());
    sizes.stringsAt = sizes.dataEntriesAt + dataEntrySize * resources.size();
    uint64_t stringsSize = 0;
    for (size_t t = 0; t < types; ++t)
        stringsSize += 2 + 2 * resources[groups.typeStarts[t]].type.text.size();
    for (size_t n = 0; n < names; ++n)
        stringsSize += 2 + 2 * resources[groups.nameStarts[n]].name.text.size();
    sizes.dataAt = alignUp(sizes.stringsAt + stringsSize, 8);
    sizes.total = sizes.dataAt;
    for (const PeResource& resource : resources)
        sizes.total = alignUp(sizes.total + resource.bytes.size(), 8);
    return sizes;
}

// The next free place of each part while the tree is written; the tree is
// allocated whole beforehand.
struct TreeWriter {
    std::vector<uint8_t>& tree;
    uint32_t rva;
    size_t dataEntriesAt;
    size_t nextDirectory;
    size_t nextString;
    uint64_t nextData; // where the next resource's bytes go in the section
};

// A directory's header, its entries left for the caller to fill; returns
// where the directory begins.
size_t writeDirectoryHeader(TreeWriter& w, size_t named, size_t numbered) {
    size_t at = w.nextDirectory;
    put16(&w.tree[at + 12], static_cast<uint32_t>(named));
    put16(&w.tree[at + 14], static_cast<uint32_t>(numbered));
    w.nextDirectory += directoryHeaderSize + directoryEntrySize * (named + numbered);
    return at;
}

// The name field of a directory entry: the number itself, or the offset of
// the name's string, written here, with the high bit set.
uint32_t writeNameField(TreeWriter& w, const PeName& name) {
    if (name.text.empty())
        return name.number;
    size_t at = w.nextString;
    put16(&w.tree[at], static_cast<uint32_t>(name.text.size()));
    for (size_t i = 0; i < name.text.size(); ++i)
        put16(&w.tree[at + 2 + 2 * i], name.text[i]);
    w.nextString += 2 + 2 * name.text.size();
    return static_cast<uint32_t>(at) | highBit;
}

// Where entry k of the directory at directory lies.
size_t entryOf(size_t directory, size_t k) {
    return directory + directoryHeaderSize + k * directoryEntrySize;
}

// Places a subdirectory and points its parent's entry at parentEntry to it,
// the entry's name string written in between, so that strings follow the
// order in which directories are placed. Returns the subdirectory.
size_t openDirectory(TreeWriter& w, size_t parentEntry, const PeName& name, size_t named,
                     size_t numbered) {
    size_t directory = writeDirectoryHeader(w, named, numbered);
    put32(&w.tree[parentEntry], writeNameField(w, name));
    put32(&w.tree[parentEntry + 4], static_cast<uint32_t>(directory) | highBit);
    return directory;
}

// The data entry of resource number index, whose bytes (laid out after the
// tree by sectionPieces) are aligned to 8.
void writeResourceData(TreeWriter& w, const PeResource& resource, size_t index) {
    size_t entryAt = w.dataEntriesAt + index * dataEntrySize;
    put32(&w.tree[entryAt], w.rva + static_cast<uint32_t>(w.nextData));
    put32(&w.tree[entryAt + 4], static_cast<uint32_t>(resource.bytes.size()));
    put32(&w.tree[entryAt + 8], resource.codePage);
    w.nextData = static_cast<uint64_t>(alignUp(w.nextData + resource.bytes.size(), 8));
}

// The entries of one name's language directory: count resources from
// first, each pointing to its data entry.
void writeLanguageEntries(TreeWriter& w, const std::vector<PeResource>& resources, size_t first,
                          size_t count, size_t directory) {
    for (size_t l = 0; l < count; ++l) {
        const size_t index = first + l;
        uint8_t* entry = &w.tree[entryOf(directory, l)];
        put32(entry, resources[index].language);
        put32(entry + 4, static_cast<uint32_t>(w.dataEntriesAt + index * dataEntrySize));
        writeResourceData(w, resources[index], index);
    }
}

// Named entries come first in a directory and are counted apart.
size_t countNamed(const std::vector<PeResource>& resources, const std::vector<size_t>& starts,
                  size_t first, size_t last, PeName PeResource::*level) {
    size_t named = 0;
    for (size_t k = first; k < last; ++k)
        named += (resources[starts[k]].*level).text.empty() ? 0 : 1;
    return named;
}

// One type, name groups [firstName, lastName): its directory under the
// root's entry rootEntry, and a language directory under each name.
void writeType(TreeWriter& w, const std::vector<PeResource>& resources, const TreeGroups& groups,
               size_t firstName, size_t lastName, size_t rootEntry) {
    const size_t named =
        countNamed(resources, groups.nameStarts, firstName, lastName, &PeResource::name);
    size_t directory = openDirectory(w, rootEntry, resources[groups.nameStarts[firstName]].type,
                                     named, lastName - firstName - named);
    for (size_t n = firstName; n < lastName; ++n) {
        const size_t first = groups.nameStarts[n];
        const size_t count = groups.nameStarts[n + 1] - first;
        size_t languages =
            openDirectory(w, entryOf(directory, n - firstName), resources[first].name, 0, count);
        writeLanguageEntries(w, resources, first, count, languages);
    }
}

// The root, then each type's directories in turn.
void writeTree(TreeWriter& w, const std::vector<PeResource>& resources, const TreeGroups& groups) {
    const size_t types = groups.types();
    const size_t namedTypes = countNamed(resources, groups.typeStarts, 0, types, &PeResource::type);
    size_t root = writeDirectoryHeader(w, namedTypes, types - namedTypes);
    size_t firstName = 0;
    for (size_t t = 0; t < types; ++t) {
        size_t lastName = firstName;
        while (lastName < groups.names() && groups.nameStarts[lastName] < groups.typeStarts[t + 1])
            ++lastName;
        writeType(w, resources, groups, firstName, lastName, entryOf(root, t));
        firstName = lastName;
    }
}

} // namespace

bool sameName(const PeName& a, const PeName& b) {
    return a.text == b.text && (!a.text.empty() || a.number == b.number);
}

PeResult buildTree(std::vector<PeResource>& resources, uint32_t rva, std::vector<uint8_t>& tree,
                   uint64_t& sectionSize) {
    sortForTree(resources);
    if (hasDuplicate(resources))
        return PeResult::DuplicateResource;
    const TreeGroups groups = groupByTypeAndName(resources);
    const TreeSizes sizes = measureTree(resources, groups);
    if (sizes.total + rva > std::numeric_limits<uint32_t>::max() / 2)
        return PeResult::TooLarge;
    tree.assign(static_cast<size_t>(sizes.dataAt), 0);
    TreeWriter writer{tree,
                      rva,
                      static_cast<size_t>(sizes.dataEntriesAt),
                      0,
                      static_cast<size_t>(sizes.stringsAt),
                      sizes.dataAt};
    writeTree(writer, resources, groups);
    sectionSize = sizes.total;
    return PeResult::Ok;
}

void padTo(std::vector<FilePiece>& pieces, uint64_t at, uint64_t alignment) {
    const uint64_t end = alignUp(at, alignment);
    if (end > at)
        pieces.push_back(FilePiece{nullptr, static_cast<size_t>(end - at)});
}

void sectionPieces(const std::vector<uint8_t>& tree, const std::vector<PeResource>& resources,
                   std::vector<FilePiece>& pieces) {
    pieces.push_back(FilePiece{tree.data(), tree.size()});
    uint64_t at = tree.size();
    for (const PeResource& resource : resources) {
        if (!resource.bytes.empty())
            pieces.push_back(FilePiece{resource.bytes.data(), resource.bytes.size()});
        at += resource.bytes.size();
        padTo(pieces, at, 8);
        at = alignUp(at, 8);
    }
}

} // namespace peTree
