// zorbe-tool png-decode: runs a PNG file through the player's own decoder
// and writes the bitmap it makes as a netpbm image, so that the result can
// be set beside any other decoder's.
#include "media/png/png_decoder.h"
#include "platform/memory/memory_ui.h"
#include "tools/tool.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

void printUsage(FILE* out) {
    std::fprintf(out, "usage: zorbe-tool png-decode IN.png OUT\n"
                      "\n"
                      "Decodes IN.png as the player does and writes the bitmap it makes to OUT,\n"
                      "top row first, 8 bits per sample:\n"
                      "  - truecolour with alpha: a binary PAM (P7, TUPLTYPE RGB_ALPHA), the\n"
                      "    alpha sample as stored (the player neither blends nor drops it);\n"
                      "  - every other kind: a binary PPM (P6), grey and indexed pixels taken\n"
                      "    through the bitmap's colour table, alpha of grey images dropped.\n"
                      "16-bit samples keep their high byte. Gamma, transparency and the other\n"
                      "ancillary chunks are ignored, and CRCs are not checked.\n"
                      "\n"
                      "On failure prints 'png-decode failed: CODE' with the decoder's error\n"
                      "code and exits with 1; usage errors exit with 2.\n");
}

// Always returns exitFailed, after printing the numeric code and its meaning to stderr.
int reportFailure(PngError error) {
    // Making the bitmap fails without an error code only on a row whose
    // filter type is unknown.
    const char* meaning =
        error == PngError::None ? "a row has an unknown filter type" : pngErrorText(error);
    std::fprintf(stderr, "png-decode failed: %u (%s)\n", static_cast<uint32_t>(error), meaning);
    return exitFailed;
}

// The bitmap's pixels as RGB or RGBA bytes, top row first.
std::vector<unsigned char> pixelsOf(const ui::BitmapInfo& info, const uint8_t* bits) {
    const int width = info.width;
    // A negative height marks rows stored top row first; a positive one marks them stored bottom
    // row first. The loop below reads each case so the output is always top row first.
    const int height = info.height < 0 ? -info.height : info.height;
    const int bpp = info.bitsPerPixel;
    // Stored rows can be longer than width * bpp / 8, so each row is found by the stride from
    // bitmapRowBytes.
    const size_t stride = static_cast<size_t>(ui::bitmapRowBytes(width, bpp));
    std::vector<unsigned char> pixels;
    // Room for 4 bytes per pixel at 32 bits (RGBA), 3 otherwise (RGB).
    pixels.reserve(static_cast<size_t>(width) * height * (bpp == 32 ? 4 : 3));
    for (int y = 0; y < height; ++y) {
        // For example, with height 3 the first output row comes from stored row 2, and with height
        // -3 it comes from stored row 0.
        const uint8_t* row = bits + stride * (info.height < 0 ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // Direct-colour pixels are stored blue, green, red (then alpha at 32 bits) and are
            // reordered to red, green, blue.
            if (bpp >= 24) {
                const uint8_t* pixel = row + static_cast<size_t>(x) * (bpp / 8);
                pixels.insert(pixels.end(), {pixel[2], pixel[1], pixel[0]});
                if (bpp == 32)
                    pixels.push_back(pixel[3]);
                continue;
            }
            // Indexed pixels pack 8/bpp to a byte, with the leftmost pixel in the high bits. At 4
            // bpp and x = 3: perByte is 2, shift is 0, and the index is the low nibble of row[1].
            // At 8 bpp the index is row[x] itself.
            const int perByte = 8 / bpp;
            const int shift = (perByte - 1 - x % perByte) * bpp;
            const int index = (row[x / perByte] >> shift) & ((1 << bpp) - 1);
            // As the shifts read it, a table entry holds red in bits 16-23, green in bits 8-15 and
            // blue in bits 0-7.
            const uint32_t colour = info.colours[index];
            pixels.insert(pixels.end(), {static_cast<unsigned char>(colour >> 16),
                                         static_cast<unsigned char>(colour >> 8),
                                         static_cast<unsigned char>(colour)});
        }
    }
    return pixels;
}

std::vector<unsigned char> netpbmOf(const ui::BitmapInfo& info, const uint8_t* bits) {
    const int height = info.height < 0 ? -info.height : info.height;
    std::string header;
    if (info.bitsPerPixel == 32) {
        header = "P7\nWIDTH " + std::to_string(info.width) + "\nHEIGHT " + std::to_string(height) +
                 "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    } else {
        // For example, a 5 by 3 image gets the header "P6\n5 3\n255\n", followed by 45 sample
        // bytes.
        header = "P6\n" + std::to_string(info.width) + " " + std::to_string(height) + "\n255\n";
    }
    std::vector<unsigned char> out(header.begin(), header.end());
    const std::vector<unsigned char> pixels = pixelsOf(info, bits);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

} // namespace

int commandPngDecode(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        printUsage(stdout);
        return exitOk;
    }
    if (argc != 2) {
        printUsage(stderr);
        return exitUsage;
    }
    std::vector<unsigned char> file;
    if (!readWholeFile(argv[0], file))
        return exitFailed;

    PngDecoder decoder;
    pngInit(decoder);
    // The error is copied out before pngFree, so that the decoder is not read after it has been
    // released.
    if (!pngLoadBytes(decoder, file.data(), file.size()) || !pngDecode(decoder)) {
        const PngError error = decoder.error;
        pngFree(decoder);
        return reportFailure(error);
    }
    // A null bitmap with PngError::None is the unknown-filter case that reportFailure describes.
    ui::BitmapHandle bitmap = pngMakeBitmap(decoder);
    const PngError error = decoder.error;
    pngFree(decoder);
    if (bitmap == nullptr)
        return reportFailure(error);
    const std::vector<unsigned char> image =
        netpbmOf(memory::bitmapInfoOf(bitmap), memory::bitmapBits(bitmap));
    // The bitmap can be deleted before writing because image already holds its own copy of the
    // pixels.
    ui::deleteBitmap(bitmap);
    return writeWholeFile(argv[1], image) ? exitOk : exitFailed;
}
