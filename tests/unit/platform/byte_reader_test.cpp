/*
 * Checks ByteReader's helpers over nine sample bytes, 01 to 09: reads of one to eight bytes at an
 * offset in little- and big-endian order, the fits bounds test, and the cursor functions readByte,
 * skip and remaining, which move position.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const uint8_t sample[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
// A reader over all nine sample bytes, shared read-only by the tests.
const ByteReader reader{sample, sizeof sample};

TEST(ByteReader, ReadsNumbersAtAnOffset) {
    struct Case {
        const char* what;
        uint64_t read;
        uint64_t expected;
    };
    // Bytes past the end count as zero in their own place: little32 at offset 7 takes 08 09 00 00
    // and gives 0x0908, while big32 at 7 gives 0x08090000.
    const Case cases[] = {
        {"byte", byteAt(reader, 0), 0x01},
        {"last byte", byteAt(reader, 8), 0x09},
        {"little 16", little16(reader, 1), 0x0302},
        {"little 32", little32(reader, 1), 0x05040302},
        {"little 64", little64(reader, 1), 0x0908070605040302},
        {"big 16", big16(reader, 1), 0x0203},
        {"big 32", big32(reader, 1), 0x02030405},
        {"big 64", big64(reader, 1), 0x0203040506070809},
        // What lies past the end reads as 0, each byte in its own place.
        {"byte at the end", byteAt(reader, 9), 0},
        {"little 32 cut short", little32(reader, 7), 0x0908},
        {"big 32 cut short", big32(reader, 7), 0x08090000},
        {"little 64 cut short", little64(reader, 6), 0x090807},
        {"big 16 at the end", big16(reader, 9), 0},
        // Offsets that would wrap round to the start if added to.
        {"byte at SIZE_MAX", byteAt(reader, SIZE_MAX), 0},
        {"little 64 at SIZE_MAX - 3", little64(reader, SIZE_MAX - 3), 0},
        {"big 32 at SIZE_MAX", big32(reader, SIZE_MAX), 0},
        {"empty", little32(ByteReader{}, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read, c.expected) << c.what;
}

TEST(ByteReader, FitsOnlyWhatLiesInside) {
    struct Case {
        size_t offset;
        size_t count;
        bool fits;
    };
    // fits holds when offset + count is at most the size, 9, worked out without overflow: 9 with 0
    // fits, 10 with 0 does not, and SIZE_MAX - 4 with 8 fails rather than wrapping.
    const Case cases[] = {
        {0, 0, true},         {0, 9, true},         {0, 10, false},       {8, 1, true},
        {8, 2, false},        {9, 0, true},         {9, 1, false},        {10, 0, false},
        {1, SIZE_MAX, false}, {SIZE_MAX, 1, false}, {SIZE_MAX, 0, false}, {SIZE_MAX - 4, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fits(reader, c.offset, c.count), c.fits) << c.offset << " + " << c.count;
}

TEST(ByteReader, ReadsInOrderUpToTheEnd) {
    ByteReader r{sample, 3};
    uint8_t value = 0;
    ASSERT_TRUE(readByte(r, value));
    EXPECT_EQ(value, 0x01);
    EXPECT_EQ(remaining(r), 2u);
    // A failed skip leaves position unchanged: skipping three bytes from position 1 with two left
    // fails, and position stays 1.
    EXPECT_FALSE(skip(r, 3));
    EXPECT_EQ(r.position, 1u);
    EXPECT_TRUE(skip(r, 1));
    ASSERT_TRUE(readByte(r, value));
    EXPECT_EQ(value, 0x03);
    EXPECT_EQ(remaining(r), 0u);
    EXPECT_FALSE(readByte(r, value));
    // A failed readByte leaves the earlier value in place.
    EXPECT_EQ(value, 0x03);
    EXPECT_TRUE(skip(r, 0));
    EXPECT_FALSE(skip(r, SIZE_MAX));
    EXPECT_EQ(r.position, 3u);

    // A position set past the end leaves nothing to read.
    r.position = 5;
    EXPECT_EQ(remaining(r), 0u);
    EXPECT_FALSE(readByte(r, value));
    EXPECT_FALSE(skip(r, 1));
}

} // namespace
