// The fonts of the Linux player's text labels, measured once
// (tools/font_widths/) and kept in authoring/font_widths_table.cpp, so
// that the packer tells how wide a text shows without a display.
#pragma once

#include <cstdint>
#include <string_view>

enum class LabelFont {
    Gui,     // the platform's dialog font: explanation, author, comments
    Link,    // the header's link
    Answers, // the list questions and the answers
    Title,   // the header's title
};
constexpr int labelFontCount = 4;

// The first Windows-1252 byte measured; those below are control bytes.
constexpr int firstMeasuredByte = 0x20;

struct FontWidths {
    LabelFont font;
    int lineHeight;
    uint8_t advances[256 - firstMeasuredByte]; // by Windows-1252 byte
};

extern const FontWidths fontWidthsTable[labelFontCount];

const FontWidths& fontWidths(LabelFont font);
// The width in pixels of Windows-1252 text on one line: the sum of its
// characters' advances, as the player's font engine adds them.
int ansiTextWidth(LabelFont font, std::string_view ansi);
