// Pictures prepared for packing: the size the player shows, upright,
// transparency on the quiz's colour, the encoders' settings, and refusals
// of files no reader decodes.
#include "authoring/picture_prep.h"

#include "media/picture.h"
#include "platform/ui.h"

#include "tests/unit/picture_files.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include "platform/stb_headers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using picturefiles::Bytes;
using picturefiles::Rgba;

constexpr BackgroundColour quizColour{90, 95, 150};
constexpr int box = 260;

const Rgba red{220, 30, 30};
const Rgba green{30, 200, 40};
const Rgba blue{30, 40, 210};
const Rgba yellow{240, 220, 40};

// Four coloured quadrants: red, green above; blue, yellow below.
picturefiles::PixelAt quadrants(int width, int height) {
    return [width, height](int x, int y) {
        const bool right = x >= width / 2;
        const bool below = y >= height / 2;
        return below ? (right ? yellow : blue) : (right ? green : red);
    };
}

struct Decoded {
    int width = 0;
    int height = 0;
    Bytes rgb;
    Rgba at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
    }
};

Decoded decode(const Bytes& file) {
    Decoded decoded;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()),
                                            &decoded.width, &decoded.height, &channels, 3);
    if (pixels != nullptr) {
        decoded.rgb.assign(pixels, pixels + decoded.width * decoded.height * 3);
        stbi_image_free(pixels);
    }
    return decoded;
}

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    auto close = [tolerance](int u, int v) { return u - v <= tolerance && v - u <= tolerance; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

std::string text(const Rgba& c) {
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

// The size the player's own fitting gives a bitmap of that size.
void playerFit(int width, int height, int& fittedWidth, int& fittedHeight) {
    ui::BitmapInfo info;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = 24;
    uint8_t* bits = nullptr;
    ui::BitmapHandle fitted = fitBitmap(ui::createDibSection(info, bits), box, box);
    fittedWidth = fittedHeight = 0;
    ui::bitmapSize(fitted, fittedWidth, fittedHeight);
    ui::deleteBitmap(fitted);
}

struct Format {
    const char* name;
    std::function<Bytes(int, int, const picturefiles::PixelAt&)> make;
    PreparedFormat prepared;
};

// The quadrants' four colours are the first four indices of the GIF.
int quadrantIndex(int x, int y, int width, int height) {
    return (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
}

const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"JPEG",
         [](int w, int h, const picturefiles::PixelAt& p) { return picturefiles::jpeg(w, h, p); },
         PreparedFormat::Jpeg},
        {"PNG", picturefiles::png, PreparedFormat::Png},
        {"GIF",
         [](int w, int h, const picturefiles::PixelAt&) {
             return picturefiles::gif(w, h, {red, green, blue, yellow},
                                      [w, h](int x, int y) { return quadrantIndex(x, y, w, h); });
         },
         PreparedFormat::Png},
        {"BMP",
         [](int w, int h, const picturefiles::PixelAt& p) { return picturefiles::bmp(w, h, p); },
         PreparedFormat::Png},
    };
    return all;
}

// Every shape comes out at the size the player would fit it to, so the
// player has nothing left to stretch; proportions, colours and the
// direction of the resampling with it.
TEST(PreparePicture, StoresTheSizeThePlayerShows) {
    const struct {
        int width, height;
    } shapes[] = {{1000, 300}, {90, 700}, {3, 7}, {260, 260}, {1000, 1}, {40, 30}, {2000, 1500}};
    for (const Format& format : formats()) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(testing::Message()
                         << format.name << " " << shape.width << "x" << shape.height);
            const Bytes file =
                format.make(shape.width, shape.height, quadrants(shape.width, shape.height));
            PreparedPicture picture;
            ASSERT_EQ(preparePicture(file.data(), file.size(), quizColour, box, picture),
                      PrepareResult::Ok);
            int width = 0, height = 0;
            playerFit(shape.width, shape.height, width, height);
            EXPECT_EQ(picture.width, width);
            EXPECT_EQ(picture.height, height);
            EXPECT_EQ(picture.format, format.prepared);
            EXPECT_EQ(picture.reduced, width < shape.width);
            EXPECT_EQ(picture.enlarged, width > shape.width);
            EXPECT_FALSE(picture.composited);
            EXPECT_FALSE(picture.rotated);
            const Decoded decoded = decode(picture.bytes);
            ASSERT_EQ(decoded.width, width);
            ASSERT_EQ(decoded.height, height);
            // Quadrants of a few pixels blur into each other once enlarged.
            if (shape.width >= 30 && shape.height >= 30) {
                EXPECT_TRUE(near(decoded.at(width / 4, height / 4), red, 40))
                    << text(decoded.at(width / 4, height / 4));
                EXPECT_TRUE(near(decoded.at(width * 3 / 4, height * 3 / 4), yellow, 40))
                    << text(decoded.at(width * 3 / 4, height * 3 / 4));
            }
        }
    }
}

// Where a camera's stored picture belongs once upright, as its orientation
// tag says: the side the stored first row lies along, and the side the
// stored first column lies along.
enum class Side { Top, Bottom, Left, Right };

TEST(PreparePicture, TurnsJpegUprightForEveryOrientation) {
    const struct {
        int orientation;
        Side firstRow;
        Side firstColumn;
    } cases[] = {
        {1, Side::Top, Side::Left},     {2, Side::Top, Side::Right},
        {3, Side::Bottom, Side::Right}, {4, Side::Bottom, Side::Left},
        {5, Side::Left, Side::Top},     {6, Side::Right, Side::Top},
        {7, Side::Right, Side::Bottom}, {8, Side::Left, Side::Bottom},
    };
    const int uprightWidth = 120, uprightHeight = 80;
    const picturefiles::PixelAt upright = quadrants(uprightWidth, uprightHeight);
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation
                                            << (bigEndian ? ", big-endian" : ", little-endian"));
            const bool acrossRows = c.firstRow == Side::Left || c.firstRow == Side::Right;
            const int width = acrossRows ? uprightHeight : uprightWidth;
            const int height = acrossRows ? uprightWidth : uprightHeight;
            const Bytes stored = picturefiles::jpeg(width, height, [&](int x, int y) {
                if (acrossRows) {
                    const int ux = c.firstRow == Side::Left ? y : uprightWidth - 1 - y;
                    const int uy = c.firstColumn == Side::Top ? x : uprightHeight - 1 - x;
                    return upright(ux, uy);
                }
                const int ux = c.firstColumn == Side::Left ? x : uprightWidth - 1 - x;
                const int uy = c.firstRow == Side::Top ? y : uprightHeight - 1 - y;
                return upright(ux, uy);
            });
            const Bytes file = picturefiles::withOrientation(stored, c.orientation, bigEndian);
            PreparedPicture picture;
            ASSERT_EQ(preparePicture(file.data(), file.size(), quizColour, box, picture),
                      PrepareResult::Ok);
            EXPECT_EQ(picture.rotated, c.orientation != 1);
            ASSERT_EQ(picture.width, 260);
            ASSERT_EQ(picture.height, 173);
            const Decoded decoded = decode(picture.bytes);
            ASSERT_EQ(decoded.width, 260);
            const struct {
                int x, y;
                Rgba colour;
            } corners[] = {{65, 43, red}, {195, 43, green}, {65, 130, blue}, {195, 130, yellow}};
            for (const auto& corner : corners)
                EXPECT_TRUE(near(decoded.at(corner.x, corner.y), corner.colour, 40))
                    << corner.x << "," << corner.y << ": " << text(decoded.at(corner.x, corner.y));
        }
    }
}

// Transparent and half-transparent pixels show the quiz's background
// colour through them, as they would on the page; opaque pictures are left
// alone.
TEST(PreparePicture, LaysTransparencyOnTheQuizColour) {
    const Rgba halfRed{255, 0, 0, 128};
    const Rgba white{255, 255, 255, 255};
    const Rgba overQuizColour{(255 * 128 + 90 * 127 + 127) / 255, (95 * 127 + 127) / 255,
                              (150 * 127 + 127) / 255, 255};
    auto leftHalf = [&](Rgba left) {
        return [left, white](int x, int) { return x < 130 ? left : white; };
    };
    const Rgba quizRgb{quizColour.red, quizColour.green, quizColour.blue, 255};
    const struct {
        const char* name;
        Bytes file;
        bool composited;
        Rgba left;
    } cases[] = {
        {"PNG with alpha", picturefiles::png(260, 260, leftHalf(halfRed)), true, overQuizColour},
        {"BMP with alpha", picturefiles::bmp(260, 260, leftHalf(halfRed), true), true,
         overQuizColour},
        {"GIF with a transparent index",
         picturefiles::gif(
             260, 260, {red, white}, [](int x, int) { return x < 130 ? 0 : 1; }, 0),
         true, quizRgb},
        {"opaque PNG", picturefiles::png(260, 260, leftHalf(red)), false, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedPicture picture;
        ASSERT_EQ(preparePicture(c.file.data(), c.file.size(), quizColour, box, picture),
                  PrepareResult::Ok);
        EXPECT_EQ(picture.composited, c.composited);
        EXPECT_EQ(picture.format, PreparedFormat::Png);
        const Decoded decoded = decode(picture.bytes);
        ASSERT_EQ(decoded.width, 260);
        EXPECT_TRUE(near(decoded.at(10, 10), c.left, 1)) << text(decoded.at(10, 10));
        EXPECT_TRUE(near(decoded.at(250, 250), white, 0)) << text(decoded.at(250, 250));
    }
}

// A run-length-encoded BMP, which only the Windows loader reads, comes out
// as its uncompressed twin does, pixel for pixel.
TEST(PreparePicture, ReadsRunLengthEncodedBmpAsItsUncompressedTwin) {
    std::vector<Rgba> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 12),
                           static_cast<uint8_t>(i * 7), 255});
    // Long runs, single pixels and stretches of differing ones, on an odd
    // width.
    auto indexAt = [](int x, int y) {
        if (y % 3 == 0)
            return (x / 9) % 16;
        if (y % 3 == 1)
            return (x * 7 + y) % 16;
        return x < 20 ? 3 : (x * x + y) % 5;
    };
    for (const auto& size : {std::pair{37, 23}, std::pair{260, 130}}) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        const Bytes plain =
            picturefiles::indexedBmp(size.first, size.second, palette, indexAt, false);
        const Bytes encoded =
            picturefiles::indexedBmp(size.first, size.second, palette, indexAt, true);
        ASSERT_LT(encoded.size(), plain.size());
        PreparedPicture fromPlain, fromEncoded;
        ASSERT_EQ(preparePicture(plain.data(), plain.size(), quizColour, box, fromPlain),
                  PrepareResult::Ok);
        ASSERT_EQ(preparePicture(encoded.data(), encoded.size(), quizColour, box, fromEncoded),
                  PrepareResult::Ok);
        EXPECT_EQ(fromEncoded.format, PreparedFormat::Png);
        EXPECT_EQ(fromEncoded.width, fromPlain.width);
        EXPECT_EQ(fromEncoded.height, fromPlain.height);
        EXPECT_EQ(decode(fromEncoded.bytes).rgb, decode(fromPlain.bytes).rgb);
    }
}

Bytes cutShort(Bytes file) {
    file.resize(file.size() / 2);
    return file;
}

Bytes flipped(Bytes file, size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < file.size(); ++i)
        file[i] ^= 0xFF;
    return file;
}

// Where the frame header (its marker) of a JPEG file starts.
size_t frameHeader(const Bytes& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i;
    }
    return 0;
}

// Damaged files of every format are refused with a reason, never packed
// half grey or black; every prefix of a whole file is refused too, and
// none of it reads outside the file.
TEST(PreparePicture, RefusesWhatNoReaderDecodes) {
    const int w = 64, h = 48;
    auto noise = [](int x, int y) {
        const uint32_t n = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
        return Rgba{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                    static_cast<uint8_t>(n >> 8), 255};
    };
    const Bytes jpeg = picturefiles::jpeg(w, h, noise);
    const Bytes png = picturefiles::png(w, h, noise);
    const Bytes gif = picturefiles::gif(w, h, {red, green, blue, yellow},
                                        [](int x, int y) { return (x * 3 + y * y) % 4; });
    const Bytes bmp = picturefiles::bmp(w, h, noise);
    const struct {
        const char* name;
        Bytes file;
        PrepareResult result;
    } cases[] = {
        {"JPEG cut short", cutShort(jpeg), PrepareResult::Damaged},
        // Coded JPEG data carries no checksum: bytes flipped in it decode to
        // a wrong picture by every reader. A flipped header is refused.
        {"JPEG with a flipped component count", flipped(jpeg, frameHeader(jpeg) + 9, 1),
         PrepareResult::Damaged},
        {"PNG cut short", cutShort(png), PrepareResult::Damaged},
        {"PNG with flipped compressed bytes", flipped(png, png.size() / 2, 4),
         PrepareResult::Damaged},
        {"GIF cut short", cutShort(gif), PrepareResult::Damaged},
        {"GIF with flipped codes", flipped(gif, gif.size() - 40, 8), PrepareResult::Damaged},
        {"BMP cut short", cutShort(bmp), PrepareResult::Damaged},
        {"BMP with a flipped depth", flipped(bmp, 28, 2), PrepareResult::Damaged},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, PrepareResult::NotAPicture},
        {"JPEG signature alone", Bytes{0xFF, 0xD8, 0xFF}, PrepareResult::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedPicture picture;
        EXPECT_EQ(preparePicture(c.file.data(), c.file.size(), quizColour, box, picture), c.result);
        EXPECT_TRUE(picture.bytes.empty());
        EXPECT_EQ(checkPicture(c.file.data(), c.file.size()), c.result);
    }
    // A GIF cut after its picture, before its trailer, is whole.
    for (const auto& [name, file, whole] :
         {std::tuple{"JPEG", jpeg, jpeg.size()}, std::tuple{"PNG", png, png.size()},
          std::tuple{"GIF", gif, gif.size() - 1}, std::tuple{"BMP", bmp, bmp.size()}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(checkPicture(file.data(), file.size()), PrepareResult::Ok);
        for (size_t size = 1; size < whole; ++size) {
            const Bytes prefix(file.begin(), file.begin() + static_cast<long>(size));
            ASSERT_NE(checkPicture(prefix.data(), prefix.size()), PrepareResult::Ok) << size;
        }
    }
}

// The header reader shares the loader's Huffman tables: one claiming more
// than the 256 codes a table holds is refused before the loader stores it.
TEST(PictureSize, RefusesJpegHuffmanTablesOfMoreThan256Codes) {
    const Bytes jpeg = picturefiles::jpeg(16, 8, [](int, int) { return red; });
    for (const int codes : {256, 257, 300}) {
        SCOPED_TRACE(codes);
        // An AC table of codes of 15 and 16 bits, after the start of image.
        Bytes table = {0xFF, 0xC4, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        table.push_back(static_cast<uint8_t>(codes / 2));
        table.push_back(static_cast<uint8_t>(codes - codes / 2));
        table.insert(table.end(), static_cast<size_t>(codes), 0x01);
        table[2] = static_cast<uint8_t>((table.size() - 2) >> 8);
        table[3] = static_cast<uint8_t>(table.size() - 2);
        Bytes file = jpeg;
        file.insert(file.begin() + 2, table.begin(), table.end());
        int width = 0, height = 0;
        EXPECT_EQ(pictureSize(file.data(), file.size(), width, height), codes <= 256);
    }
}

// The quantisation tables of a JPEG file, by table number, in the order
// stored; and the sampling factors of its frame's components.
void jpegTables(const Bytes& file, std::vector<std::vector<int>>& tables,
                std::vector<int>& sampling) {
    for (size_t at = 2; at + 4 < file.size();) {
        const uint8_t marker = file[at + 1];
        const size_t length = static_cast<size_t>(file[at + 2] << 8 | file[at + 3]);
        if (marker == 0xDB) {
            for (size_t t = at + 4; t + 65 <= at + 2 + length; t += 65) {
                const size_t number = file[t] & 15;
                tables.resize(std::max(tables.size(), number + 1));
                tables[number].assign(file.begin() + static_cast<long>(t + 1),
                                      file.begin() + static_cast<long>(t + 65));
            }
        } else if (marker == 0xC0) {
            const int components = file[at + 9];
            for (int i = 0; i < components; ++i)
                sampling.push_back(file[at + 10 + static_cast<size_t>(i) * 3 + 1]);
        } else if (marker == 0xDA) {
            return;
        }
        at += 2 + length;
    }
}

// JPEG pictures are written at quality 90 with every colour at full
// resolution; a picture that quality 90 spoils (fine noise here) at 95.
// The standard tables scaled for a quality q start (DC) at 3 for 90 and 2
// for 95, and end (the highest frequency) at 20 and 10.
TEST(PreparePicture, WritesJpegAtQuality90InFullColour) {
    auto gradient = [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 255 / 399), static_cast<uint8_t>(y * 255 / 299), 128,
                    255};
    };
    auto noise = [](int x, int y) {
        const uint32_t n = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
        return Rgba{static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                    static_cast<uint8_t>(n >> 8), 255};
    };
    const struct {
        const char* name;
        Bytes file;
        int dc, last;
    } cases[] = {
        {"gradient", picturefiles::jpeg(400, 300, gradient), 3, 20},
        {"noise", picturefiles::jpeg(260, 260, noise), 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedPicture picture;
        ASSERT_EQ(preparePicture(c.file.data(), c.file.size(), quizColour, box, picture),
                  PrepareResult::Ok);
        std::vector<std::vector<int>> tables;
        std::vector<int> sampling;
        jpegTables(picture.bytes, tables, sampling);
        ASSERT_GE(tables.size(), 2u);
        for (const std::vector<int>& table : tables) {
            ASSERT_EQ(table.size(), 64u);
            EXPECT_EQ(table[0], c.dc);
            EXPECT_EQ(table[63], c.last);
        }
        ASSERT_EQ(sampling.size(), 3u);
#ifndef _WIN32
        // The Windows build's header-only writer halves colour resolution
        // at quality 90 and below.
        EXPECT_EQ(sampling, (std::vector<int>{0x11, 0x11, 0x11}));
#endif
    }
}

} // namespace
