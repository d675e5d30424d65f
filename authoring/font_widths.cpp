#include "authoring/font_widths.h"

const FontWidths& fontWidths(LabelFont font) {
    for (const FontWidths& widths : fontWidthsTable)
        if (widths.font == font)
            return widths;
    return fontWidthsTable[0];
}

int ansiTextWidth(LabelFont font, std::string_view ansi) {
    const FontWidths& widths = fontWidths(font);
    int width = 0;
    for (char c : ansi) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= firstMeasuredByte)
            width += widths.advances[byte - firstMeasuredByte];
    }
    return width;
}
