// Loading a PNG: signature, chunk walk, header checks, the decoder's states
// and the size of the filtered data, including sizes that do not fit.
#include "media/png/png_decoder.h"
#include "platform/resources.h"
#include "tests/unit/media/png/png_test_support.h"

#include "tests/unit/code_numbers.h"

#include <gtest/gtest.h>

using namespace pngtest;

namespace {

// The default header's filtered data: filter type 0, then one sample 0x80. Tests below read raw[1]
// back as 0x80 to see that this byte came through the decode.
const Bytes onePixel = storedZlib({0, 0x80});

// A one-pixel grey image with extra chunks put after the header.
Bytes withChunks(const std::vector<Bytes>& extra, const Header& h = {}) {
    // The header chunk must come first, since a file whose first chunk is anything else is refused
    // as NotPng. Every extra chunk goes after it, in the order given.
    std::vector<Bytes> chunks = {chunk("IHDR", headerData(h))};
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    return pngFile(chunks);
}

// The loop checks a case with error None for success, state Parsed and source Bytes. Any other
// error must be the one recorded, with the decoder left Empty and with no source.
struct LoadCase {
    const char* what;
    Bytes file;
    PngError error; // None: loads
};

TEST(PngLoad, RefusesWhatIsNotATakenPng) {
    const Bytes good = imageFile({}, onePixel);
    // Changing byte 1 of the eight-byte signature is enough for the file to be refused as not a
    // PNG.
    Bytes badSignature = good;
    badSignature[1] = 'p';
    // Sixteen bytes: the signature followed by eight zero bytes, which is a chunk head of length 0
    // and type 0 rather than a header. The 15-byte prefix of a good file is refused the same way.
    Bytes sixteen = signature();
    sixteen.resize(16, 0);
    auto header = [](uint8_t depth, uint8_t type) {
        Header h;
        h.bitDepth = depth;
        h.colourType = type;
        return h;
    };
    auto sized = [](uint32_t width, uint32_t height) {
        Header h;
        h.width = width;
        h.height = height;
        return h;
    };
    Header zeroWidth, zeroHeight, interlace2, compression1, filter1;
    zeroWidth.width = 0;
    zeroHeight.height = 0;
    interlace2.interlace = 2;
    compression1.compression = 1;
    filter1.filter = 1;
    Bytes lowerCaseHeader = good;
    // Offset 12 is the first letter of the first chunk's type (8 signature bytes, then 4 length
    // bytes). The expected None shows that the first chunk is taken as the header even with a
    // lower-case first letter.
    lowerCaseHeader[12] = 'i';
    // The header's 13 bytes are read where they stand, whatever length the
    // chunk declares, so they must be inside the file.
    Bytes headerCutShort = pngFile({chunk("IHDR", {}, 0)});

    // "ABCD after IEND" still fails, so the walk does not stop at IEND. A second header is
    // accepted. For the limits: 16384 x 2048 is exactly 2^25 pixels and loads. 8192 x 4097 is 2^25
    // + 8192 and is refused. 26700 x 26700 is over the per-side limit and over the total.
    const LoadCase cases[] = {
        {"15 bytes", Bytes(good.begin(), good.begin() + 15), PngError::NotPng},
        {"signature and nothing readable", sixteen, PngError::NotPng},
        {"wrong signature", badSignature, PngError::NotPng},
        {"first chunk not the header", pngFile({chunk("IDAT", onePixel)}), PngError::NotPng},
        {"width 0", imageFile(zeroWidth, onePixel), PngError::NotPng},
        {"height 0", imageFile(zeroHeight, onePixel), PngError::NotPng},
        {"header type iHDR", lowerCaseHeader, PngError::None},
        {"header bytes past the end", headerCutShort, PngError::NotPng},
        {"ancillary chunk abcd", withChunks({chunk("abcd", {1, 2, 3})}), PngError::None},
        {"unknown critical chunk ABCD", withChunks({chunk("ABCD", {})}), PngError::Unsupported},
        {"ABCD after IEND", withChunks({chunk("IEND", {}), chunk("ABCD", {})}),
         PngError::Unsupported},
        {"second header", withChunks({chunk("IHDR", headerData({}))}), PngError::None},
        {"colour type 2 depth 4", imageFile(header(4, 2), onePixel), PngError::Unsupported},
        {"colour type 3 depth 16", imageFile(header(16, 3), onePixel), PngError::Unsupported},
        {"colour type 1", imageFile(header(8, 1), onePixel), PngError::Unsupported},
        {"colour type 5", imageFile(header(8, 5), onePixel), PngError::Unsupported},
        {"colour type 7", imageFile(header(8, 7), onePixel), PngError::Unsupported},
        {"grey depth 0", imageFile(header(0, 0), onePixel), PngError::Unsupported},
        {"grey depth 3", imageFile(header(3, 0), onePixel), PngError::Unsupported},
        {"grey depth 32", imageFile(header(32, 0), onePixel), PngError::Unsupported},
        {"truecolour alpha depth 4", imageFile(header(4, 6), onePixel), PngError::Unsupported},
        {"grey alpha depth 1", imageFile(header(1, 4), onePixel), PngError::Unsupported},
        {"interlace 2", imageFile(interlace2, onePixel), PngError::Unsupported},
        {"compression 1", imageFile(compression1, onePixel), PngError::Unsupported},
        {"filter method 1", imageFile(filter1, onePixel), PngError::Unsupported},
        // The pixel limit of every picture: 16384 a side, 2^25 in all.
        {"16384 x 2048", imageFile(sized(16384, 2048), onePixel), PngError::None},
        {"16385 x 1", imageFile(sized(16385, 1), onePixel), PngError::Unsupported},
        {"1 x 16385", imageFile(sized(1, 16385), onePixel), PngError::Unsupported},
        {"8192 x 4097", imageFile(sized(8192, 4097), onePixel), PngError::Unsupported},
        {"26700 x 26700", imageFile(sized(26700, 26700), onePixel), PngError::Unsupported},
    };
    // Each case starts from a freshly initialised decoder, so a failure in one case cannot leave
    // state that affects the next.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        PngDecoder decoder;
        pngInit(decoder);
        // The return value must be true exactly when no error is expected.
        EXPECT_EQ(pngLoadBytes(decoder, c.file.data(), c.file.size()), c.error == PngError::None);
        EXPECT_EQ(decoder.error, c.error);
        EXPECT_EQ(decoder.state, c.error == PngError::None ? PngState::Parsed : PngState::Empty);
        EXPECT_EQ(decoder.source, c.error == PngError::None ? PngSource::Bytes : PngSource::None);
        pngFree(decoder);
    }
}

// Each colour type is paired only with the depths it allows. Unsupported pairs are covered in the
// refusal test above.
TEST(PngLoad, AcceptsEveryStandardColourTypeAndDepth) {
    const struct {
        uint8_t colourType;
        std::vector<uint8_t> depths;
    } kinds[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& kind : kinds) {
        for (uint8_t depth : kind.depths) {
            SCOPED_TRACE(testing::Message() << int{kind.colourType} << "/" << int{depth});
            Header h;
            h.colourType = kind.colourType;
            h.bitDepth = depth;
            // Interlace is set to 1 for every kind, so Adam7 must be accepted together with each
            // colour type and depth.
            h.interlace = 1;
            const Bytes file = imageFile(h, onePixel);
            PngDecoder decoder;
            pngInit(decoder);
            EXPECT_TRUE(pngLoadBytes(decoder, file.data(), file.size()));
            EXPECT_EQ(decoder.colourType, kind.colourType);
            EXPECT_EQ(decoder.bitDepth, depth);
            EXPECT_EQ(decoder.interlace, 1);
            pngFree(decoder);
        }
    }
}

// The palette and image chunks after the first of each kind must be ignored. The second PLTE here
// is a different size and would change paletteCount if it were taken.
TEST(PngLoad, KeepsTheFirstPaletteAndImageChunk) {
    const Bytes file =
        withChunks({chunk("tEXt", {'a', 0, 'b'}), chunk("PLTE", {1, 2, 3, 4, 5, 6, 7}),
                    chunk("IDAT", onePixel), chunk("PLTE", {9, 9, 9}), chunk("IDAT", {1, 2}),
                    chunk("IEND", {})});
    PngDecoder decoder;
    pngInit(decoder);
    ASSERT_TRUE(pngLoadBytes(decoder, file.data(), file.size()));
    // The decoder keeps the caller's bytes by pointer, so file stays alive until pngFree.
    EXPECT_EQ(decoder.data, file.data());
    EXPECT_EQ(decoder.dataSize, file.size());
    // The header data starts 16 bytes in: 8 signature bytes, then the chunk's length and type.
    EXPECT_EQ(decoder.header, file.data() + 16);
    EXPECT_EQ(decoder.width, 1u);
    EXPECT_EQ(decoder.height, 1u);
    // Signature 8, header chunk 25, tEXt 15, PLTE chunk header 8.
    EXPECT_EQ(decoder.palette, file.data() + 8 + 25 + 15 + 8);
    // Both palette and firstImageChunk point into the file. palette points past the PLTE chunk
    // head at its data, while firstImageChunk points at the IDAT chunk's own start. That start
    // lies after all 19 bytes of PLTE: 8 of head, 7 of data and 4 of checksum.
    EXPECT_EQ(decoder.paletteCount, 2u); // 7 bytes: two whole entries
    EXPECT_EQ(decoder.firstImageChunk, file.data() + 8 + 25 + 15 + 19);
    pngFree(decoder);
}

TEST(PngLoad, IgnoresChecksums) {
    Bytes file = imageFile({}, onePixel);
    // Offset 29 is 8 + 8 + 13, the header chunk's checksum. Each is flipped by XOR with 0x5A, and
    // the decode must still succeed.
    for (size_t crc : {size_t{29}, file.size() - 4}) // the header's and IEND's
        file[crc] ^= 0x5A;
    PngDecoder decoder;
    ASSERT_TRUE(loadAndDecode(decoder, file));
    EXPECT_EQ(decoder.raw[1], 0x80);
    pngFree(decoder);
}

// A chunk whose length runs past the end of the file is taken as absent,
// whatever the length: the walk stops before it without wrapping around.
TEST(PngLoad, ChunkLengthsPastTheEndEndTheWalk) {
    // Each chunk adds 12 bytes of length, type and checksum. 0xFFFFFFF4 + 12 wraps to exactly 0 in
    // 32 bits, and 0xFFFFFFF3 + 12 gives 0xFFFFFFFF, so an end computed by plain 32-bit addition
    // would land back inside the file or on its last byte.
    for (uint32_t length : {0xFFFFFFFFu, 0xFFFFFFF4u, 0xFFFFFFF3u, 0x80000000u, 16u}) {
        SCOPED_TRACE(length);
        // A chunk that would hide an unknown critical chunk, and an IDAT
        // that would be the image, if the walk went on.
        const Bytes file =
            withChunks({chunk("abcd", {}, length), chunk("ABCD", {}), chunk("IDAT", onePixel)});
        PngDecoder decoder;
        pngInit(decoder);
        // Loading still succeeds, because the header lies before the bad length. Only what follows
        // it is lost.
        ASSERT_TRUE(pngLoadBytes(decoder, file.data(), file.size()));
        EXPECT_EQ(decoder.firstImageChunk, nullptr);
        // With no image chunk found, decoding fails as NotPng, not as a size or state error.
        EXPECT_FALSE(pngDecode(decoder));
        EXPECT_EQ(decoder.error, PngError::NotPng);
        pngFree(decoder);
    }
}

TEST(PngLoad, AFileCutInsideAChunkEndsBeforeIt) {
    const Bytes whole = withChunks({chunk("IDAT", onePixel), chunk("ABCD", {1, 2, 3, 4})});
    // Dropping the last byte cuts into ABCD's checksum. The walk therefore ends before ABCD and
    // never sees the unknown critical chunk, while the whole file reaches it and is refused.
    const Bytes cut(whole.begin(), whole.end() - 1);
    PngDecoder decoder;
    ASSERT_TRUE(loadAndDecode(decoder, cut));
    // pngFree followed by pngInit makes the same record usable for the second load.
    pngFree(decoder);
    pngInit(decoder);
    EXPECT_FALSE(pngLoadBytes(decoder, whole.data(), whole.size()));
    EXPECT_EQ(decoder.error, PngError::Unsupported);
}

// The error numbers are those the png-decode tool prints; a zeroed record
// is an empty decoder with no error and no source.
TEST(PngDecoderState, CodeNumbersAndTexts) {
    // Each error is paired with the number it must have, and pngErrorText is handed over so that
    // its text for each code is checked as well.
    expectCodeNumbers<PngError>(
        {
            {PngError::None, 0},
            {PngError::NotEmpty, 0x1002},
            {PngError::NotPng, 0x2000},
            {PngError::Unsupported, 0x2001},
            {PngError::WrongState, 0x2003},
            {PngError::Bitmap, 0x2006},
            {PngError::NoResource, 0x3001},
            {PngError::ResourceUnreadable, 0x3002},
        },
        pngErrorText);
    // Empty and None must be zero for a zero-filled record to start out empty and without a
    // source, which parsedHeader below relies on when it builds PngDecoder{}.
    EXPECT_EQ(static_cast<uint32_t>(PngState::Empty), 0u);
    EXPECT_EQ(static_cast<uint32_t>(PngState::Parsed), 1u);
    EXPECT_EQ(static_cast<uint32_t>(PngState::Decoded), 2u);
    EXPECT_EQ(static_cast<uint32_t>(PngSource::None), 0u);
    EXPECT_EQ(static_cast<uint32_t>(PngSource::Resource), 1u);
    EXPECT_EQ(static_cast<uint32_t>(PngSource::Bytes), 2u);
}

// The required order is load, then decode, then make bitmaps. Each call made too early or repeated
// fails with the error checked after it, and the decoder's state does not advance.
TEST(PngDecoderState, OperationsOutOfOrderAreRefused) {
    const Bytes file = imageFile({}, onePixel);
    PngDecoder decoder;
    pngInit(decoder);
    EXPECT_FALSE(pngDecode(decoder));
    EXPECT_EQ(decoder.error, PngError::WrongState);
    EXPECT_EQ(pngMakeBitmap(decoder), nullptr);
    EXPECT_EQ(decoder.error, PngError::WrongState);

    ASSERT_TRUE(pngLoadBytes(decoder, file.data(), file.size()));
    // A second load on a Parsed decoder is refused as NotEmpty, not WrongState.
    EXPECT_FALSE(pngLoadBytes(decoder, file.data(), file.size()));
    EXPECT_EQ(decoder.error, PngError::NotEmpty);
    EXPECT_EQ(pngMakeBitmap(decoder), nullptr);
    EXPECT_EQ(decoder.error, PngError::WrongState);

    ASSERT_TRUE(pngDecode(decoder));
    EXPECT_EQ(decoder.state, PngState::Decoded);
    EXPECT_EQ(decoder.error, PngError::None);
    uint8_t* raw = decoder.raw;
    EXPECT_FALSE(pngDecode(decoder)); // would lose the buffer
    EXPECT_EQ(decoder.error, PngError::WrongState);
    // The refused decode leaves the first buffer in place.
    EXPECT_EQ(decoder.raw, raw);
    EXPECT_FALSE(pngLoadBytes(decoder, file.data(), file.size()));
    EXPECT_EQ(decoder.error, PngError::NotEmpty);

    pngFree(decoder);
    static const PngDecoder empty{}; // static: its padding is zero too
    // After pngFree every byte equals a zero record, so a reload works without calling pngInit
    // again.
    EXPECT_EQ(std::memcmp(&decoder, &empty, sizeof decoder), 0);
    EXPECT_TRUE(pngLoadBytes(decoder, file.data(), file.size()));
    pngFree(decoder);
}

TEST(PngDecoderState, AFailedLoadOrDecodeLeavesNothingBehind) {
    const Bytes bad = withChunks({chunk("ABCD", {})});
    const Bytes noImage = withChunks({});
    const Bytes good = imageFile({}, onePixel);
    PngDecoder decoder;
    pngInit(decoder);
    // The failed load leaves the decoder Empty, so the next load is accepted on the same record.
    EXPECT_FALSE(pngLoadBytes(decoder, bad.data(), bad.size()));
    EXPECT_EQ(decoder.state, PngState::Empty);
    EXPECT_EQ(decoder.source, PngSource::None);
    // withChunks({}) holds a header and no image chunk, so loading passes and decoding fails.
    ASSERT_TRUE(pngLoadBytes(decoder, noImage.data(), noImage.size())); // loads again
    EXPECT_FALSE(pngDecode(decoder));
    // A failed decode stays Parsed with no raw buffer. pngFree is still called before the record
    // is reused.
    EXPECT_EQ(decoder.state, PngState::Parsed);
    EXPECT_EQ(decoder.raw, nullptr);
    pngFree(decoder);
    EXPECT_TRUE(loadAndDecode(decoder, good));
    pngFree(decoder);
}

TEST(PngDecoderState, LoadsFromRawDataResources) {
    clearResources();
    const Bytes file = imageFile({}, onePixel);
    // Only 401 is stored under the raw-data resource type; 402 has the same bytes under a named
    // type.
    installResource(resourceTypeRcData, 401, file);
    installResource("IMG", 402, file);

    PngDecoder decoder;
    pngInit(decoder);
    EXPECT_FALSE(pngLoadResource(decoder, 402)); // only raw data resources hold PNGs
    EXPECT_EQ(decoder.error, PngError::NoResource);
    // Resource 403 was never installed.
    EXPECT_FALSE(pngLoadResource(decoder, 403));
    EXPECT_EQ(decoder.error, PngError::NoResource);

    ASSERT_TRUE(pngLoadResource(decoder, 401));
    EXPECT_EQ(decoder.source, PngSource::Resource);
    EXPECT_EQ(decoder.state, PngState::Parsed);
    // Loading into an already loaded decoder is refused as NotEmpty, even with a resource that
    // exists.
    EXPECT_FALSE(pngLoadResource(decoder, 401));
    EXPECT_EQ(decoder.error, PngError::NotEmpty);
    ASSERT_TRUE(pngDecode(decoder));
    EXPECT_EQ(decoder.raw[1], 0x80);
    pngFree(decoder);
    EXPECT_EQ(decoder.source, PngSource::None);

    // Three signature bytes are too short for a PNG. The failed load leaves the source at None,
    // not Resource.
    installResource(resourceTypeRcData, 404, {137, 80, 78});
    EXPECT_FALSE(pngLoadResource(decoder, 404));
    EXPECT_EQ(decoder.error, PngError::NotPng);
    EXPECT_EQ(decoder.source, PngSource::None);
    clearResources();
}

TEST(PngDecoderState, EmptyBytesCannotBeLoaded) {
    PngDecoder decoder;
    pngInit(decoder);
    const uint8_t byte = 0;
    // A zero length is refused as ResourceUnreadable whether the pointer is valid or null.
    EXPECT_FALSE(pngLoadBytes(decoder, &byte, 0));
    EXPECT_EQ(decoder.error, PngError::ResourceUnreadable);
    EXPECT_FALSE(pngLoadBytes(decoder, nullptr, 0));
    EXPECT_EQ(decoder.error, PngError::ResourceUnreadable);
}

// Builds a decoder as if a header had just been parsed, with no file behind it. This lets
// pngRawSize and pngDecode see sizes that no test file needs to hold.
PngDecoder parsedHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                        uint8_t interlace) {
    PngDecoder decoder{};
    decoder.width = width;
    decoder.height = height;
    decoder.bitDepth = depth;
    decoder.colourType = colourType;
    decoder.interlace = interlace;
    decoder.state = PngState::Parsed;
    return decoder;
}

// Each row costs one filter byte plus its packed samples rounded up to whole bytes. For example, 3
// x 5 at 16-bit truecolour with alpha is 3 * 4 * 2 = 24 bytes, plus 1, giving 25 per row and 125
// in all.
TEST(PngRawSize, CountsFilterBytesAndTheAdam7PassesThatExist) {
    const struct {
        uint32_t width, height;
        uint8_t depth, colourType, interlace;
        uint32_t size;
    } cases[] = {
        {1, 1, 1, 0, 0, 2},
        {9, 2, 1, 0, 0, 6},    // 9 bits round up to 2 bytes
        {3, 5, 16, 6, 0, 125}, // 24 bytes a row
        {5, 1, 2, 3, 0, 3},
        {1, 1, 8, 2, 1, 4}, // pass 1 only
        // 3 wide, 100 high: passes 1, 3, 4, 5, 6, 7 (pass 2 starts at column 4).
        {3, 100, 8, 0, 1, 13 * 2 + 12 * 2 + 25 * 2 + 25 * 3 + 50 * 2 + 50 * 4},
        // 100 wide, 3 high: passes 1, 2, 4, 5, 6, 7 (pass 3 starts at row 4).
        {100, 3, 8, 0, 1, 14 + 13 + 26 + 51 + 51 * 2 + 101},
        {2, 1, 8, 0, 1, 2 + 2}, // passes 1 and 6
        {1, 2, 8, 0, 1, 2 + 2}, // passes 1 and 7
        {8, 8, 1, 0, 1, 2 + 2 + 2 * 1 + 2 * 2 + 2 * 2 + 2 * 4 + 2 * 4},
    };
    // Worked Adam7 case, 3 x 100 at 8 bits: pass 1 has 13 rows of 1 pixel (2 bytes each). Pass 3
    // has 12 such rows and pass 4 has 25. Pass 5 has 25 rows of pixels 0 and 2 (3 bytes each),
    // pass 6 has 50 rows of pixel 1, and pass 7 has 50 rows of 3 pixels (4 bytes each).
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " depth " << int{c.depth} << " type "
                     << int{c.colourType} << " interlace " << int{c.interlace});
        uint32_t size = 0;
        EXPECT_TRUE(
            pngRawSize(parsedHeader(c.width, c.height, c.depth, c.colourType, c.interlace), size));
        EXPECT_EQ(size, c.size);
    }
}

// Edge cases: 65536 wide at 8-bit grey is 65537 bytes a row, and 65535 rows give 2^32 - 1, the
// largest size that fits. At 1 bit, 0xFFFFFFFF pixels pack into 2^29 bytes plus the filter byte.
TEST(PngRawSize, SizesBeyond32BitsAreRefusedBeforeAnyAllocation) {
    const struct {
        uint32_t width, height;
        uint8_t depth, colourType, interlace;
        bool fits;
    } cases[] = {
        {65536, 65535, 8, 0, 0, true},  // 65537 x 65535 = 2^32 - 1
        {65536, 65536, 8, 0, 0, false}, // 65537 x 65536
        {65535, 65536, 8, 0, 0, false}, // exactly 2^32
        {0xFFFFFFFF, 0xFFFFFFFF, 16, 6, 0, false},
        {0xFFFFFFFF, 1, 16, 6, 0, false}, // one row of 32 GiB
        {0xFFFFFFFF, 1, 1, 0, 0, true},   // one row of 512 MiB
        {0x7FFFFFFF, 0x7FFFFFFF, 1, 0, 1, false},
        {0xFFFFFFFF, 0xFFFFFFFF, 8, 0, 1, false},
        {0xFFFFFFFF, 0xFFFFFFFF, 1, 0, 1, false},
        {4096, 131072, 16, 6, 1, false}, // every pass fits; their sum does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        PngDecoder decoder = parsedHeader(c.width, c.height, c.depth, c.colourType, c.interlace);
        uint32_t size = 0;
        // A size that does not fit must be reported as not fitting, not wrapped down to a small
        // value.
        EXPECT_EQ(pngRawSize(decoder, size), c.fits);
        if (!c.fits) {
            // The decode is refused with Unsupported, no raw buffer is allocated, and the state
            // stays Parsed.
            EXPECT_FALSE(pngDecode(decoder));
            EXPECT_EQ(decoder.error, PngError::Unsupported);
            EXPECT_EQ(decoder.raw, nullptr);
            EXPECT_EQ(decoder.state, PngState::Parsed);
        }
    }
}

} // namespace
