// Picture preparation for packing: the readers of PNG, GIF and BMP files
// (stb_image, and a reader of run-length-encoded BMP files, which stb_image
// does not take), the camera's orientation, the background colour under
// transparent pixels, resampling and the encoders' choice.
#include "authoring/picture_prep.h"

#include "authoring/picture_prep_internal.h"
#include "media/picture.h"
#include "platform/byte_reader.h"
#include "platform/file_signatures.h"
#include "platform/jpeg_tables.h"
#include "platform/system.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// This copy of stb_image is the tool's, with limits of its own and every
// format packing reads; the player's copy (platform/picture_decode.cpp)
// reads no PNG and keeps the player's limits. Both are static, so they
// never meet.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS maxPreparedSide
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "platform/stb_headers.h"

namespace {

// --- JPEG files: the orientation the camera recorded, and whether the
// file reaches its end.

constexpr uint16_t tiffMagic = 42;
constexpr uint16_t orientationTag = 0x0112;
constexpr uint16_t tiffShort = 3;
constexpr size_t tiffEntrySize = 12;

// Orientations 5 to 8 store the picture turned a quarter: its upright
// width is its stored height.
constexpr int firstTransposedOrientation = 5;

struct JpegFacts {
    int orientation = 1;     // 1 to 8; 1 when the file records none
    bool reachesEnd = false; // an end-of-image marker follows the first scan
};

// The orientation entry of the first directory of a TIFF structure, in
// either byte order; 1 for anything missing, cut or out of range.
int tiffOrientation(const ByteReader& tiff) {
    ByteOrder order = ByteOrder::Little;
    if (byteAt(tiff, 0) == 'I' && byteAt(tiff, 1) == 'I')
        order = ByteOrder::Little;
    else if (byteAt(tiff, 0) == 'M' && byteAt(tiff, 1) == 'M')
        order = ByteOrder::Big;
    else
        return 1;
    if (!fits(tiff, 0, 8) || numberAt(tiff, 2, 2, order) != tiffMagic)
        return 1;
    const uint64_t directory = numberAt(tiff, 4, 4, order);
    if (directory > tiff.size || !fits(tiff, static_cast<size_t>(directory), 2))
        return 1;
    const size_t first = static_cast<size_t>(directory) + 2;
    const size_t count = static_cast<size_t>(numberAt(tiff, first - 2, 2, order));
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = first + i * tiffEntrySize;
        if (!fits(tiff, entry, tiffEntrySize))
            return 1;
        if (numberAt(tiff, entry, 2, order) != orientationTag)
            continue;
        if (numberAt(tiff, entry + 2, 2, order) != tiffShort)
            return 1;
        const uint64_t value = numberAt(tiff, entry + 8, 2, order);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

// Walks the segments up to the first scan by their lengths (metadata and
// thumbnails are passed over whole, so an end marker inside a thumbnail is
// never taken for the picture's), then looks for the end marker, which
// coded data never holds: a file without one was cut short.
JpegFacts jpegFacts(const uint8_t* bytes, size_t size) {
    JpegFacts facts;
    const ByteReader file{bytes, size};
    bool orientationSeen = false;
    size_t position = 2;
    while (position < size) {
        if (byteAt(file, position) != jpegMarker::prefix) {
            ++position;
            continue;
        }
        while (position < size && byteAt(file, position) == jpegMarker::prefix)
            ++position;
        const uint8_t marker = byteAt(file, position++);
        if (marker == jpegMarker::startOfImage || marker == jpegMarker::temporary ||
            (marker >= jpegMarker::firstRestart && marker <= jpegMarker::lastRestart))
            continue;
        if (marker == jpegMarker::endOfImage || !fits(file, position, 2))
            return facts;
        const size_t length = big16(file, position);
        if (length < 2)
            return facts;
        static constexpr uint8_t exifName[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == jpegMarker::exif && !orientationSeen && length >= 2 + sizeof exifName &&
            fits(file, position + 2, sizeof exifName) &&
            std::memcmp(bytes + position + 2, exifName, sizeof exifName) == 0) {
            const size_t start = position + 2 + sizeof exifName;
            const size_t end = std::min(position + length, size);
            facts.orientation = tiffOrientation(ByteReader{bytes + start, end - start});
            orientationSeen = true;
        }
        position += length;
        if (marker == jpegMarker::startOfScan) {
            for (; position + 1 < size; ++position) {
                if (bytes[position] == jpegMarker::prefix &&
                    bytes[position + 1] == jpegMarker::endOfImage) {
                    facts.reachesEnd = true;
                    break;
                }
            }
            return facts;
        }
    }
    return facts;
}

// --- PNG files: chunks whole and their checksums right. The decoder
// checks neither, and a flipped byte in a header or in the compressed data
// would otherwise come out as a picture.

constexpr size_t pngSignatureSize = 8;
constexpr uint32_t pngEndChunk = 0x49454E44; // "IEND"

constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t crc32(const uint8_t* data, size_t size) {
    static constexpr std::array<uint32_t, 256> table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk lies within the file up to the end chunk, and every critical
// chunk (a capital first letter) holds the checksum of its bytes; ancillary
// chunks are left to the decoder, which passes over them.
PrepareResult pngIntact(const uint8_t* bytes, size_t size) {
    const ByteReader file{bytes, size};
    size_t position = pngSignatureSize;
    for (;;) {
        if (!fits(file, position, 12))
            return PrepareResult::Damaged;
        const size_t length = big32(file, position);
        const uint32_t type = big32(file, position + 4);
        if (!fits(file, position + 8, length) || !fits(file, position + 8 + length, 4))
            return PrepareResult::Damaged;
        const bool critical = (type >> 24 & 0x20) == 0;
        if (critical &&
            crc32(bytes + position + 4, length + 4) != big32(file, position + 8 + length))
            return PrepareResult::Damaged;
        if (type == pngEndChunk)
            return PrepareResult::Ok;
        position += 12 + length;
    }
}

// --- GIF files: the blocks up to the first picture's data lie whole
// within the file. The decoder reads bytes past the end as zeros.

constexpr uint8_t gifExtension = 0x21;
constexpr uint8_t gifImage = 0x2C;
constexpr size_t gifScreenEnd = 13; // signature, version, screen descriptor
constexpr size_t gifImageDescriptorSize = 10;
constexpr uint8_t gifColourTableFlag = 0x80;

// Skips the sub-blocks from position up to their zero-length end; false
// when the file ends first.
bool skipGifSubBlocks(const ByteReader& file, size_t& position) {
    for (;;) {
        if (!fits(file, position, 1))
            return false;
        const size_t length = byteAt(file, position);
        position += 1 + length;
        if (length == 0)
            return true;
    }
}

size_t gifColourTableSize(uint8_t flags) {
    return flags & gifColourTableFlag ? 3 * (size_t{2} << (flags & 7)) : 0;
}

PrepareResult gifIntact(const uint8_t* bytes, size_t size) {
    const ByteReader file{bytes, size};
    size_t position = gifScreenEnd + gifColourTableSize(byteAt(file, 10));
    for (;;) {
        if (!fits(file, position, 1))
            return PrepareResult::Damaged;
        const uint8_t block = byteAt(file, position);
        if (block == gifExtension) {
            position += 2;
            if (!skipGifSubBlocks(file, position))
                return PrepareResult::Damaged;
        } else if (block == gifImage) {
            if (!fits(file, position, gifImageDescriptorSize + 1))
                return PrepareResult::Damaged;
            position += gifImageDescriptorSize +
                        gifColourTableSize(byteAt(file, position + gifImageDescriptorSize - 1));
            position += 1; // the code size
            return skipGifSubBlocks(file, position) ? PrepareResult::Ok : PrepareResult::Damaged;
        } else {
            // The trailer before any picture, or a block no GIF holds.
            return PrepareResult::Damaged;
        }
    }
}

// --- BMP files.

constexpr size_t bmpInfoStart = 14;
constexpr size_t bmpCoreHeaderSize = 12;
constexpr size_t bmpInfoHeaderSize = 40;
constexpr uint32_t bmpUncompressed = 0;
constexpr uint32_t bmpRle8 = 1;
constexpr uint32_t bmpRle4 = 2;
constexpr uint32_t bmpBitFields = 3;
constexpr uint32_t bmpAlphaBitFields = 6;

struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0; // negative: rows top-down
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t headerSize = 0;
    uint32_t coloursUsed = 0;
    uint32_t pixelOffset = 0;
};

bool readBmpHeader(const ByteReader& file, BmpHeader& header) {
    header.pixelOffset = little32(file, 10);
    header.headerSize = little32(file, bmpInfoStart);
    if (header.headerSize == bmpCoreHeaderSize) {
        if (!fits(file, bmpInfoStart, bmpCoreHeaderSize))
            return false;
        header.width = little16(file, 18);
        header.height = static_cast<int16_t>(little16(file, 20));
        header.bitsPerPixel = little16(file, 24);
        return true;
    }
    if (header.headerSize < bmpInfoHeaderSize || !fits(file, bmpInfoStart, bmpInfoHeaderSize))
        return false;
    header.width = static_cast<int32_t>(little32(file, 18));
    header.height = static_cast<int32_t>(little32(file, 22));
    header.bitsPerPixel = little16(file, 28);
    header.compression = little32(file, 30);
    header.coloursUsed = little32(file, 46);
    return true;
}

// A pixel's colour from a BMP colour table (blue, green, red, unused);
// black for an index past its end.
void putPaletteColour(const ByteReader& palette, size_t index, uint8_t* to) {
    if (!fits(palette, index * 4, 4)) {
        to[0] = to[1] = to[2] = 0;
    } else {
        to[0] = palette.data[index * 4 + 2];
        to[1] = palette.data[index * 4 + 1];
        to[2] = palette.data[index * 4];
    }
    to[3] = 255;
}

// A run-length-encoded BMP of 8 or 4 bits a pixel. Rows run bottom-up; a
// run of count pixels of one index (two alternating indices at 4 bits), or
// after a zero count: 0 ends a row, 1 ends the picture, 2 moves right and
// up by the next two bytes, and 3 and more give that many indices as they
// are, padded to an even byte count. Pixels the runs skip keep the first
// colour of the table; runs past a row's end are cut there. Codes that end
// before the picture does are a file cut short.
PrepareResult decodeRleBmp(const ByteReader& file, const BmpHeader& header, Raster& image) {
    const bool fourBits = header.compression == bmpRle4;
    if (header.bitsPerPixel != (fourBits ? 4u : 8u) || header.height < 0)
        return PrepareResult::Unsupported;
    if (header.width <= 0 || header.height == 0)
        return PrepareResult::Damaged;
    if (!withinPreparedLimits(header.width, header.height))
        return PrepareResult::TooLarge;
    const size_t tableStart = bmpInfoStart + header.headerSize;
    const size_t tableCount =
        header.coloursUsed ? header.coloursUsed : size_t{1} << header.bitsPerPixel;
    if (tableCount > 256 || !fits(file, tableStart, tableCount * 4) ||
        header.pixelOffset >= file.size)
        return PrepareResult::Damaged;
    const ByteReader palette{file.data + tableStart, tableCount * 4};
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!makeRoom(image.pixels, count * 4))
        return PrepareResult::OutOfMemory;
    image.width = width;
    image.height = height;
    image.channels = 4;
    for (size_t i = 0; i < count; ++i)
        putPaletteColour(palette, 0, image.pixels.data() + i * 4);

    ByteReader codes{file.data + header.pixelOffset, file.size - header.pixelOffset};
    int64_t x = 0;
    int64_t y = 0; // from the bottom row
    auto put = [&](size_t index) {
        if (x < width && y < height) {
            const size_t row = static_cast<size_t>(height - 1 - y);
            putPaletteColour(palette, index,
                             image.pixels.data() +
                                 (row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4);
        }
        ++x;
    };
    while (y < height) {
        uint8_t runLength = 0, value = 0;
        if (!readByte(codes, runLength) || !readByte(codes, value))
            return PrepareResult::Damaged;
        if (runLength > 0) {
            for (int i = 0; i < runLength; ++i)
                put(fourBits ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return PrepareResult::Ok;
        } else if (value == 2) {
            uint8_t right = 0, up = 0;
            if (!readByte(codes, right) || !readByte(codes, up))
                return PrepareResult::Damaged;
            x += right;
            y += up;
        } else {
            const size_t bytes = fourBits ? (value + 1u) / 2 : value;
            const size_t start = codes.position;
            if (!skip(codes, bytes + (bytes & 1)))
                return PrepareResult::Damaged;
            for (int i = 0; i < value; ++i) {
                const uint8_t packed = codes.data[start + (fourBits ? i / 2 : i)];
                put(fourBits ? (i % 2 == 0 ? packed >> 4 : packed & 15) : packed);
            }
        }
    }
    return PrepareResult::Ok;
}

// Uncompressed BMP files hold every row; the decoder reads bytes past the
// end as zeros, which would show a file cut short as a black picture.
PrepareResult decodeBmp(const uint8_t* bytes, size_t size, Raster& image) {
    const ByteReader file{bytes, size};
    BmpHeader header;
    if (!readBmpHeader(file, header))
        return PrepareResult::Damaged;
    if (header.compression == bmpRle8 || header.compression == bmpRle4)
        return decodeRleBmp(file, header, image);
    if (header.compression != bmpUncompressed && header.compression != bmpBitFields &&
        header.compression != bmpAlphaBitFields)
        return PrepareResult::Unsupported;
    const int64_t rows = header.height < 0 ? -header.height : header.height;
    const uint64_t rowBytes =
        (static_cast<uint64_t>(header.width) * header.bitsPerPixel + 31) / 32 * 4;
    if (header.width <= 0 || rows == 0 || header.bitsPerPixel == 0 || header.bitsPerPixel > 32)
        return PrepareResult::Damaged;
    if (!withinPreparedLimits(header.width, rows))
        return PrepareResult::TooLarge;
    if (!fits(size, header.pixelOffset,
              static_cast<size_t>(rowBytes * static_cast<uint64_t>(rows))))
        return PrepareResult::Damaged;
    return decodeWithStb(bytes, size, image);
}

// --- Pixels.

// Lays 4-channel pixels on the background colour (in place, down to 3
// channels); true when any of them was not opaque.
bool flatten(Raster& image, BackgroundColour background) {
    if (image.channels != 4)
        return false;
    const uint8_t under[3] = {background.red, background.green, background.blue};
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    bool composited = false;
    uint8_t* pixels = image.pixels.data();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = pixels + i * 4;
        uint8_t* to = pixels + i * 3;
        const unsigned alpha = from[3];
        composited = composited || alpha != 255;
        for (int c = 0; c < 3; ++c)
            to[c] = static_cast<uint8_t>((from[c] * alpha + under[c] * (255 - alpha) + 127) / 255);
    }
    image.pixels.resize(count * 3);
    image.channels = 3;
    return composited;
}

// A reduction along an axis averages with a Mitchell filter, an
// enlargement interpolates with a Catmull-Rom spline (it goes through the
// source pixels, so a small picture keeps its edges); in sRGB, as stored.
stbir_filter filterFor(int from, int to) {
    return to < from ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CATMULLROM;
}

PrepareResult resample(const Raster& source, int width, int height, Raster& result) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (!makeRoom(result.pixels, bytes))
        return PrepareResult::OutOfMemory;
    result.width = width;
    result.height = height;
    result.channels = 3;
    if (!stbir_resize(source.pixels.data(), source.width, source.height, source.width * 3,
                      result.pixels.data(), width, height, width * 3, STBIR_TYPE_UINT8, 3,
                      STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                      filterFor(source.width, width), filterFor(source.height, height),
                      STBIR_COLORSPACE_SRGB, nullptr))
        return PrepareResult::OutOfMemory;
    return PrepareResult::Ok;
}

// The stored pixel shown at (x, y) of the upright picture, for a stored
// picture of width × height and an orientation as the camera records it
// (where the stored first row and first column belong once upright).
void storedPixelOf(int orientation, int x, int y, int width, int height, int& storedX,
                   int& storedY) {
    switch (orientation) {
    case 2: storedX = width - 1 - x, storedY = y; return;              // mirrored
    case 3: storedX = width - 1 - x, storedY = height - 1 - y; return; // half a turn
    case 4: storedX = x, storedY = height - 1 - y; return;             // mirrored upside down
    case 5: storedX = y, storedY = x; return;                          // transposed
    case 6: storedX = y, storedY = height - 1 - x; return;             // shown a quarter clockwise
    case 7: storedX = width - 1 - y, storedY = height - 1 - x; return; // transverse
    case 8: storedX = width - 1 - y, storedY = x; return; // shown a quarter anticlockwise
    default: storedX = x, storedY = y; return;
    }
}

PrepareResult turnUpright(const Raster& stored, int orientation, Raster& upright) {
    const bool transposed = orientation >= firstTransposedOrientation;
    const int width = transposed ? stored.height : stored.width;
    const int height = transposed ? stored.width : stored.height;
    if (!makeRoom(upright.pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 3))
        return PrepareResult::OutOfMemory;
    upright.width = width;
    upright.height = height;
    upright.channels = 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int storedX = 0, storedY = 0;
            storedPixelOf(orientation, x, y, stored.width, stored.height, storedX, storedY);
            const size_t from = (static_cast<size_t>(storedY) * static_cast<size_t>(stored.width) +
                                 static_cast<size_t>(storedX)) *
                                3;
            const size_t to =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            std::memcpy(upright.pixels.data() + to, stored.pixels.data() + from, 3);
        }
    }
    return PrepareResult::Ok;
}

// --- Encoding.

constexpr int jpegQuality = 90;
constexpr int jpegFallbackQuality = 95;
// Below this, quality 90 has visibly lost detail (fine text, sharp
// edges): the picture is written again at 95.
constexpr double minimumJpegPsnr = 38.0;

// Peak signal-to-noise ratio of two pictures of the same size, in decibels;
// infinite when they are equal.
double psnr(const Raster& a, const Raster& b) {
    double squares = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
        squares += d * d;
    }
    if (squares == 0)
        return INFINITY;
    const double meanSquare = squares / static_cast<double>(a.pixels.size());
    return 10 * std::log10(255.0 * 255.0 / meanSquare);
}

bool encodePreparedJpeg(const Raster& image, std::vector<uint8_t>& file) {
    if (!encodeJpeg(image, jpegQuality, file))
        return false;
    Raster decoded;
    int width = 0, height = 0;
    if (decodeJpeg(file.data(), file.size(), 0, decoded, width, height) != PrepareResult::Ok ||
        decoded.width != image.width || decoded.height != image.height || decoded.channels != 3 ||
        psnr(decoded, image) >= minimumJpegPsnr)
        return true;
    return encodeJpeg(image, jpegFallbackQuality, file);
}

struct WrittenFile {
    std::vector<uint8_t>* bytes;
    bool failed;
};

void appendWritten(void* context, void* data, int size) {
    WrittenFile& file = *static_cast<WrittenFile*>(context);
    if (file.failed || size <= 0)
        return;
    try {
        const uint8_t* from = static_cast<const uint8_t*>(data);
        file.bytes->insert(file.bytes->end(), from, from + size);
    } catch (const std::bad_alloc&) {
        file.failed = true;
    }
}

} // namespace

bool encodeJpegWithStb(const Raster& image, int quality, std::vector<uint8_t>& file) {
    file.clear();
    if (image.channels != 3 || image.width <= 0 || image.height <= 0)
        return false;
    WrittenFile written{&file, false};
    return stbi_write_jpg_to_func(appendWritten, &written, image.width, image.height, 3,
                                  image.pixels.data(), quality) &&
           !written.failed;
}

namespace {

bool encodePng(const Raster& image, std::vector<uint8_t>& bytes) {
    bytes.clear();
    WrittenFile file{&bytes, false};
    return stbi_write_png_to_func(appendWritten, &file, image.width, image.height, 3,
                                  image.pixels.data(), image.width * 3) &&
           !file.failed;
}

// --- Reading.

bool isPicture(FileKind kind) {
    return fileKindFamily(kind) == FileFamily::Picture;
}

// Decodes any picture: JPEG files through the JPEG reader (see decodeJpeg),
// the rest whole after their structure is checked. storedWidth ×
// storedHeight is the file's own size, whatever size was decoded.
PrepareResult decodePicture(const uint8_t* bytes, size_t size, int box, int& orientation,
                            int& storedWidth, int& storedHeight, Raster& image) {
    orientation = 1;
    const FileKind kind = guessFileKind(bytes, size);
    if (!isPicture(kind))
        return PrepareResult::NotAPicture;
    PrepareResult result = PrepareResult::Ok;
    if (kind == FileKind::Jpeg) {
        const JpegFacts facts = jpegFacts(bytes, size);
        if (!facts.reachesEnd)
            return PrepareResult::Damaged;
        orientation = facts.orientation;
        return decodeJpeg(bytes, size, box, image, storedWidth, storedHeight);
    }
    if (kind == FileKind::Png)
        result = pngIntact(bytes, size);
    else if (kind == FileKind::Gif)
        result = gifIntact(bytes, size);
    if (result != PrepareResult::Ok)
        return result;
    result =
        kind == FileKind::Bmp ? decodeBmp(bytes, size, image) : decodeWithStb(bytes, size, image);
    storedWidth = image.width;
    storedHeight = image.height;
    return result;
}

} // namespace

PrepareResult decodeWithStb(const uint8_t* bytes, size_t size, Raster& image) {
    image = Raster{};
    if (size > INT_MAX)
        return PrepareResult::TooLarge;
    if (!jpegTablesFit(bytes, size))
        return PrepareResult::Damaged;
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
        return PrepareResult::Damaged;
    if (!withinPreparedLimits(width, height))
        return PrepareResult::TooLarge;
    int loadedWidth = 0, loadedHeight = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes, length, &loadedWidth, &loadedHeight, &channels, 4);
    if (rgba == nullptr) {
        const char* reason = stbi_failure_reason();
        return reason != nullptr && std::strcmp(reason, "outofmem") == 0
                   ? PrepareResult::OutOfMemory
                   : PrepareResult::Damaged;
    }
    // The size decoded is the one checked and copied.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const bool sameSize = loadedWidth == width && loadedHeight == height;
    const bool room = sameSize && makeRoom(image.pixels, count);
    if (room)
        std::memcpy(image.pixels.data(), rgba, count);
    stbi_image_free(rgba);
    if (!sameSize)
        return PrepareResult::Damaged;
    if (!room)
        return PrepareResult::OutOfMemory;
    image.width = width;
    image.height = height;
    image.channels = 4;
    return PrepareResult::Ok;
}

PrepareResult preparePicture(const uint8_t* bytes, size_t size, BackgroundColour background,
                             int box, PreparedPicture& picture) {
    picture = PreparedPicture{};
    if (bytes == nullptr || size == 0 || box <= 0)
        return PrepareResult::NotAPicture;
    Raster decoded;
    int orientation = 1, storedWidth = 0, storedHeight = 0;
    PrepareResult result =
        decodePicture(bytes, size, box, orientation, storedWidth, storedHeight, decoded);
    if (result != PrepareResult::Ok)
        return result;
    picture.composited = flatten(decoded, background);

    const bool transposed = orientation >= firstTransposedOrientation;
    const int uprightWidth = transposed ? storedHeight : storedWidth;
    const int uprightHeight = transposed ? storedWidth : storedHeight;
    int width = 0, height = 0;
    // The player's own rule, so that the stored size is the shown size to
    // the pixel and the player hands the bitmap over unstretched.
    fittedSize(uprightWidth, uprightHeight, box, box, width, height);
    picture.reduced = width < uprightWidth || height < uprightHeight;
    picture.enlarged = width > uprightWidth || height > uprightHeight;

    // Resampled as stored, then turned: turning the smaller picture is
    // cheaper, and the result is the same.
    Raster resampled;
    const int resampledWidth = transposed ? height : width;
    const int resampledHeight = transposed ? width : height;
    if (decoded.width == resampledWidth && decoded.height == resampledHeight) {
        resampled = std::move(decoded);
    } else {
        result = resample(decoded, resampledWidth, resampledHeight, resampled);
        decoded = Raster{};
        if (result != PrepareResult::Ok)
            return result;
    }
    Raster upright;
    if (orientation == 1) {
        upright = std::move(resampled);
    } else {
        result = turnUpright(resampled, orientation, upright);
        if (result != PrepareResult::Ok)
            return result;
        picture.rotated = true;
    }

    const bool jpeg = guessFileKind(bytes, size) == FileKind::Jpeg;
    picture.format = jpeg ? PreparedFormat::Jpeg : PreparedFormat::Png;
    if (!(jpeg ? encodePreparedJpeg(upright, picture.bytes) : encodePng(upright, picture.bytes)))
        return PrepareResult::EncodingFailed;
    picture.width = upright.width;
    picture.height = upright.height;
    return PrepareResult::Ok;
}

PrepareResult checkPicture(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0)
        return PrepareResult::NotAPicture;
    // A JPEG file is read whole at its smallest scale, which still decodes
    // every coded byte.
    Raster decoded;
    int orientation = 1, storedWidth = 0, storedHeight = 0;
    return decodePicture(bytes, size, 1, orientation, storedWidth, storedHeight, decoded);
}

bool pictureSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    int channels = 0;
    // Reading a JPEG header builds its Huffman tables too.
    return bytes != nullptr && size <= INT_MAX && jpegTablesFit(bytes, size) &&
           stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) != 0;
}
