// Picture files made in the tests, in every format a quiz may carry: PNG
// and JPEG through stb_image_write, GIF and BMP (plain and run-length
// encoded) written here byte by byte. Pixels are given by a function of
// (x, y from the top).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "platform/stb_headers.h"

namespace picturefiles {

using Bytes = std::vector<uint8_t>;

struct Rgba {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
};

using PixelAt = std::function<Rgba(int x, int y)>;

inline void appendTo(void* context, void* data, int size) {
    Bytes& out = *static_cast<Bytes*>(context);
    const uint8_t* from = static_cast<const uint8_t*>(data);
    out.insert(out.end(), from, from + size);
}

inline Bytes rgbaPixels(int width, int height, const PixelAt& pixelAt, int channels) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixelAt(x, y);
            const uint8_t all[4] = {c.red, c.green, c.blue, c.alpha};
            pixels.insert(pixels.end(), all, all + channels);
        }
    }
    return pixels;
}

// With alpha: an RGBA PNG.
inline Bytes png(int width, int height, const PixelAt& pixelAt) {
    const Bytes pixels = rgbaPixels(width, height, pixelAt, 4);
    Bytes out;
    stbi_write_png_to_func(appendTo, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

inline Bytes jpeg(int width, int height, const PixelAt& pixelAt, int quality = 95) {
    const Bytes pixels = rgbaPixels(width, height, pixelAt, 3);
    Bytes out;
    stbi_write_jpg_to_func(appendTo, &out, width, height, 3, pixels.data(), quality);
    return out;
}

inline void put16(Bytes& to, uint32_t value) {
    to.push_back(static_cast<uint8_t>(value));
    to.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put32(Bytes& to, uint32_t value) {
    put16(to, value & 0xFFFF);
    put16(to, value >> 16);
}

// A GIF of palette indices: codes of 9 bits, each a single index, with a
// clear code often enough that the code size never grows. transparent:
// the index that the file marks transparent, or -1.
inline Bytes gif(int width, int height, const std::vector<Rgba>& palette,
                 const std::function<int(int x, int y)>& indexAt, int transparent = -1) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    out.insert(out.end(), {0xF7, 0, 0}); // a table of 256 colours
    for (int i = 0; i < 256; ++i) {
        const Rgba c =
            i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : Rgba{};
        out.insert(out.end(), {c.red, c.green, c.blue});
    }
    if (transparent >= 0)
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(transparent), 0});
    out.push_back(0x2C);
    put32(out, 0);
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    out.push_back(0);
    out.push_back(8); // code size
    Bytes data;
    uint32_t bits = 0;
    int bitCount = 0;
    auto code = [&](uint32_t value) {
        bits |= value << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    code(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 250) {
                code(256);
                sinceClear = 0;
            }
            code(static_cast<uint32_t>(indexAt(x, y)));
            ++sinceClear;
        }
    }
    code(257);
    if (bitCount > 0)
        data.push_back(static_cast<uint8_t>(bits));
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t length = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<long>(i),
                   data.begin() + static_cast<long>(i + length));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// The headers of a BMP of that depth and compression, with a colour table
// of palette (depths up to 8), imageBytes of pixels to follow.
inline Bytes bmpHeaders(int width, int height, int bitsPerPixel, uint32_t compression,
                        const std::vector<Rgba>& palette, uint32_t imageBytes) {
    const uint32_t tableBytes = static_cast<uint32_t>(palette.size()) * 4;
    Bytes out = {'B', 'M'};
    put32(out, 14 + 40 + tableBytes + imageBytes);
    put32(out, 0);
    put32(out, 14 + 40 + tableBytes);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bitsPerPixel));
    put32(out, compression);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<uint32_t>(palette.size()));
    put32(out, 0);
    for (const Rgba& c : palette)
        out.insert(out.end(), {c.blue, c.green, c.red, 0});
    return out;
}

// An uncompressed BMP, 24 bits a pixel, or 32 with alpha, bottom-up.
inline Bytes bmp(int width, int height, const PixelAt& pixelAt, bool alpha = false) {
    const int bytesPerPixel = alpha ? 4 : 3;
    const uint32_t rowBytes = (static_cast<uint32_t>(width * bytesPerPixel) + 3) / 4 * 4;
    Bytes out = bmpHeaders(width, height, bytesPerPixel * 8, 0, {},
                           rowBytes * static_cast<uint32_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixelAt(x, y);
            out.insert(out.end(), {c.blue, c.green, c.red});
            if (alpha)
                out.push_back(c.alpha);
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

// An 8-bit BMP of palette indices, uncompressed or run-length encoded
// (runs of equal indices, stretches of differing ones in absolute mode,
// each row ended by its code, the picture by its own).
inline Bytes indexedBmp(int width, int height, const std::vector<Rgba>& palette,
                        const std::function<int(int x, int y)>& indexAt, bool runLength) {
    Bytes pixels;
    for (int y = height - 1; y >= 0; --y) {
        if (!runLength) {
            const size_t start = pixels.size();
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<uint8_t>(indexAt(x, y)));
            pixels.resize(start + (static_cast<size_t>(width) + 3) / 4 * 4, 0);
            continue;
        }
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && indexAt(x + run, y) == indexAt(x, y))
                ++run;
            if (run >= 3) {
                pixels.push_back(static_cast<uint8_t>(run));
                pixels.push_back(static_cast<uint8_t>(indexAt(x, y)));
                x += run;
                continue;
            }
            // Differing indices up to the next run of three, in absolute
            // mode when there are at least three of them.
            int stretch = 0;
            while (x + stretch < width && stretch < 255 &&
                   !(x + stretch + 2 < width &&
                     indexAt(x + stretch, y) == indexAt(x + stretch + 1, y) &&
                     indexAt(x + stretch, y) == indexAt(x + stretch + 2, y)))
                ++stretch;
            if (stretch < 3) {
                pixels.push_back(1);
                pixels.push_back(static_cast<uint8_t>(indexAt(x, y)));
                ++x;
                continue;
            }
            pixels.push_back(0);
            pixels.push_back(static_cast<uint8_t>(stretch));
            for (int i = 0; i < stretch; ++i)
                pixels.push_back(static_cast<uint8_t>(indexAt(x + i, y)));
            if (stretch % 2)
                pixels.push_back(0);
            x += stretch;
        }
        pixels.push_back(0);
        pixels.push_back(y == 0 ? 1 : 0);
    }
    Bytes out = bmpHeaders(width, height, 8, runLength ? 1 : 0, palette,
                           static_cast<uint32_t>(pixels.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// An Exif segment (APP1) recording orientation, in either byte order,
// placed right after the start-of-image marker of a JPEG file.
inline Bytes withOrientation(const Bytes& jpegFile, int orientation, bool bigEndian) {
    Bytes tiff;
    auto put16In = [&](uint32_t v) {
        if (bigEndian) {
            tiff.push_back(static_cast<uint8_t>(v >> 8));
            tiff.push_back(static_cast<uint8_t>(v));
        } else {
            put16(tiff, v);
        }
    };
    auto put32In = [&](uint32_t v) {
        put16In(bigEndian ? v >> 16 : v & 0xFFFF);
        put16In(bigEndian ? v & 0xFFFF : v >> 16);
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    put16In(42);
    put32In(8); // the first directory, right after the header
    put16In(2); // two entries: a resolution unit before the orientation
    put16In(0x0128);
    put16In(3);
    put32In(1);
    put16In(2);
    put16In(0);
    put16In(0x0112);
    put16In(3);
    put32In(1);
    put16In(static_cast<uint32_t>(orientation));
    put16In(0);
    put32In(0); // no next directory
    Bytes segment = {0xFF, 0xE1};
    const uint32_t length = static_cast<uint32_t>(2 + 6 + tiff.size());
    segment.push_back(static_cast<uint8_t>(length >> 8));
    segment.push_back(static_cast<uint8_t>(length));
    segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    Bytes out(jpegFile.begin(), jpegFile.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpegFile.begin() + 2, jpegFile.end());
    return out;
}

// The size a PNG file's header or a JPEG file's frame header gives; false
// for anything else.
inline bool storedSize(const Bytes& file, int& width, int& height) {
    auto big16 = [&](size_t at) { return file[at] << 8 | file[at + 1]; };
    if (file.size() >= 24 && file[0] == 0x89 && file[1] == 'P') {
        width = big16(18);
        height = big16(22);
        return true;
    }
    for (size_t at = 2; at + 9 < file.size();) {
        const uint8_t marker = file[at + 1];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            height = big16(at + 5);
            width = big16(at + 7);
            return true;
        }
        at += 2 + static_cast<size_t>(big16(at + 2));
    }
    return false;
}

} // namespace picturefiles
