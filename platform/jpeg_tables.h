// A check of JPEG files made before stb_image reads them, shared by every
// copy of that loader the programs carry.
#pragma once

#include <cstddef>
#include <cstdint>

// JPEG markers (ITU T.81, table B.1): the byte after a 0xFF prefix.
namespace jpegMarker {
constexpr uint8_t prefix = 0xFF;
constexpr uint8_t startOfImage = 0xD8;
constexpr uint8_t endOfImage = 0xD9;
constexpr uint8_t startOfScan = 0xDA;
constexpr uint8_t huffmanTables = 0xC4;
constexpr uint8_t firstRestart = 0xD0; // restarts 0 to 7 stand alone
constexpr uint8_t lastRestart = 0xD7;
constexpr uint8_t temporary = 0x01; // stands alone too
constexpr uint8_t exif = 0xE1;      // APP1
} // namespace jpegMarker

// Whether every Huffman table segment the loader may meet in the file holds
// at most the 256 codes a table has room for. stb_image stores the code
// lengths without counting them first, so a table claiming more would be
// written past its end. Anything that is not a JPEG file fits.
bool jpegTablesFit(const uint8_t* bytes, size_t size);
