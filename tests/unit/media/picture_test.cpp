// Loading pictures from the program's resources and fitting them into their
// box: the two stored forms, the scrambled answer pictures, the messages of
// the PNG form, and who owns which bitmap.
#include "media/picture.h"
#include "platform/resources.h"
#include "tests/unit/picture_test_support.h"

#include "tests/unit/media/png/png_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace picturetest;

// Every test starts and ends with an empty resource table and a reset in-memory backend, so the
// live bitmap count and the message record only count what the test itself made.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory::reset();
        clearResources();
    }
    // Cleaning up again after the test keeps resources or bitmaps left by a failed assertion from
    // leaking into the next test.
    void TearDown() override {
        clearResources();
        memory::reset();
    }

    // A bitmap of the in-memory backend, width × height, all one colour.
    static ui::BitmapHandle solidBitmap(int width, int height, Rgb colour) {
        ui::BitmapInfo info;
        info.width = width;
        info.height = height;
        info.bitsPerPixel = 24;
        uint8_t* bits = nullptr;
        // The backend hands back both the handle and a pointer to its pixel rows through `bits`,
        // which the loops below fill.
        ui::BitmapHandle bitmap = ui::createDibSection(info, bits);
        // Rows may be padded, so each row starts at y * rowBytes rather than y * width * 3.
        const int rowBytes = ui::bitmapRowBytes(width, 24);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = bits + y * rowBytes + x * 3;
                // Pixels are stored blue, green, red in that order, not in the order of the Rgb
                // fields.
                p[0] = static_cast<uint8_t>(colour.blue);
                p[1] = static_cast<uint8_t>(colour.green);
                p[2] = static_cast<uint8_t>(colour.red);
            }
        }
        return bitmap;
    }

    static void expectSize(ui::BitmapHandle bitmap, int width, int height) {
        int w = 0, h = 0;
        // A fatal assertion here only returns from this helper; the calling test goes on and
        // reports the size mismatch.
        ASSERT_TRUE(ui::bitmapSize(bitmap, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
};

// A grey PNG of width × height, every pixel `grey`, stored uncompressed.
Bytes greyPng(uint32_t width, uint32_t height, uint8_t grey) {
    pngtest::Header header;
    header.width = width;
    header.height = height;
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        // Each PNG scanline begins with a filter type byte, and 0 means no filter, so the rows
        // below are the grey values as they are.
        raw.push_back(0);
        raw.insert(raw.end(), width, grey);
    }
    // The rows are wrapped in a stored, uncompressed zlib stream, so the decoder reads them back
    // byte for byte.
    return pngtest::imageFile(header, pngtest::storedZlib(raw));
}

TEST_F(PictureTest, FittingKeepsTheProportionsAndMeetsTheBoxOnOneSide) {
    struct Case {
        int width, height, boxWidth, boxHeight, fittedWidth, fittedHeight;
    };
    // Each case scales by the smaller of boxWidth/width and boxHeight/height: 400x300 gives 0.65
    // and 260x195, 3x7 gives 260/7 and a width of 111.4, cut to 111, and 1x1 is stretched to
    // 260x260, so small pictures are enlarged too.
    const Case cases[] = {
        {400, 300, 260, 260, 260, 195},
        {300, 400, 260, 260, 195, 260},
        {100, 50, 260, 260, 260, 130},
        {3, 7, 260, 260, 111, 260},
        {260, 260, 260, 260, 260, 260},
        {1, 1, 260, 260, 260, 260},
        {520, 100, 260, 260, 260, 50},
        {200, 100, 100, 300, 100, 50},
        // A sliver keeps one pixel rather than vanishing.
        {1000, 1, 260, 260, 260, 1},
        // Stored at the size it is shown, as the packer stores pictures.
        {260, 195, 260, 260, 260, 195},
        {1, 260, 260, 260, 1, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight);
        ui::BitmapHandle source = solidBitmap(c.width, c.height, {12, 34, 56});
        ui::BitmapHandle fitted = fitBitmap(source, c.boxWidth, c.boxHeight);
        ASSERT_NE(fitted, nullptr);
        expectSize(fitted, c.fittedWidth, c.fittedHeight);
        // The centre pixel checks that scaling carries the colour through unchanged.
        EXPECT_EQ(pixelOf(fitted, c.fittedWidth / 2, c.fittedHeight / 2), (Rgb{12, 34, 56}));
        // The source went with the call: only the fitted bitmap is left. A
        // picture already at its fitted size is that bitmap, not stretched.
        EXPECT_EQ(memory::liveBitmaps(), 1);
        // The handle is the source exactly when neither side changes, as for 260x260, 260x195 and
        // 1x260 in a 260x260 box.
        EXPECT_EQ(fitted == source, c.width == c.fittedWidth && c.height == c.fittedHeight);
        ui::deleteBitmap(fitted);
    }
}

TEST_F(PictureTest, FittingConsumesItsBitmapEvenWhenNoneCanBeMade) {
    ui::BitmapHandle source = solidBitmap(40, 30, {1, 2, 3});
    // The fitted bitmap fails to be made; the source must still be gone afterwards.
    memory::failNextBitmap();
    EXPECT_EQ(fitBitmap(source, 260, 260), nullptr);
    EXPECT_EQ(memory::liveBitmaps(), 0);

    source = solidBitmap(40, 30, {1, 2, 3});
    // A zero-width box gives no fitted bitmap, and the source is still released.
    EXPECT_EQ(fitBitmap(source, 0, 260), nullptr) << "an empty box";
    EXPECT_EQ(memory::liveBitmaps(), 0);

    // A null source is accepted and gives null, with nothing to release.
    EXPECT_EQ(fitBitmap(nullptr, 260, 260), nullptr);
}

// Answer pictures (above 10000) are stored with the halves of each byte
// swapped in the "IMG" form; 10000 itself and below are not.
TEST_F(PictureTest, OnlyIdentifiersAbove10000AreUnscrambled) {
    // A 4x2 picture whose red rises 0, 60, 120, 180 across its columns; fitted into 260x260 it
    // becomes 260x130, so column 0 and column 259 show the first and last colours.
    const Bytes picture = bmpFile(4, 2, [](int x, int) { return Rgb{x * 60, 100, 200}; });
    struct Case {
        int id;
        bool storedSwapped;
        bool shown;
    };
    // The pairs around 10000 show the cut both ways: a swapped 10000 is left swapped and
    // unreadable, and a plain 10001 is swapped on loading and becomes unreadable.
    const Case cases[] = {
        {401, false, true},  {10000, false, true},  {10000, true, false},
        {10001, true, true}, {10001, false, false}, {10403, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.storedSwapped ? " swapped" : " plain"));
        clearResources();
        installResource("IMG", c.id, c.storedSwapped ? swapped(picture) : picture);
        ui::BitmapHandle bitmap = loadPicture(c.id, "IMG", 260, 260);
        EXPECT_EQ(bitmap != nullptr, c.shown);
        if (bitmap != nullptr) {
            expectSize(bitmap, 260, 130);
            EXPECT_EQ(pixelOf(bitmap, 0, 0), (Rgb{0, 100, 200}));
            EXPECT_EQ(pixelOf(bitmap, 259, 129), (Rgb{180, 100, 200}));
        }
        // Deleting a null handle is part of the cases where nothing was loaded.
        ui::deleteBitmap(bitmap);
        EXPECT_EQ(memory::liveBitmaps(), 0);
        EXPECT_TRUE(memory::messages().empty());
    }
}

TEST_F(PictureTest, AScrambledPictureLoadedTwiceIsTheSamePictureBothTimes) {
    const Bytes picture = bmpFile(5, 5, [](int x, int y) { return Rgb{x * 50, y * 50, 9}; });
    installResource("IMG", 10401, swapped(picture));
    ui::BitmapHandle first = loadPicture(10401, "IMG", 260, 260);
    ui::BitmapHandle second = loadPicture(10401, "IMG", 260, 260);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The 5x5 picture fits to 260x260, and this many bytes of each bitmap's pixels are compared.
    const size_t size = 260 * 260 * 4;
    EXPECT_EQ(Bytes(memory::bitmapBits(first), memory::bitmapBits(first) + size),
              Bytes(memory::bitmapBits(second), memory::bitmapBits(second) + size));
    // The stored bytes are as they were.
    ResourceBytes stored = findResource("IMG", 10401);
    EXPECT_EQ(Bytes(stored.data, stored.data + stored.size), swapped(picture));
    ui::deleteBitmap(first);
    ui::deleteBitmap(second);
}

TEST_F(PictureTest, PngPicturesComeFromRawDataResourcesAndAreNeverUnscrambled) {
    struct Case {
        const char* what;
        int id;
        bool withImg; // an "IMG" picture of the same identifier too
        Rgb expected;
    };
    const Case cases[] = {
        {"question picture only as PNG", 401, false, {90, 90, 90}},
        {"answer picture only as PNG, stored plain", 10401, false, {90, 90, 90}},
        {"the IMG form comes first", 401, true, {250, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearResources();
        // A 20x10 grey PNG fits to 260x130 like the BMP forms, and pixel (100, 60) lies well
        // inside it.
        installResource(resourceTypeRcData, c.id, greyPng(20, 10, 90));
        if (c.withImg)
            installResource("IMG", c.id, solidBmp(20, 10, {250, 0, 0}));
        ui::BitmapHandle bitmap = loadPicture(c.id, "IMG", 260, 260);
        ASSERT_NE(bitmap, nullptr);
        expectSize(bitmap, 260, 130);
        EXPECT_EQ(pixelOf(bitmap, 100, 60), c.expected);
        ui::deleteBitmap(bitmap);
        // Both the decoded PNG bitmap and the fitted one must be accounted for, so only the
        // deleted result was left.
        EXPECT_EQ(memory::liveBitmaps(), 0) << "the PNG's own bitmap went with the fitting";
        EXPECT_TRUE(memory::messages().empty());
    }
}

TEST_F(PictureTest, MissingOrUnreadablePicturesGiveNoneWithoutAWord) {
    struct Case {
        const char* what;
        Bytes img;
        Bytes png;
    };
    // These failures all give a null picture and no message, unlike the decoding failures of the
    // next test.
    const Case cases[] = {
        {"nothing stored", {}, {}},
        {"IMG that no loader reads", Bytes{'?', '?', '?', '?'}, {}},
        // A picture whose IMG form exists is not looked for elsewhere.
        {"IMG unreadable beside a good PNG", Bytes{'?', '?'}, greyPng(2, 2, 7)},
        {"raw data that is not a PNG", {}, Bytes{'G', 'I', 'F', '8', '9', 'a'}},
        {"PNG of an unsupported kind",
         {},
         [] {
             pngtest::Header header;
             // 3 is not a bit depth the PNG standard allows.
             header.bitDepth = 3;
             return pngtest::imageFile(header, pngtest::storedZlib({0, 0}));
         }()},
        {"PNG stored in IMG, which only the PNG decoder reads", greyPng(2, 2, 7), {}},
        // A few bytes declaring 26700 x 26700 pixels: refused before the
        // decoder allocates gigabytes for them.
        {"PNG beyond the pixel limit",
         {},
         [] {
             pngtest::Header header;
             header.width = 26700;
             header.height = 26700;
             // Colour type 2 is three bytes per pixel, so 26700 x 26700 would need about 2.1
             // billion bytes.
             header.colourType = 2;
             return pngtest::imageFile(header, pngtest::storedZlib({0, 0}));
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearResources();
        // An empty byte list stands for no resource at all, not a resource of zero bytes.
        if (!c.img.empty())
            installResource("IMG", 402, c.img);
        if (!c.png.empty())
            installResource(resourceTypeRcData, 402, c.png);
        EXPECT_EQ(loadPicture(402, "IMG", 260, 260), nullptr);
        EXPECT_EQ(memory::liveBitmaps(), 0);
        EXPECT_TRUE(memory::messages().empty());
    }
}

TEST_F(PictureTest, APngThatBreaksWhileDecodingOrMakingItsBitmapSaysSo) {
    // A zlib stream whose only block has the reserved type 3.
    pngtest::Header header;
    header.width = 4;
    header.height = 4;
    const Bytes badData = pngtest::imageFile(header, Bytes{0x78, 0x01, 0x07, 0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        Bytes png;
        bool failBitmap;
        const char* message;
    };
    const Case cases[] = {
        {"bad compressed data", badData, false, "Error: couldn't decode PNG resource"},
        {"no bitmap to be had", greyPng(4, 4, 50), true, "Error: couldn't create bitmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset runs for each case, so the message count of one case does not carry into the
        // next.
        memory::reset();
        installResource(resourceTypeRcData, 403, c.png);
        // The decode succeeds here; only making the bitmap for it fails.
        if (c.failBitmap)
            memory::failNextBitmap();
        EXPECT_EQ(loadPicture(403, "IMG", 260, 260), nullptr);
        ASSERT_EQ(memory::messages().size(), 1u);
        EXPECT_EQ(memory::messages()[0].text, c.message);
        // These messages use their own caption and the error icon, not the quiz's caption used for
        // clip messages.
        EXPECT_EQ(memory::messages()[0].caption, "Information");
        EXPECT_EQ(memory::messages()[0].icon, ui::MessageIcon::Error);
        // Even after a failure partway through, no bitmap is left behind.
        EXPECT_EQ(memory::liveBitmaps(), 0);
    }
}

} // namespace
