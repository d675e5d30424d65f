// Pictures prepared when a quiz is packed: decoded, turned upright, laid on
// the quiz's background colour and resampled to the size the player shows
// them at, so that a player carries no more pixels than it draws and draws
// them without stretching them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PreparedFormat {
    Jpeg, // for the platform's picture loader
    Png,  // for the player's own PNG decoder
};

struct PreparedPicture {
    std::vector<uint8_t> bytes; // the file to store
    PreparedFormat format = PreparedFormat::Png;
    int width = 0; // the stored size: the size the player shows
    int height = 0;
    bool reduced = false;
    bool enlarged = false;
    bool composited = false; // transparent pixels laid on the background colour
    bool rotated = false;    // turned upright as its camera recorded
};

enum class PrepareResult : int {
    Ok = 0,
    NotAPicture = -1,    // not a JPEG, PNG, GIF or BMP file
    Damaged = -2,        // cut short, or data no reader makes sense of
    Unsupported = -3,    // a kind of JPEG, PNG, GIF or BMP none of the readers takes
    TooLarge = -4,       // beyond what packing reads: 65535 a side, 2^28 pixels
    OutOfMemory = -5,    // the memory for its pixels cannot be had
    EncodingFailed = -6, // no file could be written for the prepared pixels
};

inline const char* prepareResultText(PrepareResult result) {
    switch (result) {
    case PrepareResult::Ok: return "prepared";
    case PrepareResult::NotAPicture: return "not a picture the player reads (JPEG, PNG, GIF, BMP)";
    case PrepareResult::Damaged: return "damaged or cut short";
    case PrepareResult::Unsupported: return "a kind of picture no reader takes";
    case PrepareResult::TooLarge:
        return "too large to read (more than 65535 a side or 2^28 pixels)";
    case PrepareResult::OutOfMemory: return "not enough memory to read it";
    case PrepareResult::EncodingFailed: return "the prepared picture cannot be written";
    }
    return "cannot be prepared";
}

struct BackgroundColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Prepares a picture file for a box × box square: JPEG files come out as
// JPEG (quality 90, or 95 when 90 loses too much, full colour resolution),
// every other picture as PNG. Nothing is allocated for a picture before its
// size is known to be within the limits.
PrepareResult preparePicture(const uint8_t* bytes, size_t size, BackgroundColour background,
                             int box, PreparedPicture& picture);

// The pixel size a picture file's header gives (PNG, JPEG, GIF, BMP),
// without decoding it; false when the header cannot be read.
bool pictureSize(const uint8_t* bytes, size_t size, int& width, int& height);

// Whether a picture file decodes whole, for pictures stored as they are.
PrepareResult checkPicture(const uint8_t* bytes, size_t size);
