#include "authoring/toml_escape.h"

#include <cstdint>
#include <cstdio>

size_t utf8Sequence(const std::string& text, size_t i, uint32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

namespace {

bool isNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// The number of characters q in a row from text[i].
size_t runOf(const std::string& text, size_t i, char q) {
    size_t n = 0;
    while (i + n < text.size() && text[i + n] == q)
        ++n;
    return n;
}

enum class Place { Outside, Comment, Basic, MultiLineBasic, Literal, MultiLineLiteral };

// What one step did with the character at the cursor: left it to the next
// step, wrote it (and moved on), or refused the file.
enum class Step { NotMine, Done, Refused };

// The text being escaped, the cursor in it and where the cursor stands.
struct Escaping {
    const std::string& text;
    std::string& safe;
    UnsafeCharacter& unsafe;
    Place place;
    int line;
    size_t i;
};

Step refuse(Escaping& e, size_t at, size_t length, const std::string& what) {
    e.unsafe.line = e.line;
    e.unsafe.description = "'" + e.text.substr(at, length) + "' " + what;
    return Step::Refused;
}

char closingQuote(Place place) {
    return place == Place::MultiLineBasic || place == Place::Basic ? '"' : '\'';
}

// A byte order mark is the parser's to skip.
void keepByteOrderMark(Escaping& e) {
    if (e.text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        e.safe.append(e.text, 0, 3);
        e.i = 3;
    }
}

// Single-line strings and comments end with their line.
void endLine(Escaping& e) {
    ++e.line;
    if (e.place != Place::MultiLineBasic && e.place != Place::MultiLineLiteral)
        e.place = Place::Outside;
    e.safe += '\n';
    ++e.i;
}

// A non-ASCII character: escaped in a string, '?' in a comment, refused
// anywhere else or when it is not UTF-8.
Step escapeNonAscii(Escaping& e) {
    const char c = e.text[e.i];
    if (!isNonAscii(c))
        return Step::NotMine;
    uint32_t codePoint = 0;
    const size_t length = utf8Sequence(e.text, e.i, codePoint);
    if (length == 0) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(c));
        e.unsafe.line = e.line;
        e.unsafe.description = std::string("byte ") + byte + " is not UTF-8";
        return Step::Refused;
    }
    if (e.place == Place::Outside)
        return refuse(e, e.i, length, "outside a string or comment, where TOML takes ASCII only");
    if (e.place == Place::Comment) {
        e.safe += '?';
    } else {
        char escape[16];
        std::snprintf(escape, sizeof escape, codePoint > 0xFFFF ? "\\U%08X" : "\\u%04X",
                      static_cast<unsigned>(codePoint));
        e.safe += escape;
    }
    e.i += length;
    return Step::Done;
}

// Outside strings: a comment or a string begins. Literal strings are given
// as basic strings.
Step openStringOrComment(Escaping& e) {
    const char c = e.text[e.i];
    if (c == '#') {
        e.place = Place::Comment;
        return Step::NotMine; // the '#' itself is copied
    }
    if (c != '"' && c != '\'')
        return Step::NotMine;
    const bool multiLine = runOf(e.text, e.i, c) >= 3;
    e.place = c == '"' ? (multiLine ? Place::MultiLineBasic : Place::Basic)
                       : (multiLine ? Place::MultiLineLiteral : Place::Literal);
    e.safe.append(multiLine ? 3 : 1, '"');
    e.i += multiLine ? 3 : 1;
    return Step::Done;
}

// In a basic string, an escape: the character after the backslash is the
// parser's to judge, but it must be ASCII.
Step copyEscapeSequence(Escaping& e) {
    if (e.text[e.i] != '\\' || e.i + 1 >= e.text.size() || e.text[e.i + 1] == '\n')
        return Step::NotMine;
    if (isNonAscii(e.text[e.i + 1])) {
        uint32_t codePoint = 0;
        const size_t length = utf8Sequence(e.text, e.i + 1, codePoint);
        return refuse(e, e.i + 1, length ? length : 1,
                      "after a backslash, where TOML expects an escape sequence");
    }
    e.safe.append(e.text, e.i, 2);
    e.i += 2;
    return Step::Done;
}

// What a literal string holds as it is must be escaped in a basic one.
Step escapeLiteralCharacter(Escaping& e) {
    const char c = e.text[e.i];
    if (c != '\\' && c != '"')
        return Step::NotMine;
    e.safe += '\\';
    e.safe += c;
    ++e.i;
    return Step::Done;
}

Step escapeInPlace(Escaping& e) {
    switch (e.place) {
    case Place::Outside: return openStringOrComment(e);
    case Place::Comment: return Step::NotMine;
    case Place::Basic:
    case Place::MultiLineBasic: return copyEscapeSequence(e);
    case Place::Literal:
    case Place::MultiLineLiteral: return escapeLiteralCharacter(e);
    }
    return Step::NotMine;
}

// The quote that ends the current string, written as a basic string's.
Step closeString(Escaping& e) {
    const char c = e.text[e.i];
    if ((e.place == Place::Basic || e.place == Place::Literal) && c == closingQuote(e.place)) {
        e.place = Place::Outside;
        e.safe += '"';
        ++e.i;
        return Step::Done;
    }
    if ((e.place == Place::MultiLineBasic || e.place == Place::MultiLineLiteral) &&
        c == closingQuote(e.place)) {
        // A multi-line string may end with one or two quotes of its own
        // before the closing three.
        const size_t run = runOf(e.text, e.i, c);
        if (run >= 3) {
            const size_t own = run <= 5 ? run - 3 : 0;
            e.safe.append(own, c);
            e.safe += "\"\"\"";
            e.i += own + 3;
            e.place = Place::Outside;
            return Step::Done;
        }
        if (e.place == Place::MultiLineLiteral) {
            // Quotes of the literal string's own, fewer than three.
            e.safe.append(run, '\'');
            e.i += run;
            return Step::Done;
        }
    }
    return Step::NotMine;
}

} // namespace

bool escapeForParser(const std::string& text, std::string& safe, UnsafeCharacter& unsafe) {
    safe.clear();
    safe.reserve(text.size());
    Escaping e{text, safe, unsafe, Place::Outside, 1, 0};
    keepByteOrderMark(e);
    while (e.i < text.size()) {
        if (text[e.i] == '\n') {
            endLine(e);
            continue;
        }
        Step step = escapeNonAscii(e);
        if (step == Step::NotMine)
            step = escapeInPlace(e);
        if (step == Step::NotMine)
            step = closeString(e);
        if (step == Step::Refused)
            return false;
        if (step == Step::NotMine) {
            safe += text[e.i];
            ++e.i;
        }
    }
    return true;
}
