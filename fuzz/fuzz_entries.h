// The fuzz targets' entry points. Each takes one input as the hostile bytes
// it stands for and runs them through the player's (or the packer's) own
// readers, with the in-memory windowing backend. Besides the sanitizers, an
// entry aborts when a promise of the reader it drives does not hold: a
// result outside the documented ones, a text past its field, a saved
// answer that does not read back, a quiz the packer accepts that the player
// does not load as written.
//
// The libFuzzer programs in fuzz/ call them, and so does the unit test that
// replays every input the fuzzers ever stopped on
// (tests/unit/fuzz/regressions/).
#pragma once

#include <cstddef>
#include <cstdint>

// One content package stream through decode; and, for half of the inputs
// (chosen by their first byte), the input as plain bytes must come back
// from the stream the encoder makes of it.
void fuzzLzwDecode(const uint8_t* data, size_t size);

// The content packages through loadContent. The input is the link block
// (its first 70 bytes, completed with zeros), then the quiz record's length
// as two bytes, most significant first, then that many bytes of quiz record
// (0: the program has none), then the code list's length and bytes the same
// way, then the accepted-answers package (nothing: none).
void fuzzContentLoader(const uint8_t* data, size_t size);

// The input as the progress file: read line by line for a quiz of 96
// questions with two answers each, saved back from the answer edits and
// read again.
void fuzzProgressReader(const uint8_t* data, size_t size);

// The input as a PNG file: loaded, decoded and made into a bitmap. Images
// whose filtered data exceeds fuzzPngRawLimit are only loaded: the decoder
// would be right to allocate them, and the fuzzer would only be slow.
constexpr uint32_t fuzzPngRawLimit = 1u << 22;
void fuzzPngDecoder(const uint8_t* data, size_t size);

// The input as a quiz source in TOML, read as `zorbe-tool pack` reads it;
// a quiz without findings is packed, plain and scrambled, and loaded back.
void fuzzQuizToml(const uint8_t* data, size_t size);

// The input as a program file that may end with a resource archive: read
// from memory and from a file, and, when found, written again and read back.
void fuzzResourceArchive(const uint8_t* data, size_t size);

// The input as a JPEG, GIF or BMP file given to decodePictureFile, after
// the JPEG table check it makes first. Pictures of more than
// fuzzPicturePixelLimit pixels (by their header) are only checked: reading
// them would be right, and slow.
constexpr int64_t fuzzPicturePixelLimit = int64_t{1} << 20;
void fuzzPictureFile(const uint8_t* data, size_t size);

// The input as a Windows executable: its resources read, written again
// into a copy with one resource added (as a quiz is packed), and read back;
// its link block searched for.
void fuzzPeResources(const uint8_t* data, size_t size);

// The input as a web player's page: its quiz elements found and decoded;
// a quiz read is written again into the page as the packer writes it, and
// reads back as it was. The input as base64 text, when it decodes, comes
// back from its encoding.
void fuzzWebPage(const uint8_t* data, size_t size);

// The input as a player file searched for its link block.
void fuzzLinkBlock(const uint8_t* data, size_t size);

// The resampler: the first 8 bytes give the source's width and height (1 to
// 64, the height's sign chosen too), its bits per pixel and the size to
// resample to (0 to 256 a side, 0 refused); then 1 024 bytes of colour
// table, then the pixels (completed with zeros).
void fuzzResample(const uint8_t* data, size_t size);

// The input as Windows-1252 text and as UTF-8 text, converted both ways.
void fuzzCodepage(const uint8_t* data, size_t size);

// The packer's picture preparation: the first 4 bytes give the background
// colour and the box (16 to 127 pixels: larger and smaller than the seeds);
// the rest is the picture file.
// What is prepared must be what the player reads. Pictures of more than
// fuzzPicturePixelLimit pixels, and less than the packer's own limit, are
// only checked for their size.
void fuzzPicturePrep(const uint8_t* data, size_t size);

// A teacher's list given to zorbe-tool import's reader of its format (CSV,
// flash cards, a note export): the first byte chooses the options (bits 0
// and 1 the quiz mode, bit 2 accepted texts split at " / ", bit 3 the
// definition typed, bits 4 and 5 the separator: the reader's own, ';', ','
// or a tab), the rest is the file, decoded as the command decodes it. The
// findings are on lines of the file, and every quiz written reads back,
// and passes pack's checks, with all its questions.
void fuzzImportCsv(const uint8_t* data, size_t size);
void fuzzImportCards(const uint8_t* data, size_t size);
void fuzzImportNotes(const uint8_t* data, size_t size);

// The input as a GIFT question bank, read by importGift: every question
// read has a text without line breaks and at least one accepted text, none
// empty; every question and finding names a line of the input (or none),
// and the reader's result says whether it found errors. Each question,
// written again by giftQuestion, reads back as it was.
void fuzzImportGift(const uint8_t* data, size_t size);
