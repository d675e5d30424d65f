// Inflating the image data: the zlib stream read across IDAT chunks,
// stored, fixed and dynamic blocks, and every kind of corrupt stream, which
// must fail without touching memory outside the raw buffer.
#include "media/png/png_decoder.h"
#include "tests/unit/media/png/png_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pngtest;

namespace {

// An image whose raw buffer holds exactly size bytes: one row of 8-bit grey.
// Grey 8-bit rows of (1 + width) bytes making size in all: one row, or as
// few equal rows as keep the width within the pixel limit.
Header rawOfSize(uint32_t size) {
    // The width starts at size - 1, so a single row holds the filter byte plus size - 1 pixels.
    // The height is set only when the loop below finds a row count that divides size.
    Header h;
    h.width = size - 1;
    // Row counts are tried upward from 2. A divisor narrows the width, and the loop stops once the
    // width is within the limit. For 70000, if 69999 is too wide, 2 rows give a width of 34999.
    for (uint32_t rows = 2; h.width > static_cast<uint32_t>(ui::maxPictureSide); ++rows) {
        if (size % rows == 0) {
            h.height = rows;
            h.width = size / rows - 1;
        }
    }
    return h;
}

// The file with the stream split into IDAT chunks at the offsets given.
Bytes splitImage(const Header& h, const Bytes& zlib, const std::vector<size_t>& cuts) {
    // Each cut is an absolute offset into the stream, not a chunk length, so cuts must not
    // decrease. There is always one more image chunk than cuts.
    std::vector<Bytes> chunks = {chunk("IHDR", headerData(h))};
    size_t from = 0;
    for (size_t cut : cuts) {
        // Two equal neighbouring cuts, or a cut of 0 first, give an IDAT chunk of length zero.
        chunks.push_back(chunk("IDAT", Bytes(zlib.begin() + from, zlib.begin() + cut)));
        from = cut;
    }
    // Whatever follows the last cut forms the final chunk. A cut at zlib.size() therefore leaves
    // this chunk empty.
    chunks.push_back(chunk("IDAT", Bytes(zlib.begin() + from, zlib.end())));
    chunks.push_back(chunk("IEND", {}));
    return pngFile(chunks);
}

// Outcome of one load and decode. The raw bytes are copied out, so they outlive the decoder that
// is freed inside inflateFile.
struct Inflated {
    bool ok;
    PngError error;
    Bytes raw;
};

Inflated inflateFile(const Bytes& file) {
    PngDecoder decoder;
    // The error is read from the decoder only after loadAndDecode has run. The raw copy is filled
    // in below.
    Inflated result{loadAndDecode(decoder, file), PngError::None, {}};
    result.error = decoder.error;
    if (decoder.raw != nullptr)
        result.raw.assign(decoder.raw, decoder.raw + decoder.rawSize);
    // Every failing case checks that a failed decode leaves no raw buffer behind and no Decoded
    // state.
    if (!result.ok) {
        EXPECT_EQ(decoder.raw, nullptr);
        EXPECT_NE(decoder.state, PngState::Decoded);
    }
    pngFree(decoder);
    return result;
}

// The file carries the stream in a single image chunk, for an image whose raw buffer is exactly
// rawSize bytes.
Inflated inflateRaw(uint32_t rawSize, const Bytes& zlib) {
    return inflateFile(imageFile(rawOfSize(rawSize), zlib));
}

// A zlib stream: header 78 01, the blocks the body writes, then an
// Adler-32 of zeros (it is not checked).
Bytes zlibOf(const std::function<void(BitWriter&)>& body, uint8_t cmf = 0x78, uint8_t flg = 0x01) {
    // The two header bytes can be overridden, so the corrupt-stream cases can vary the method,
    // window, dictionary and check fields while keeping the same body.
    BitWriter w;
    w.bits(cmf, 8);
    w.bits(flg, 8);
    body(w);
    // Pads the last partial byte with zero bits, so the four trailer bytes start on a byte
    // boundary.
    w.align();
    w.bytes.insert(w.bytes.end(), {0, 0, 0, 0});
    return w.bytes;
}

void fixedBlockHeader(BitWriter& w, bool final) {
    w.bits(final ? 1 : 0, 1);
    // Block type 1 selects the fixed Huffman codes. It is written after the one-bit final flag.
    w.bits(1, 2);
}

// A fixed-code match: length symbol and extra bits, then the 5-bit distance
// symbol and its extra bits.
void fixedMatch(BitWriter& w, int lengthSymbol, uint32_t lengthExtra, int lengthExtraBits,
                int distanceSymbol, uint32_t distanceExtra, int distanceExtraBits) {
    fixedSymbol(w, lengthSymbol);
    w.bits(lengthExtra, lengthExtraBits);
    // Distance symbols go through code(), like the Huffman symbols. The extra bits go through
    // bits().
    w.code(static_cast<uint32_t>(distanceSymbol), 5);
    w.bits(distanceExtra, distanceExtraBits);
}

// A complete literal/length code: every literal 9 bits, end-of-block 2,
// lengths 3 (257) and 4 (258) 3 bits each.
std::vector<uint8_t> sampleLiteralLengths() {
    // The code is complete. 256 literals at 2^-9 sum to 1/2, end-of-block at 2 bits adds 1/4, and
    // the two 3-bit lengths add 1/4, for a total of exactly 1.
    std::vector<uint8_t> lengths(259, 9);
    lengths[256] = 2;
    lengths[257] = 3;
    lengths[258] = 3;
    return lengths;
}

// A dynamic block's header from its two code length lists, written with
// repeat codes where they fit.
void dynamicBlock(BitWriter& w, bool final, const std::vector<uint8_t>& literalLengths,
                  const std::vector<uint8_t>& distanceLengths) {
    // Both lists are joined before run-length coding, so a repeat may carry from the last literal
    // length into the distance lengths.
    std::vector<uint8_t> all = literalLengths;
    all.insert(all.end(), distanceLengths.begin(), distanceLengths.end());
    dynamicHeader(w, final, static_cast<int>(literalLengths.size()),
                  static_cast<int>(distanceLengths.size()), fullLengthCode(),
                  runLengthSymbols(all));
}

void symbol(BitWriter& w, const std::vector<uint8_t>& lengths, int s) {
    // Canonical codes are rebuilt from the lengths on every call. The symbol s must have a nonzero
    // length, or no code of its own is written.
    w.code(canonicalCodes(lengths)[static_cast<size_t>(s)], lengths[static_cast<size_t>(s)]);
}

TEST(PngInflate, AStoredStreamDecodesToItsBytesHoweverTheChunksSplitIt) {
    // Each byte is seven more than the one before it (mod 256), so a dropped, repeated or
    // misplaced byte changes the comparison.
    Bytes data(40);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 1);
    const Bytes zlib = storedZlib(data);
    // Each list holds cut offsets. The byte-at-a-time case puts each of the first 11 bytes in its
    // own chunk and the rest in one.
    const std::vector<std::vector<size_t>> splits = {
        {},
        {1},
        {2, 2, 2, 7, 7, 30},                 // zero-length chunks in between
        {0, 0, 5},                           // and at the start
        {zlib.size()},                       // and at the end
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, // a byte at a time
    };
    for (const auto& cuts : splits) {
        SCOPED_TRACE(testing::PrintToString(cuts));
        // rawOfSize(40) makes the raw buffer exactly as long as the stored data.
        const Inflated result = inflateFile(splitImage(rawOfSize(40), zlib, cuts));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.error, PngError::None);
        EXPECT_EQ(result.raw, data);
    }
}

TEST(PngInflate, StreamsEndAtTheFirstChunkThatIsNotImageData) {
    Bytes data(20, 0x33);
    const Bytes zlib = storedZlib(data);
    // The stream stops at the text chunk: the rest of the stored block, the
    // Adler-32 included, reads as zeros.
    std::vector<Bytes> chunks = {chunk("IHDR", headerData(rawOfSize(20))),
                                 chunk("IDAT", Bytes(zlib.begin(), zlib.begin() + 12)),
                                 chunk("tEXt", {'k', 0, 'v'}),
                                 chunk("IDAT", Bytes(zlib.begin() + 12, zlib.end()))};
    const Inflated result = inflateFile(pngFile(chunks));
    ASSERT_TRUE(result.ok);
    // A stored stream has 2 header bytes, 1 block-header byte and 4 length bytes before the data.
    // Cutting at 12 therefore delivers only 5 data bytes.
    Bytes expected(20, 0);
    std::fill(expected.begin(), expected.begin() + 5, 0x33);
    EXPECT_EQ(result.raw, expected);
}

TEST(PngInflate, LongStoredDataSpansSeveralBlocks) {
    // 70000 bytes exceed the 65535 that one stored block can hold. Mixing in the high byte makes
    // each block's contents differ, so a misordered block would show.
    Bytes data(70000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i ^ (i >> 8));
    const Inflated result = inflateRaw(70000, storedZlib(data));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.raw, data);
}

TEST(PngInflate, MatchesRepeatTheirOwnOutput) {
    // Distance 1, length 258: the last byte 258 more times.
    const Inflated run = inflateRaw(259, zlibOf([](BitWriter& w) {
                                        fixedBlockHeader(w, true);
                                        // One literal, then a match of length 258 (symbol 285, no
                                        // extra bits) at distance 1 (symbol 0), gives 1 + 258 =
                                        // 259 bytes.
                                        fixedSymbol(w, 7);
                                        fixedMatch(w, 285, 0, 0, 0, 0, 0);
                                        fixedSymbol(w, 256);
                                    }));
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.raw, Bytes(259, 7));

    // Distance 2, length 5 (symbol 259): "ab" becomes "abababa".
    const Inflated overlap = inflateRaw(7, zlibOf([](BitWriter& w) {
                                            fixedBlockHeader(w, true);
                                            fixedSymbol(w, 'a');
                                            fixedSymbol(w, 'b');
                                            // Symbol 259 is length 5 and distance symbol 1 is
                                            // distance 2. The copy reads bytes it has just
                                            // written.
                                            fixedMatch(w, 259, 0, 0, 1, 0, 0);
                                            fixedSymbol(w, 256);
                                        }));
    ASSERT_TRUE(overlap.ok);
    EXPECT_EQ(overlap.raw, Bytes({'a', 'b', 'a', 'b', 'a', 'b', 'a'}));

    // Extra bits on both sides: length 13 + 1 (symbol 266), distance
    // 5 + 1 (symbol 4), across two blocks.
    const Inflated extra = inflateRaw(20, zlibOf([](BitWriter& w) {
                                          fixedBlockHeader(w, false);
                                          for (int i = 0; i < 6; ++i)
                                              fixedSymbol(w, '0' + i);
                                          fixedSymbol(w, 256);
                                          fixedBlockHeader(w, true);
                                          // Symbol 266 has base 13 plus extra bit 1, giving 14.
                                          // Distance symbol 4 has base 5 plus extra bit 1, giving
                                          // 6. The 6 literals from the first block plus the 14
                                          // copied bytes give 20. The match reads output of the
                                          // earlier block.
                                          fixedMatch(w, 266, 1, 1, 4, 1, 1);
                                          fixedSymbol(w, 256);
                                      }));
    ASSERT_TRUE(extra.ok);
    EXPECT_EQ(std::string(extra.raw.begin(), extra.raw.end()), "01234501234501234501");
}

TEST(PngInflate, DynamicBlocksDecode) {
    const std::vector<uint8_t> literals = sampleLiteralLengths();
    // Two distance codes, and a single one (an incomplete code allowed).
    for (const std::vector<uint8_t>& distances :
         {std::vector<uint8_t>{1, 1}, std::vector<uint8_t>{0, 1}}) {
        SCOPED_TRACE(distances.size());
        // With {1, 1} both distance symbols have 1-bit codes and symbol 0 is used. With {0, 1}
        // only symbol 1 has a code, a lone 1-bit code.
        const int distanceSymbol = distances[0] != 0 ? 0 : 1; // distance 1 or 2
        const Inflated result = inflateRaw(8, zlibOf([&](BitWriter& w) {
                                               dynamicBlock(w, true, literals, distances);
                                               symbol(w, literals, 'x');
                                               symbol(w, literals, 'y');
                                               symbol(w, literals, 'z');
                                               symbol(w, literals, 258); // length 4
                                               // Distance 1 repeats 'z' four times. Distance 2
                                               // copies "yz" and then its own output, giving
                                               // "yzyz".
                                               symbol(w, distances, distanceSymbol);
                                               symbol(w, literals, 'w');
                                               symbol(w, literals, 256);
                                           }));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(std::string(result.raw.begin(), result.raw.end()),
                  distanceSymbol == 0 ? "xyzzzzzw" : "xyzyzyzw");
    }
}

TEST(PngInflate, ChecksThatDoNotGuardMemoryAreNotMade) {
    const Bytes data = {1, 2, 3, 4};
    const struct {
        const char* what;
        Bytes zlib;
    } cases[] = {
        {"wrong Adler-32", storedZlib(data, 0xDEADBEEF)},
        {"header check value not a multiple of 31", zlibOf(
                                                        [](BitWriter& w) {
                                                            // A final stored block: LEN 4 and its complement
                                                            // 0xFFFB, then the four data bytes. The header bytes
                                                            // 78 00 give 30720, which leaves 30 when divided by
                                                            // 31.
                                                            w.bits(1, 1);
                                                            w.bits(0, 2);
                                                            w.align();
                                                            w.bits(4, 16);
                                                            w.bits(0xFFFB, 16);
                                                            for (uint8_t b : {1, 2, 3, 4})
                                                                w.bits(b, 8);
                                                        },
                                                        0x78, 0x00)},
        {"smallest window", zlibOf(
                                [](BitWriter& w) {
                                    // CMF 0x08 is method 8 with the smallest window field, 0.
                                    // Together with 0x1D the header is 2077 = 31 × 67, so only the
                                    // window size is unusual.
                                    fixedBlockHeader(w, true);
                                    for (int b : {1, 2, 3, 4})
                                        fixedSymbol(w, b);
                                    fixedSymbol(w, 256);
                                },
                                0x08, 0x1D)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Inflated result = inflateRaw(4, c.zlib);
        // Each case decodes to the same four bytes. None of these values is needed to keep writes
        // inside the buffer.
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.raw, data);
    }
}

TEST(PngInflate, AStreamThatEndsEarlyReadsZeros) {
    // A stored block promising 10 bytes, cut after 4 of them.
    Bytes cut = storedZlib({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    // Keeps the 2 zlib header bytes, the 5 bytes of block header, LEN and NLEN, and the first 4 of
    // the 10 data bytes.
    cut.resize(2 + 5 + 4);
    const Inflated stored = inflateRaw(12, cut);
    ASSERT_TRUE(stored.ok);
    // The block's six missing bytes read as zeros. The last two bytes of the 12-byte buffer are
    // not written by the block and stay zero.
    EXPECT_EQ(stored.raw, Bytes({9, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A final fixed block cut before its end: seven zero bits are the
    // end-of-block code, so it still ends.
    Bytes fixed = zlibOf([](BitWriter& w) {
        fixedBlockHeader(w, true);
        fixedSymbol(w, 0x41);
        fixedSymbol(w, 0x42);
    });
    // Removing the zero checksum leaves only the padding bits after 'B'. From there on the reads
    // return zeros, which decode as end-of-block, while the third raw byte stays zero.
    fixed.resize(fixed.size() - 4);
    const Inflated unterminated = inflateRaw(3, fixed);
    ASSERT_TRUE(unterminated.ok);
    EXPECT_EQ(unterminated.raw, Bytes({0x41, 0x42, 0}));

    // ... but a block that is not the last reads a stored header of zeros
    // next, whose length check fails.
    Bytes notFinal = zlibOf([](BitWriter& w) {
        // After the zero end-of-block comes a zero header: a non-final stored block whose LEN 0
        // and NLEN 0 are not complements.
        fixedBlockHeader(w, false);
        fixedSymbol(w, 0x41);
    });
    notFinal.resize(notFinal.size() - 4);
    EXPECT_FALSE(inflateRaw(3, notFinal).ok);
}

// Every corrupt stream fails with the same error and leaves no buffer.
TEST(PngInflate, CorruptStreamsFail) {
    const std::vector<uint8_t> literals = sampleLiteralLengths();
    const std::vector<uint8_t> distances = {1, 1};
    // A well-formed single-literal fixed block. It is used where only the zlib header is at fault.
    auto literal = [](uint8_t b) {
        return [b](BitWriter& w) {
            fixedBlockHeader(w, true);
            fixedSymbol(w, b);
            fixedSymbol(w, 256);
        };
    };
    // A dynamic block whose code lengths are given as raw symbols.
    auto dynamicWith = [](int hlit, int hdist, std::vector<uint8_t> lengthCode,
                          std::vector<LengthSymbol> symbols) {
        // Symbols are written exactly as given, so each case can break one rule of the code-length
        // section. Symbol 18 with extra 127 is a run of 11 + 127 = 138 zeros.
        return [=](BitWriter& w) { dynamicHeader(w, true, hlit, hdist, lengthCode, symbols); };
    };
    // Literal/length and distance lengths written plainly, then 'a' and end.
    auto dynamicCodes = [](std::vector<uint8_t> lit, std::vector<uint8_t> dist) {
        return [=](BitWriter& w) {
            dynamicBlock(w, true, lit, dist);
            // Only symbols that have a code are written, so streams for codes lacking 'a' or
            // end-of-block simply stop there.
            for (int s : {int{'a'}, 256}) {
                if (lit[static_cast<size_t>(s)] != 0)
                    symbol(w, lit, s);
            }
        };
    };
    std::vector<uint8_t> overFullLiterals = literals;
    // A 1-bit code for 'a' adds nearly 1/2 to a sum that was already 1.
    overFullLiterals['a'] = 1;
    std::vector<uint8_t> incompleteLiterals(259, 0);
    // Two 2-bit codes cover only 1/2 of the code space.
    incompleteLiterals['a'] = 2;
    incompleteLiterals[256] = 2;
    std::vector<uint8_t> noEndOfBlock(259, 0);
    // Two 1-bit codes make a complete code, but symbol 256 has no length.
    noEndOfBlock['a'] = 1;
    noEndOfBlock[257] = 1;
    // Only 257 lengths are given (HLIT 257), and end-of-block alone has a 1-bit code.
    std::vector<uint8_t> singleEndOfBlock(257, 0);
    singleEndOfBlock[256] = 1;

    // In the repeat-past case, 138 + 117 zeros and a single length 1 fill 256 of the 258 lengths.
    // Symbol 16 with extra 3 then repeats 6 more, two past the end.
    const struct {
        const char* what;
        uint32_t rawSize;
        Bytes zlib;
    } cases[] = {
        {"compression method 7", 2, zlibOf(literal(1), 0x77, 0x01)},
        {"compression method 15", 2, zlibOf(literal(1), 0x7F, 0x01)},
        {"window field 8", 2, zlibOf(literal(1), 0x88, 0x01)},
        {"preset dictionary", 2, zlibOf(literal(1), 0x78, 0x20)},
        {"preset dictionary, check value right", 2, zlibOf(literal(1), 0x78, 0xBB)},
        {"block type 3", 2, zlibOf([](BitWriter& w) { w.bits(7, 3); })},
        {"stored length not complemented", 4, zlibOf([](BitWriter& w) {
             // A final stored block with LEN 4. Its NLEN 0xFFFA is not the complement 0xFFFB.
             w.bits(1, 3);
             w.align();
             w.bits(4, 16);
             w.bits(0xFFFA, 16);
         })},
        {"stored block longer than the buffer", 3, storedZlib({1, 2, 3, 4})},
        {"stored blocks together longer than the buffer", 3, zlibOf([](BitWriter& w) {
             for (int block = 0; block < 2; ++block) {
                 // The first pass writes a non-final stored header and the second a final one.
                 // Each carries 2 bytes, so the 4 in total exceed the 3-byte buffer.
                 w.bits(block, 3);
                 w.align();
                 w.bits(2, 16);
                 w.bits(0xFFFD, 16);
                 w.bits(0x0101, 16);
             }
         })},
        {"literals past the end", 2, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             // Three literals into a 2-byte buffer, so the third write has no room.
             fixedSymbol(w, 1);
             fixedSymbol(w, 2);
             fixedSymbol(w, 3);
             fixedSymbol(w, 256);
         })},
        {"match past the end", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             // The literal plus the 10 copied bytes make 11, one more than the buffer holds.
             fixedMatch(w, 264, 0, 0, 0, 0, 0); // length 10
             fixedSymbol(w, 256);
         })},
        {"distance before the start", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             // Distance 1 with no output yet written.
             fixedMatch(w, 257, 0, 0, 0, 0, 0);
             fixedSymbol(w, 256);
         })},
        {"distance one before the start", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             for (int b : {1, 2, 3, 4})
                 fixedSymbol(w, b);
             // Distance symbol 4 with extra bit 0 is distance 5, but only 4 bytes have been
             // written.
             fixedMatch(w, 257, 0, 0, 4, 0, 1); // distance 5
             fixedSymbol(w, 256);
         })},
        {"largest distance, tiny output", 40, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             // Symbol 29 has base 24577; adding 8191 gives 32768, the largest distance, against
             // one byte of output.
             fixedMatch(w, 257, 0, 0, 29, 8191, 13); // distance 32768
             fixedSymbol(w, 256);
         })},
        {"length symbol 286", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             // Symbols 286 and 287 have fixed codes but no defined length.
             fixedMatch(w, 286, 0, 0, 0, 0, 0);
         })},
        {"length symbol 287", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             fixedMatch(w, 287, 0, 0, 0, 0, 0);
         })},
        {"distance symbol 30", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             // Distance symbols 30 and 31 have 5-bit codes but no defined distance.
             fixedMatch(w, 257, 0, 0, 30, 0, 0);
         })},
        {"distance symbol 31", 10, zlibOf([](BitWriter& w) {
             fixedBlockHeader(w, true);
             fixedSymbol(w, 1);
             fixedMatch(w, 257, 0, 0, 31, 0, 0);
         })},
        {"HLIT 287", 4, zlibOf(dynamicWith(287, 1, fullLengthCode(), {{18, 127}, {18, 127}}))},
        {"HLIT 288", 4, zlibOf(dynamicWith(288, 1, fullLengthCode(), {{18, 127}, {18, 127}}))},
        {"HDIST 31", 4, zlibOf(dynamicWith(257, 31, fullLengthCode(), {{18, 127}, {18, 127}}))},
        {"HDIST 32", 4, zlibOf(dynamicWith(257, 32, fullLengthCode(), {{18, 127}, {18, 127}}))},
        {"repeat with nothing before it", 4,
         zlibOf(dynamicWith(257, 1, fullLengthCode(), {{16, 0}, {18, 127}, {18, 127}}))},
        {"zeros past the last length", 4,
         zlibOf(dynamicWith(257, 1, fullLengthCode(), {{18, 127}, {18, 127}, {18, 127}}))},
        {"repeat past the last length", 4,
         zlibOf(dynamicWith(257, 1, fullLengthCode(), {{18, 127}, {18, 106}, {1}, {16, 3}}))},
        {"over-full code-length code", 4,
         zlibOf(dynamicWith(257, 1, std::vector<uint8_t>(19, 1), {}))},
        {"incomplete code-length code", 4,
         zlibOf(dynamicWith(257, 1, {2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                            {{1}, {1}}))},
        {"empty code-length code", 4, zlibOf(dynamicWith(257, 1, std::vector<uint8_t>(19, 0), {}))},
        {"over-full literal/length code", 4, zlibOf(dynamicCodes(overFullLiterals, distances))},
        {"incomplete literal/length code", 4, zlibOf(dynamicCodes(incompleteLiterals, distances))},
        {"no end-of-block code", 4, zlibOf(dynamicCodes(noEndOfBlock, distances))},
        {"over-full distance code", 4, zlibOf(dynamicCodes(literals, {1, 1, 1}))},
        {"incomplete distance code", 4, zlibOf(dynamicCodes(literals, {2, 2, 0, 0}))},
        {"undefined code of a lone end-of-block", 4, zlibOf([&](BitWriter& w) {
             dynamicBlock(w, true, singleEndOfBlock, {1});
             // The lone end-of-block length gets the canonical code 0, so a 1 bit matches no
             // symbol.
             w.bits(1, 1); // the code 1 is not defined
         })},
        {"undefined distance code", 8, zlibOf([&](BitWriter& w) {
             dynamicBlock(w, true, literals, {0, 1});
             symbol(w, literals, 'a');
             symbol(w, literals, 257);
             // Symbol 257 (length 3) is followed by a distance bit. With only symbol 1 present,
             // its code is 0.
             w.bits(1, 1); // only the code 0 is defined
         })},
        {"match with no distance code", 8, zlibOf([&](BitWriter& w) {
             dynamicBlock(w, true, literals, {0});
             symbol(w, literals, 'a');
             // Symbol 257 needs a distance, and the block defines no distance code to read one
             // with.
             symbol(w, literals, 257);
         })},
        {"empty stream", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Inflated result = inflateRaw(c.rawSize, c.zlib);
        EXPECT_FALSE(result.ok);
        // Every kind of corruption is reported with the same error code.
        EXPECT_EQ(result.error, PngError::NotPng);
    }
}

TEST(PngInflate, WithoutImageDataTheStreamIsEmpty) {
    const Header h = rawOfSize(4);
    const Bytes empty(0);
    const std::vector<Bytes> files = {
        pngFile({chunk("IHDR", headerData(h)), chunk("IEND", {})}),
        pngFile({chunk("IHDR", headerData(h)), chunk("IDAT", {}), chunk("IEND", {})}),
        // Found as image data by the walk, but not continued by the stream.
        pngFile({chunk("IHDR", headerData(h)), chunk("iDAT", storedZlib({1, 2, 3, 4}))}),
    };
    // None of these files gives the inflater any stream bytes, so each must fail rather than
    // decode to zeros.
    for (const Bytes& file : files) {
        const Inflated result = inflateFile(file);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, PngError::NotPng);
    }
}

TEST(PngInflate, AStreamFillingTheBufferExactlySucceeds) {
    // 1 literal plus 258 copied bytes is exactly 259, filling the buffer to its last byte.
    const Inflated exact = inflateRaw(259, zlibOf([](BitWriter& w) {
                                          fixedBlockHeader(w, true);
                                          fixedSymbol(w, 7);
                                          fixedMatch(w, 285, 0, 0, 0, 0, 0);
                                          fixedSymbol(w, 256);
                                      }));
    EXPECT_TRUE(exact.ok);
    // The same stream into 258 bytes overruns by one and must fail.
    const Inflated oneOver = inflateRaw(258, zlibOf([](BitWriter& w) {
                                            fixedBlockHeader(w, true);
                                            fixedSymbol(w, 7);
                                            fixedMatch(w, 285, 0, 0, 0, 0, 0);
                                            fixedSymbol(w, 256);
                                        }));
    EXPECT_FALSE(oneOver.ok);
}

} // namespace
