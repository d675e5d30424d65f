// Text as the Linux player measures it, for the program that writes the
// packer's font tables (tools/font_widths/). Opens the display.
#pragma once

#include "platform/ui.h"

#include <cstddef>

namespace fltkMeasure {

// Width in pixels of a run of UTF-8 text drawn in font.
int textWidth(ui::FontHandle font, const char* text, size_t length);
// Distance between two lines of text in font.
int lineHeight(ui::FontHandle font);

} // namespace fltkMeasure
