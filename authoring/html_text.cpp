#include "authoring/html_text.h"

#include "platform/codepage.h"

#include <cstdint>

namespace {

struct NamedCharacter {
    const char* name;
    char32_t codePoint;
};

// What teachers' HTML holds: markup's own characters, the typographic
// punctuation editors put in, and the accented letters of the languages
// taught in the quizzes.
constexpr NamedCharacter namedCharacters[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", ' '},     {"laquo", 0xAB},   {"raquo", 0xBB},   {"hellip", 0x2026}, {"euro", 0x20AC},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"ndash", 0x2013},
    {"mdash", 0x2014}, {"deg", 0xB0},     {"copy", 0xA9},    {"iexcl", 0xA1},    {"iquest", 0xBF},
    {"szlig", 0xDF},   {"OElig", 0x152},  {"oelig", 0x153},  {"Agrave", 0xC0},   {"Aacute", 0xC1},
    {"Acirc", 0xC2},   {"Atilde", 0xC3},  {"Auml", 0xC4},    {"Aring", 0xC5},    {"AElig", 0xC6},
    {"Ccedil", 0xC7},  {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},    {"Euml", 0xCB},
    {"Igrave", 0xCC},  {"Iacute", 0xCD},  {"Icirc", 0xCE},   {"Iuml", 0xCF},     {"Ntilde", 0xD1},
    {"Ograve", 0xD2},  {"Oacute", 0xD3},  {"Ocirc", 0xD4},   {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"Oslash", 0xD8},  {"Ugrave", 0xD9},  {"Uacute", 0xDA},  {"Ucirc", 0xDB},    {"Uuml", 0xDC},
    {"Yacute", 0xDD},  {"agrave", 0xE0},  {"aacute", 0xE1},  {"acirc", 0xE2},    {"atilde", 0xE3},
    {"auml", 0xE4},    {"aring", 0xE5},   {"aelig", 0xE6},   {"ccedil", 0xE7},   {"egrave", 0xE8},
    {"eacute", 0xE9},  {"ecirc", 0xEA},   {"euml", 0xEB},    {"igrave", 0xEC},   {"iacute", 0xED},
    {"icirc", 0xEE},   {"iuml", 0xEF},    {"ntilde", 0xF1},  {"ograve", 0xF2},   {"oacute", 0xF3},
    {"ocirc", 0xF4},   {"otilde", 0xF5},  {"ouml", 0xF6},    {"oslash", 0xF8},   {"ugrave", 0xF9},
    {"uacute", 0xFA},  {"ucirc", 0xFB},   {"uuml", 0xFC},    {"yacute", 0xFD},   {"yuml", 0xFF},
};

// Longer names are no reference this reads: "&" and what follows stay text.
constexpr size_t longestReference = 10;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Tags that end a line on the page, where words on either side stay
// apart; others (<b>, <span>...) may stand inside a word.
bool breaksLine(const std::string& html, size_t from, size_t to) {
    static constexpr const char* breaking[] = {"br", "p",  "div", "li", "ul",    "ol",
                                               "tr", "td", "th",  "h1", "h2",    "h3",
                                               "h4", "h5", "h6",  "hr", "table", "blockquote"};
    if (from < to && html[from] == '/')
        ++from;
    size_t end = from;
    while (end < to && (isLetter(html[end]) || (html[end] >= '0' && html[end] <= '9')))
        ++end;
    std::string name = html.substr(from, end - from);
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const char* tag : breaking) {
        if (name == tag)
            return true;
    }
    return false;
}

// The character the reference at html[at] ('&') stands for, and its
// length up to its ';'; false when it is none.
bool readReference(const std::string& html, size_t at, char32_t& codePoint, size_t& length) {
    // Only as far as the longest name: looking further for a ';' would read
    // a text of ampersands over and over.
    size_t end = at + 1;
    while (end < html.size() && end - at <= longestReference + 1 && html[end] != ';')
        ++end;
    if (end == html.size() || end - at > longestReference + 1 || html[end] != ';' || end == at + 1)
        return false;
    const std::string name = html.substr(at + 1, end - at - 1);
    length = end - at + 1;
    if (name[0] != '#') {
        for (const NamedCharacter& named : namedCharacters) {
            if (name == named.name) {
                codePoint = named.codePoint;
                return true;
            }
        }
        return false;
    }
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const size_t first = hex ? 2 : 1;
    if (first >= name.size())
        return false;
    uint32_t value = 0;
    for (size_t i = first; i < name.size(); ++i) {
        const char c = name[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (value > 0x10FFFF)
            return false;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    codePoint = value == 0xA0 ? U' ' : value;
    return true;
}

} // namespace

std::string htmlToText(const std::string& html) {
    std::string text;
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            // A tag starts with a letter, '/' or '!'; anything else ("a < b")
            // is text.
            const char next = i + 1 < html.size() ? html[i + 1] : '\0';
            const size_t close = html.find('>', i + 1);
            if (close != std::string::npos && (next == '/' || next == '!' || isLetter(next))) {
                if (breaksLine(html, i + 1, close))
                    text += ' ';
                i = close + 1;
                continue;
            }
        }
        char32_t codePoint = 0;
        size_t length = 0;
        if (c == '&' && readReference(html, i, codePoint, length)) {
            codepage::appendUtf8(text, codePoint);
            i += length;
            continue;
        }
        text += c;
        ++i;
    }
    return collapseBlanks(text);
}

std::string collapseBlanks(const std::string& text) {
    std::string collapsed;
    for (char c : text) {
        if (!isBlank(c))
            collapsed += c;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    if (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}
