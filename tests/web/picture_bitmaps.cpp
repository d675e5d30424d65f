// Writes the pictures a packed Linux player shows at start-up, as the
// in-memory backend holds them after the desktop's decoding: for each
// picture window, a line "CONTROL WIDTH HEIGHT" on the standard output and
// the file FOLDER/CONTROL.bgrx, its pixels from the top row down, four bytes
// each (blue, green, red, unused), as the desktop's drawing code takes
// them. The web player's test compares its canvases with these, byte for
// byte.
//
// usage: picture_bitmaps PLAYER FOLDER
#include "authoring/package_writer.h"
#include "content/link_block.h"
#include "platform/archive.h"
#include "platform/memory/memory_ui.h"
#include "platform/pixels.h"
#include "platform/resources.h"
#include "shell/startup.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: picture_bitmaps PLAYER FOLDER\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0, offset = 0;
    if (readArchive(file.data(), file.size(), entries, programSize) != ArchiveStatus::Found ||
        findLinkBlock(file.data(), programSize, offset) != LinkBlockSearch::Found) {
        std::fprintf(stderr, "picture_bitmaps: %s: no packed player\n", argv[1]);
        return 1;
    }
    installArchive(entries);
    overrideLinkBlock(file.data() + offset);
    Player player;
    if (!startPlayer(player))
        return 1;
    for (ui::WindowHandle w : memory::childrenOf(player.state->questionPane)) {
        ui::BitmapHandle bitmap = ui::staticBitmap(w);
        PixelImage pixels;
        if (bitmap == nullptr ||
            !bitmapPixels(memory::bitmapInfoOf(bitmap), memory::bitmapBits(bitmap), pixels))
            continue;
        const int id = ui::controlId(w);
        std::ofstream out(std::string(argv[2]) + "/" + std::to_string(id) + ".bgrx",
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(pixels.pixels.data()),
                  static_cast<std::streamsize>(pixels.pixels.size()));
        std::printf("%d %d %d\n", id, pixels.width, pixels.height);
    }
    return 0;
}
