// JPEG, GIF and BMP files through stb_image, compiled here with only those
// three loaders: a PNG must never be read by anything but the player's own
// decoder, whose results and messages the quizzes rely on. Files are
// checked first for what the loader itself does not check safely: the
// picture's size, and the size of JPEG Huffman tables.
#include "platform/jpeg_tables.h"

#include "platform/byte_reader.h"
#include "platform/pixels.h"
#include "platform/system.h"

#include <climits>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS maxPictureSide
#include "platform/stb_headers.h"

namespace {

// Four channels asked of the loader: red, green, blue, alpha.
constexpr int rgbaChannels = 4;

// A Huffman table holds at most 256 codes (T.81, B.2.4.2).
constexpr int maxHuffmanCodes = 256;

// The loader stores the code lengths of a Huffman table in room for 256
// codes without counting them first, so a table claiming more would be
// written past its end. The segment whose length field is at `position` is
// read table by table as the loader reads it (T.81, B.2.4.2); false when
// one claims more codes than a table holds. A segment the loader refuses
// for another reason is no danger. Bytes past the end read as 0, as the
// loader reads them.
bool huffmanSegmentFits(const ByteReader& file, size_t position) {
    int remaining = big16(file, position) - 2;
    position += 2;
    while (remaining > 0 && position < file.size) {
        const uint8_t kind = byteAt(file, position);
        if ((kind >> 4) > 1 || (kind & 15) > 3)
            return true;
        int codes = 0;
        for (size_t i = 1; i <= 16; ++i)
            codes += byteAt(file, position + i);
        if (codes > maxHuffmanCodes)
            return false;
        position += 17 + static_cast<size_t>(codes);
        remaining -= 17 + codes;
    }
    return true;
}

} // namespace

// Every Huffman table segment the loader may meet in a JPEG file fits. Up
// to the first scan, segments follow each other by their lengths, so the
// walk meets the tables exactly where the loader does, and the contents of
// other segments (metadata, thumbnails) are passed over whole. From the
// first scan on, markers are found in the coded data by their prefix, so
// every marker-like pair there is checked.
bool jpegTablesFit(const uint8_t* bytes, size_t size) {
    // The loader takes any run of prefixes before the start of image, as
    // before every marker.
    const ByteReader file{bytes, size};
    size_t position = 0;
    while (position < size && byteAt(file, position) == jpegMarker::prefix)
        ++position;
    if (position == 0 || byteAt(file, position) != jpegMarker::startOfImage)
        return true;
    ++position;
    while (position < size) {
        if (byteAt(file, position) != jpegMarker::prefix) {
            ++position; // padding between segments
            continue;
        }
        while (position < size && byteAt(file, position) == jpegMarker::prefix)
            ++position;
        const uint8_t marker = byteAt(file, position++);
        if (marker == jpegMarker::endOfImage)
            return true;
        if ((marker >= jpegMarker::firstRestart && marker <= jpegMarker::lastRestart) ||
            marker == jpegMarker::temporary)
            continue;
        if (marker == jpegMarker::huffmanTables && !huffmanSegmentFits(file, position))
            return false;
        const int length = big16(file, position);
        if (length < 2)
            return true; // refused by the loader
        position += static_cast<size_t>(length);
        if (marker == jpegMarker::startOfScan)
            break;
    }
    for (; position < size; ++position) {
        if (byteAt(file, position) != jpegMarker::prefix)
            continue;
        size_t next = position + 1;
        while (next < size && byteAt(file, next) == jpegMarker::prefix)
            ++next;
        if (byteAt(file, next) == jpegMarker::huffmanTables && !huffmanSegmentFits(file, next + 1))
            return false;
    }
    return true;
}

namespace {

// Pixels the file leaves transparent (GIF transparency, BMP alpha) show the
// white of an empty page rather than whatever colour they happen to hold.
uint8_t overWhite(uint8_t colour, uint8_t alpha) {
    return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace

bool decodePictureFile(const uint8_t* bytes, size_t size, PixelImage& image) {
    image = PixelImage{};
    if (bytes == nullptr || size == 0 || size > INT_MAX)
        return false;
    const int length = static_cast<int>(size);
    if (!jpegTablesFit(bytes, size))
        return false;
    // The header alone says how large the picture is; its pixels are only
    // allocated once that size is known to be reasonable.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
        return false;
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide ||
        int64_t{width} * height > maxPicturePixels)
        return false;
    int loadedWidth = 0, loadedHeight = 0;
    stbi_uc* rgba =
        stbi_load_from_memory(bytes, length, &loadedWidth, &loadedHeight, &channels, rgbaChannels);
    if (rgba == nullptr)
        return false;
    // The size decoded is the one checked: a loader that disagreed with its
    // own header would otherwise overrun the copy below.
    if (loadedWidth != width || loadedHeight != height) {
        stbi_image_free(rgba);
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!makeRoom(image.pixels, count * 4)) {
        stbi_image_free(rgba);
        return false;
    }
    image.width = width;
    image.height = height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = rgba + i * rgbaChannels;
        uint8_t* to = image.pixels.data() + i * 4;
        to[0] = overWhite(from[2], from[3]);
        to[1] = overWhite(from[1], from[3]);
        to[2] = overWhite(from[0], from[3]);
        to[3] = 0;
    }
    stbi_image_free(rgba);
    return true;
}
