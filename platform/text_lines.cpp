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
    // Where the character at position ends; one cut by a line feed ends
    // there.
    auto characterEnd = [&](size_t position) {
        const size_t limit = std::min(position + characterLength(text[position]), text.size());
        size_t next = position + 1;
        while (next < limit && text[next] != '\n')
            ++next;
        return next;
    };
    auto inLine = [&](size_t position) { return position < text.size() && text[position] != '\n'; };
    // A line's search goes only as far as the line reaches, and measures a
    // prefix growing by doubling, then halves what is left: widths only grow
    // as characters are added, so the first character found past the width
    // is the one a search character by character finds, at a cost in
    // proportion to the text's length rather than to its square.
    size_t start = 0;
    while (start < text.size()) {
        size_t fits = start;
        size_t reach = start;
        bool over = false;
        for (size_t step = 1; inLine(reach); step *= 2) {
            for (size_t k = 0; k < step && inLine(reach); ++k)
                reach = characterEnd(reach);
            if (widthOf(start, reach - start) > width) {
                over = true;
                break;
            }
            fits = reach;
        }
        size_t breakAt = reach; // the line feed or the end, when all fits
        if (over) {
            std::vector<size_t> characters; // starts of those in [fits, reach)
            for (size_t p = fits; p < reach; p = characterEnd(p))
                characters.push_back(p);
            size_t low = 0;
            size_t high = characters.size() - 1; // its end is past the width
            while (low < high) {
                const size_t middle = (low + high) / 2;
                if (widthOf(start, characterEnd(characters[middle]) - start) > width)
                    high = middle;
                else
                    low = middle + 1;
            }
            // Spaces may run past the edge: they end the line without
            // showing; and a line shows at least its first character.
            size_t position = characters[high];
            while (inLine(position) && (position == start || text[position] == ' '))
                position = characterEnd(position);
            breakAt = position;
            if (inLine(position)) {
                for (size_t p = start; p < position; p = characterEnd(p)) {
                    if (text[p] == ' ')
                        breakAt = p;
                }
            }
        }
        add(start, breakAt);
        if (!inLine(breakAt)) {
            start = breakAt + 1;
        } else {
            start = breakAt;
            while (start < text.size() && text[start] == ' ')
                ++start;
        }
    }
    return lines;
}

} // namespace textLines
