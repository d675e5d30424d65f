// The encoder: exact streams for small inputs (checked against the test's
// own bit writer), round trips through the decoder with every way of
// widening and resetting, and the streams it refuses to write.
#include "tests/unit/content/lzw_test_support.h"

#include "authoring/lzw_encoder.h"
#include "content/lzw.h"

#include "tests/unit/code_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using lzwtest::bytesOf;
using lzwtest::Code;
using lzwtest::decodeBytes;
using lzwtest::nineBits;
using lzwtest::packBits;

// Options that move only the reset point; the refusals below show that 259 and 4097 are refused,
// and 260 is the smallest point used here.
LzwEncodeOptions resettingAt(uint32_t resetAt) {
    LzwEncodeOptions options;
    options.resetAt = resetAt;
    return options;
}

// Options that add a widen code before each given code position, counted from 0 over the codes
// written. A position may repeat, and each repeat adds one more bit.
LzwEncodeOptions widenedBefore(std::vector<size_t> positions) {
    LzwEncodeOptions options;
    options.widenBefore = std::move(positions);
    return options;
}

// Options that widen ahead of need by the given margin. For the two bytes "ab", a margin of 413
// still leaves every code at 9 bits, while 414 widens right after the first code.
LzwEncodeOptions widenedEarlyBy(uint32_t margin) {
    LzwEncodeOptions options;
    options.widenEarlyBy = margin;
    return options;
}

TEST(LzwEncode, WritesTheExpectedCodes) {
    // Codes 256, 257 and 258 are the end, widen and reset codes, and entries start at 259. For
    // "aaaa", 'a' is written and "aa" becomes 259. Then "aa" is matched and written as 259 while
    // "aaa" becomes 260, and the last 'a' and the end code follow.
    const struct {
        const char* name;
        std::string input;
        LzwEncodeOptions options;
        std::vector<Code> codes;
    } cases[] = {
        {"one byte", "A", {}, nineBits({'A', 256})},
        {"a run", "aaaa", {}, nineBits({'a', 259, 'a', 256})},
        {"repeats", "ababab", {}, nineBits({'a', 'b', 259, 259, 256})},
        // Every entry would be 260: a reset instead, and the string written
        // just before, plus the next byte, becomes 259.
        {"reset each time", "abab", resettingAt(260),
         nineBits({'a', 'b', 258, 'a', 258, 'b', 256})},
        {"entry 259 taken at the reset", "abbb", resettingAt(260),
         nineBits({'a', 'b', 258, 259, 256})},
        {"a longer string before the reset", "aaaa", resettingAt(260),
         nineBits({'a', 259, 258, 'a', 256})},
        {"extra widen", "ab", widenedBefore({1}), {{'a', 9}, {257, 9}, {'b', 10}, {256, 10}}},
        {"extra widens before the end code",
         "ab",
         widenedBefore({2, 2}),
         {{'a', 9}, {'b', 9}, {257, 9}, {257, 10}, {256, 11}}},
        {"widen early, not needed", "ab", widenedEarlyBy(413), nineBits({'a', 'b', 256})},
        {"widen early", "ab", widenedEarlyBy(414), {{'a', 9}, {257, 9}, {'b', 10}, {256, 10}}},
    };
    // Each case must give exactly the packed codes and also decode back to its input, so every
    // expected stream is one the decoder reads.
    for (const auto& c : cases) {
        LzwStream stream;
        std::vector<uint8_t> input = bytesOf(c.input);
        ASSERT_EQ(lzwEncode(input.data(), input.size(), c.options, stream), LzwEncodeResult::Ok)
            << c.name;
        EXPECT_EQ(stream.bytes, packBits(c.codes)) << c.name;
        EXPECT_EQ(decodeBytes(stream.bytes).output, c.input) << c.name;
    }
}

// Reads codes back bit by bit, following widen and reset codes, up to and
// including the end code.
std::vector<Code> unpackCodes(const std::vector<uint8_t>& bytes) {
    std::vector<Code> codes;
    size_t bit = 0;
    int width = 9;
    // Stops when fewer bits are left than the current width, so the padding at the end is never
    // read as a code.
    while (bit + width <= bytes.size() * 8) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i, ++bit)
            value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
        // Each code keeps the width it was read at, which the widen check in the test below
        // compares against.
        codes.push_back({value, width});
        if (value == 256)
            break;
        // The widen code itself is read at the old width; only the codes after it are one bit
        // wider.
        if (value == 257)
            ++width;
        // A reset code takes the width back to 9.
        if (value == 258)
            width = 9;
    }
    return codes;
}

// Without an early widen, a widen code comes only right before a code that
// does not fit in the width it had.
TEST(LzwEncode, WidensOnlyWhenACodeNeedsIt) {
    // A random input and a wordy one of the largest size the player takes, each long enough for
    // several widens.
    const std::vector<uint8_t> inputs[] = {
        lzwtest::randomBytes(3000, 7),
        lzwtest::wordyBytes(lzwMaxOutput, 8),
    };
    for (const std::vector<uint8_t>& input : inputs) {
        LzwStream stream;
        ASSERT_EQ(lzwEncode(input.data(), input.size(), stream), LzwEncodeResult::Ok);
        std::vector<Code> codes = unpackCodes(stream.bytes);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back().value, 256u);
        EXPECT_LT(codes.front().value, 256u);
        size_t widens = 0;
        for (size_t i = 0; i + 1 < codes.size(); ++i) {
            if (codes[i].value != 257)
                continue;
            ++widens;
            const Code& next = codes[i + 1];
            // A widen must be followed by another widen or by a code that needs the new bit: after
            // a widen read at width 9, the next code is 512 or more.
            EXPECT_TRUE(next.value == 257 || next.value >= (1u << codes[i].width))
                << "code " << i << " of " << codes.size();
        }
        // The widen count the encoder reports must match the widen codes found in the stream.
        EXPECT_EQ(widens, stream.widens);
        EXPECT_GE(widens, 3u);
        EXPECT_EQ(decodeBytes(stream.bytes).output, std::string(input.begin(), input.end()));
    }
}

// minimumResets is checked only when the whole input is encoded with the reset point at 4096.
struct NamedData {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t minimumResets; // with the default reset point
};

std::vector<NamedData> roundTripData() {
    std::vector<NamedData> data = {
        {"one byte", {0x00}, 0},
        {"two bytes", {0xFF, 0xFF}, 0},
        {"every byte value", {}, 0},
        {"random, short", lzwtest::randomBytes(100, 1), 0},
        {"random, many fills", lzwtest::randomBytes(20000, 2), 3},
        {"words, short", lzwtest::wordyBytes(500, 3), 0},
        {"words, many fills", lzwtest::wordyBytes(lzwMaxOutput, 4), 2},
        {"one byte repeated", std::vector<uint8_t>(lzwMaxOutput, 'a'), 0},
        {"two bytes alternating", {}, 0},
        {"a counter", {}, 1},
    };
    // Entries 2, 8 and 9 are filled here by index, so reordering the list above puts these bytes
    // in the wrong inputs.
    for (int b = 0; b < 256; ++b)
        data[2].bytes.push_back(static_cast<uint8_t>(b));
    for (int i = 0; i < 60000; ++i)
        data[8].bytes.push_back(i % 2 ? 'x' : 'y');
    // 8000 counter values of two bytes each, high byte first: 16 000 bytes.
    for (int i = 0; i < 8000; ++i) {
        data[9].bytes.push_back(static_cast<uint8_t>(i >> 8));
        data[9].bytes.push_back(static_cast<uint8_t>(i));
    }
    return data;
}

TEST(LzwEncode, RoundTripsThroughTheDecoder) {
    // Resets at 700, widens 300 codes early and adds widens before codes 3, 3 and 10, all in one
    // stream.
    LzwEncodeOptions combined = resettingAt(700);
    combined.widenEarlyBy = 300;
    combined.widenBefore = {3, 3, 10};
    // Small dictionaries and wide codes make long streams: those encodings
    // take the first bytes of each input only, so that the stream stays
    // within what the player reads.
    const struct {
        const char* name;
        LzwEncodeOptions options;
        size_t inputBytes;
    } encodings[] = {
        {"as needed", {}, lzwMaxOutput},
        {"widen 100 early", widenedEarlyBy(100), 15000},
        {"widen 1000 early", widenedEarlyBy(1000), 15000},
        {"extra widens", widenedBefore({1, 1, 2, 40}), 15000},
        {"reset at 260", resettingAt(260), 4000},
        {"reset at 261", resettingAt(261), 4000},
        {"reset at 512", resettingAt(512), 20000},
        {"reset at 513", resettingAt(513), 20000},
        {"reset at 4000", resettingAt(4000), lzwMaxOutput},
        {"combined", combined, 20000},
    };
    for (const NamedData& data : roundTripData()) {
        for (const auto& encoding : encodings) {
            // Each input is cut to what the encoding may take; shorter inputs pass whole.
            size_t length = std::min(data.bytes.size(), encoding.inputBytes);
            const std::string expected(data.bytes.begin(), data.bytes.begin() + length);
            LzwEncodeOptions options = encoding.options;
            if (!options.widenBefore.empty() && length < 1000)
                options.widenBefore = {1}; // positions past the end code are refused
            LzwStream stream;
            ASSERT_EQ(lzwEncode(data.bytes.data(), length, options, stream), LzwEncodeResult::Ok)
                << data.name << ", " << encoding.name;
            lzwtest::Decoded d = decodeBytes(stream.bytes);
            EXPECT_EQ(d.result, DecodeResult::Ok) << data.name << ", " << encoding.name;
            EXPECT_TRUE(d.output == expected) << data.name << ", " << encoding.name;
            // Reset minimums apply only to encodings that keep 4096 as the reset point and to
            // inputs encoded whole; a cut input or a smaller dictionary gives other counts.
            if (options.resetAt == 4096 && length == data.bytes.size()) {
                EXPECT_GE(stream.resets, data.minimumResets) << data.name << ", " << encoding.name;
            }
        }
    }
}

TEST(LzwEncode, RefusesWhatCannotBeWritten) {
    const std::vector<uint8_t> small = bytesOf("abc");
    // 24 widens before the second code would take codes from 9 bits to 33.
    LzwEncodeOptions past32Bits = widenedBefore(std::vector<size_t>(24, 1));
    // Random bytes of 40 000 make a stream past the decoder's input limit, while lzwMaxOutput + 1
    // bytes are past the most the decoder writes.
    const struct {
        const char* name;
        std::vector<uint8_t> input;
        LzwEncodeOptions options;
        LzwEncodeResult result;
    } cases[] = {
        {"empty input", {}, {}, LzwEncodeResult::Empty},
        {"input past the output limit",
         std::vector<uint8_t>(lzwMaxOutput + 1, 'a'),
         {},
         LzwEncodeResult::InputTooLong},
        {"stream past the input limit",
         lzwtest::randomBytes(40000, 5),
         {},
         LzwEncodeResult::StreamTooLong},
        {"reset too early", small, resettingAt(259), LzwEncodeResult::BadOptions},
        {"reset past the last slot", small, resettingAt(4097), LzwEncodeResult::BadOptions},
        {"widen before the first code", small, widenedBefore({0}), LzwEncodeResult::BadOptions},
        {"widen past the end code", small, widenedBefore({4}), LzwEncodeResult::BadOptions},
        {"width past 32", small, past32Bits, LzwEncodeResult::BadOptions},
        {"widen far too early", small, widenedEarlyBy((1u << 30) + 1), LzwEncodeResult::BadOptions},
    };
    for (const auto& c : cases) {
        LzwStream stream;
        // The stream starts non-empty, so each case also shows that a refusal leaves it empty
        // rather than holding old or partial bytes.
        stream.bytes = {1, 2, 3};
        EXPECT_EQ(lzwEncode(c.input.data(), c.input.size(), c.options, stream), c.result) << c.name;
        EXPECT_TRUE(stream.bytes.empty()) << c.name;
    }
    // 23 widens reach width 32, which is still readable.
    LzwStream stream;
    ASSERT_EQ(
        lzwEncode(small.data(), small.size(), widenedBefore(std::vector<size_t>(23, 1)), stream),
        LzwEncodeResult::Ok);
    EXPECT_EQ(decodeBytes(stream.bytes).output, "abc");
}

// Streams past the player's limits, written on purpose: the decoder
// refuses them rather than run past its buffers.
TEST(LzwEncode, StreamsPastThePlayersLimitsAreRefusedByTheDecoder) {
    const struct {
        const char* name;
        std::vector<uint8_t> input;
        DecodeResult result;
    } cases[] = {
        {"output at the limit", lzwtest::wordyBytes(lzwMaxOutput, 6), DecodeResult::Ok},
        {"output past the limit", lzwtest::wordyBytes(lzwMaxOutput + 1, 6), DecodeResult::Corrupt},
        {"one byte past the limit", std::vector<uint8_t>(lzwMaxOutput + 1, 'a'),
         DecodeResult::Corrupt},
        {"stream past the input limit", lzwtest::randomBytes(40000, 5), DecodeResult::Corrupt},
    };
    LzwEncodeOptions options;
    // With the player's limits off the encoder writes these streams, so the decoder's own refusals
    // can be checked.
    options.withinPlayerLimits = false;
    for (const auto& c : cases) {
        LzwStream stream;
        ASSERT_EQ(lzwEncode(c.input.data(), c.input.size(), options, stream), LzwEncodeResult::Ok)
            << c.name;
        lzwtest::Decoded d = decodeBytes(stream.bytes);
        EXPECT_EQ(d.result, c.result) << c.name;
        // Output is compared only where the decode succeeds; a refused stream's output is not
        // checked.
        if (c.result == DecodeResult::Ok) {
            EXPECT_TRUE(d.output == std::string(c.input.begin(), c.input.end())) << c.name;
        }
    }
}

// The numbers are those the lzw-encode tool prints beside the texts.
TEST(LzwEncode, ResultNumbersAndTexts) {
    // Pins each result to the number the tool prints for it, so renumbering a result breaks this
    // test.
    expectCodeNumbers<LzwEncodeResult>(
        {
            {LzwEncodeResult::Ok, 0},
            {LzwEncodeResult::Empty, -1},
            {LzwEncodeResult::InputTooLong, -2},
            {LzwEncodeResult::StreamTooLong, -3},
            {LzwEncodeResult::BadOptions, -4},
        },
        lzwEncodeResultText);
}

} // namespace
