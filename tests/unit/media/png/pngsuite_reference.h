// The pixels of the test suite's valid files as an independent decoder
// sees them: ImageMagick's decoding, reduced to what the bitmap shows (see
// the script that writes the table).
#pragma once

#include <cstdint>

namespace pngtest {

struct Reference {
    const char* name;
    int width;
    int height;
    int channels; // 3 RGB, 4 RGBA
    uint64_t hash;
};

constexpr Reference references[] = {
#include "tests/unit/media/png/pngsuite_reference.inc"
};

} // namespace pngtest
