// The size the Linux faces are drawn at for the seam's logical fonts, for
// every backend that draws with faces of its own choosing (FLTK and the
// web's): both show the same quiz at the same size.
#pragma once

#include "platform/ui.h"

#include <algorithm>

namespace treeFonts {

// A negative height is the character height; a positive one the cell
// height, of which the characters take about four fifths; none, the
// toolkit's usual 12 pixels.
inline int pixelSize(const ui::LogicalFont& font) {
    if (font.height < 0)
        return -font.height;
    if (font.height > 0)
        return std::max(1, font.height * 4 / 5);
    return 12;
}

// Weights from semi-bold up are drawn with the bold face.
inline bool isBold(const ui::LogicalFont& font) {
    return font.weight >= 600;
}

} // namespace treeFonts
