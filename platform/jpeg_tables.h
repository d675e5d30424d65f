// A check of JPEG files made before stb_image reads them, shared by every
// copy of that loader the programs carry.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether every Huffman table segment the loader may meet in the file holds
// at most the 256 codes a table has room for. stb_image stores the code
// lengths without counting them first, so a table claiming more would be
// written past its end. Anything that is not a JPEG file fits.
bool jpegTablesFit(const uint8_t* bytes, size_t size);
