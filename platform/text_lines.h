// How the Linux player's text labels break their text into lines, written
// once for the backend that draws them and for the packer, which warns of
// texts their labels cannot show whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace textLines {

// One line: bytes [start, start + length) of the UTF-8 text, and their
// width in pixels.
struct TextLine {
    size_t start = 0;
    size_t length = 0;
    int width = 0;
};

// The width in pixels of a run of UTF-8 bytes in the label's font.
using Measure = std::function<int(const char* text, size_t length)>;

// The lines text is shown on: broken at the last space before what does
// not fit in width, within a word longer than a line where the line ends,
// and at every line feed. Spaces at a break belong to no line. Without
// wrap, the whole text is one line.
std::vector<TextLine> breakLines(std::string_view text, int width, bool wrap,
                                 const Measure& measure);

} // namespace textLines
