// The decoder against the PNG test suite: the pixels of every valid file
// as an independent decoder sees them, the broken files refused with their
// error, and damaged copies (cut short, bytes changed) refused or decoded
// without ever reading or writing outside their buffers.
#include "media/png/png_decoder.h"
#include "platform/memory/memory_ui.h"
#include "tests/unit/media/png/png_test_support.h"
#include "tests/unit/media/png/pngsuite_reference.h"

#include <gtest/gtest.h>

#include <string>

using namespace pngtest;

namespace {

// Decodes as the player does and returns the bitmap's pixels as RGB(A).
bool decodePixels(const Bytes& file, ui::BitmapInfo& info, Bytes& pixels, PngError& error) {
    PngDecoder decoder;
    pngInit(decoder);
    bool ok = pngLoadBytes(decoder, file.data(), file.size()) && pngDecode(decoder);
    ui::BitmapHandle bitmap = ok ? pngMakeBitmap(decoder) : nullptr;
    error = decoder.error;
    pngFree(decoder);
    if (bitmap == nullptr)
        return false;
    info = memory::bitmapInfoOf(bitmap);
    pixels = pixelsOf(info, memory::bitmapBits(bitmap));
    ui::deleteBitmap(bitmap);
    return true;
}

TEST(PngSuite, EveryValidFileGivesTheSamePixelsAsAnIndependentDecoder) {
    for (const Reference& reference : references) {
        SCOPED_TRACE(reference.name);
        const Bytes file = readFile(suitePath(reference.name));
        ASSERT_FALSE(file.empty());
        ui::BitmapInfo info;
        Bytes pixels;
        PngError error = PngError::None;
        ASSERT_TRUE(decodePixels(file, info, pixels, error)) << pngErrorText(error);
        EXPECT_EQ(info.width, reference.width);
        EXPECT_EQ(-info.height, reference.height);
        EXPECT_EQ(info.bitsPerPixel == 32 ? 4 : 3, reference.channels);
        EXPECT_EQ(fnv1a64(pixels), reference.hash);
    }
}

enum class Stage { Load, Decode };

struct BrokenCase {
    const char* name;
    Stage stage;
    PngError error;
};

TEST(PngSuite, BrokenFilesAreRefusedWithTheirError) {
    const BrokenCase cases[] = {
        {"xc1n0g08", Stage::Load, PngError::Unsupported}, // colour type 1
        {"xc9n2c08", Stage::Load, PngError::Unsupported}, // colour type 9
        {"xcrn0g04", Stage::Load, PngError::NotPng},      // signature damaged by CR conversion
        {"xlfn0g04", Stage::Load, PngError::NotPng},      // by LF conversion
        {"xs1n0g01", Stage::Load, PngError::NotPng},      // signature bytes
        {"xs2n0g01", Stage::Load, PngError::NotPng},
        {"xs4n0g01", Stage::Load, PngError::NotPng},
        {"xs7n0g01", Stage::Load, PngError::NotPng},
        {"xd0n2c08", Stage::Load, PngError::Unsupported}, // bit depth 0
        {"xd3n2c08", Stage::Load, PngError::Unsupported}, // bit depth 3
        {"xd9n2c08", Stage::Load, PngError::Unsupported}, // bit depth 99
        {"xdtn0g01", Stage::Decode, PngError::NotPng},    // no IDAT chunk
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = readFile(suitePath(c.name));
        ASSERT_FALSE(file.empty());
        PngDecoder decoder;
        pngInit(decoder);
        const bool loaded = pngLoadBytes(decoder, file.data(), file.size());
        EXPECT_EQ(loaded, c.stage != Stage::Load);
        if (loaded) {
            EXPECT_FALSE(pngDecode(decoder));
            EXPECT_EQ(decoder.raw, nullptr);
        }
        EXPECT_EQ(decoder.error, c.error);
        pngFree(decoder);
    }
}

TEST(PngSuite, DamagedChecksumsAreNotNoticed) {
    const char* pairs[][2] = {{"xcsn0g01", "basn0g01"}, {"xhdn0g08", "basn0g08"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        ui::BitmapInfo damagedInfo, intactInfo;
        Bytes damaged, intact;
        PngError error = PngError::None;
        ASSERT_TRUE(decodePixels(readFile(suitePath(pair[0])), damagedInfo, damaged, error));
        ASSERT_TRUE(decodePixels(readFile(suitePath(pair[1])), intactInfo, intact, error));
        EXPECT_EQ(damaged, intact);
    }
}

constexpr uint32_t maxPixelBytes = 1 << 20;

// Runs the whole road on damaged bytes: whatever happens must be one of the
// defined outcomes, and nothing may be left allocated.
void expectDefinedOutcome(const Bytes& file) {
    const int bitmapsBefore = memory::liveBitmaps();
    PngDecoder decoder;
    pngInit(decoder);
    if (!pngLoadBytes(decoder, file.data(), file.size())) {
        EXPECT_TRUE(decoder.error == PngError::NotPng || decoder.error == PngError::Unsupported ||
                    (file.empty() && decoder.error == PngError::ResourceUnreadable))
            << pngErrorText(decoder.error);
        EXPECT_EQ(decoder.state, PngState::Empty);
        pngFree(decoder);
        return;
    }
    if (!pngDecode(decoder)) {
        EXPECT_TRUE(decoder.error == PngError::NotPng || decoder.error == PngError::Unsupported)
            << pngErrorText(decoder.error);
        EXPECT_EQ(decoder.raw, nullptr);
        EXPECT_EQ(decoder.state, PngState::Parsed);
        pngFree(decoder);
        return;
    }
    EXPECT_EQ(decoder.error, PngError::None);
    // A changed size byte can ask for gigabytes of rows; those are decoded
    // (the buffer is taken lazily) but not turned into pixels here.
    if (decoder.rawSize <= maxPixelBytes) {
        ui::BitmapHandle bitmap = pngMakeBitmap(decoder);
        // A row with an unknown filter type.
        if (bitmap == nullptr) {
            EXPECT_EQ(decoder.error, PngError::None);
        }
        ui::deleteBitmap(bitmap);
    }
    pngFree(decoder);
    EXPECT_EQ(memory::liveBitmaps(), bitmapsBefore);
}

// A spread of kinds: every colour type, low and high depths, interlaced,
// stored and compressed data, odd sizes, ancillary chunks.
const char* const damageSamples[] = {
    "basn0g01", "basi0g02", "basn2c16", "basi3p01", "basi4a16", "basn6a08",
    "f04n2c08", "z00n2c08", "z09n2c08", "s07i3p02", "ctzn0g04",
};

TEST(PngSuite, FilesCutShortAnywhereEndDefinedly) {
    for (const Reference& reference : references) {
        SCOPED_TRACE(reference.name);
        const Bytes file = readFile(suitePath(reference.name));
        for (size_t size = 0; size < file.size(); ++size) {
            // An exact-size copy, so that a read past the cut is caught.
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            expectDefinedOutcome(cut);
            if (HasFailure())
                FAIL() << "cut at " << size;
        }
    }
}

constexpr size_t sizeFieldsStart = 16;
constexpr size_t sizeFieldsEnd = 24;

TEST(PngSuite, FilesWithAnyByteChangedEndDefinedly) {
    const uint8_t flips[] = {0x01, 0xFF};
    for (const char* name : damageSamples) {
        SCOPED_TRACE(name);
        const Bytes file = readFile(suitePath(name));
        ASSERT_FALSE(file.empty());
        for (size_t at = 0; at < file.size(); ++at) {
            // Width and height have tests of their own: changed here they
            // mostly ask for huge images that take long to fill.
            if (at >= sizeFieldsStart && at < sizeFieldsEnd)
                continue;
            for (uint8_t flip : flips) {
                Bytes changed = file;
                changed[at] ^= flip;
                expectDefinedOutcome(changed);
                if (HasFailure())
                    FAIL() << "byte " << at << " xor " << int{flip};
            }
        }
    }
}

} // namespace
