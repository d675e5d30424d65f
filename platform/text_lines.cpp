#include "platform/text_lines.h"

#include <algorithm>
#include <cstdint>

namespace textLines {

namespace {

// Bytes of the UTF-8 character a lead byte opens; a stray byte counts as
// one character of its own.
size_t characterLength(char lead) {
    const auto byte = static_cast<uint8_t>(lead);
    if (byte >= 0xF0 && byte <= 0xF7)
        return 4;
    if (byte >= 0xE0)
        return byte <= 0xEF ? 3 : 1;
    if (byte >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::vector<TextLine> breakLines(std::string_view text, int width, bool wrap,
                                 const Measure& measure) {
    std::vector<TextLine> lines;
    if (text.empty())
        return lines;
    auto widthOf = [&](size_t start, size_t length) {
        return length == 0 ? 0 : measure(text.data() + start, length);
    };
    if (!wrap) {
        lines.push_back({0, text.size(), widthOf(0, text.size())});
        return lines;
    }
    auto add = [&](size_t start, size_t end) {
        while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\r'))
            --end;
        lines.push_back({start, end - start, widthOf(start, end - start)});
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        size_t position = start;
        size_t lastSpace = std::string_view::npos;
        size_t breakAt = end;
        while (position < end) {
            size_t next = std::min(position + characterLength(text[position]), end);
            // Spaces may run past the edge: they end the line without showing.
            if (text[position] == ' ') {
                lastSpace = position;
            } else if (position > start && widthOf(start, next - start) > width) {
                breakAt = lastSpace != std::string_view::npos ? lastSpace : position;
                break;
            }
            position = next;
        }
        add(start, breakAt);
        if (breakAt == end) {
            start = end + 1;
        } else {
            start = breakAt;
            while (start < end && text[start] == ' ')
                ++start;
        }
    }
    return lines;
}

} // namespace textLines
