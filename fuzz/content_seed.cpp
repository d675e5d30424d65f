// fuzz_content_seed PLAYER OUT [BLOCK]: writes the content packages of a player
// with a quiz packed in (zorbe-tool pack) as one input of the content
// loader's fuzzer: the 70-byte link block, the quiz record's length in two
// bytes (most significant first), the quiz record, the code list's length
// and bytes the same way, then the accepted answers when there are some.
// BLOCK, when given, receives the marker and link block with the program
// bytes around them, as an input of the link block search.
#include "authoring/package_writer.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t maxRecordSize = 0xFFFF;

const ArchiveEntry* findEntry(const std::vector<ArchiveEntry>& entries, int id) {
    for (const ArchiveEntry& entry : entries) {
        if (entry.type == packageResourceType && entry.id == id)
            return &entry;
    }
    return nullptr;
}

bool writeBytes(const char* path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (out.flush())
        return true;
    std::fprintf(stderr, "fuzz_content_seed: cannot write %s\n", path);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: fuzz_content_seed PLAYER OUT [BLOCK]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> player((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    if (readArchive(player.data(), player.size(), entries, programSize) != ArchiveStatus::Found) {
        std::fprintf(stderr, "fuzz_content_seed: %s: no resource archive\n", argv[1]);
        return 1;
    }
    size_t linkOffset = 0;
    if (findLinkBlock(player.data(), programSize, linkOffset) != LinkBlockSearch::Found) {
        std::fprintf(stderr, "fuzz_content_seed: %s: no link block\n", argv[1]);
        return 1;
    }
    const ArchiveEntry* record = findEntry(entries, quizRecordId);
    const ArchiveEntry* codes = findEntry(entries, codeListId);
    const ArchiveEntry* alternatives = findEntry(entries, alternativesId);
    if (!record || !codes || record->bytes.size() > maxRecordSize ||
        codes->bytes.size() > maxRecordSize) {
        std::fprintf(stderr, "fuzz_content_seed: %s: no quiz record and code list that fit\n",
                     argv[1]);
        return 1;
    }
    std::vector<uint8_t> seed(player.begin() + static_cast<long>(linkOffset),
                              player.begin() + static_cast<long>(linkOffset + linkBlockSize));
    for (const ArchiveEntry* package : {record, codes}) {
        seed.push_back(static_cast<uint8_t>(package->bytes.size() >> 8));
        seed.push_back(static_cast<uint8_t>(package->bytes.size() & 0xFF));
        seed.insert(seed.end(), package->bytes.begin(), package->bytes.end());
    }
    if (alternatives)
        seed.insert(seed.end(), alternatives->bytes.begin(), alternatives->bytes.end());
    if (!writeBytes(argv[2], seed.data(), seed.size()))
        return 1;
    if (argc == 4) {
        constexpr size_t around = 64;
        const size_t from = linkOffset - linkBlockMarkerSize;
        const size_t start = from > around ? from - around : 0;
        const size_t end = std::min(programSize, linkOffset + linkBlockSize + around);
        if (!writeBytes(argv[3], player.data() + start, end - start))
            return 1;
    }
    return 0;
}
