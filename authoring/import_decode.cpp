// A teacher's file as text: its encoding told from its first bytes and its
// contents, its lines ended alike; its format told from its name and text.
#include "authoring/import_readers.h"

#include "authoring/toml_escape.h"
#include "platform/codepage.h"

#include <cstdint>

namespace {

bool startsWith(const std::vector<unsigned char>& bytes,
                std::initializer_list<unsigned char> mark) {
    if (bytes.size() < mark.size())
        return false;
    size_t i = 0;
    for (unsigned char byte : mark) {
        if (bytes[i++] != byte)
            return false;
    }
    return true;
}

// UTF-16 after its two-byte mark. A surrogate without its other half, or
// an odd last byte, becomes U+FFFD, which has no Windows-1252 form: the
// text holding it is then reported with its line, never silently changed.
std::string fromUtf16(const std::vector<unsigned char>& bytes, bool bigEndian) {
    std::string text;
    text.reserve(bytes.size());
    auto unitAt = [&](size_t i) -> uint32_t {
        return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    size_t i = 2;
    while (i + 1 < bytes.size()) {
        uint32_t unit = unitAt(i);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const uint32_t low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                codepage::appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            unit = 0xFFFD;
        codepage::appendUtf8(text, unit);
    }
    if (i < bytes.size())
        codepage::appendUtf8(text, 0xFFFD);
    return text;
}

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t codePoint = 0;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8Sequence(text, i, codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// CR LF and CR alone become LF.
std::string withLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

std::string decodeImportedText(const std::vector<unsigned char>& bytes, std::string& encoding) {
    std::string text;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        encoding = "UTF-8";
        // Bytes that are not UTF-8 after the mark are kept as they are:
        // the text holding them is refused with its line when written.
        text.assign(bytes.begin() + 3, bytes.end());
    } else if (startsWith(bytes, {0xFF, 0xFE})) {
        encoding = "UTF-16LE";
        text = fromUtf16(bytes, false);
    } else if (startsWith(bytes, {0xFE, 0xFF})) {
        encoding = "UTF-16BE";
        text = fromUtf16(bytes, true);
    } else {
        text.assign(bytes.begin(), bytes.end());
        encoding = "UTF-8";
        if (!isUtf8(text)) {
            encoding = "Windows-1252";
            text = codepage::toUtf8(text);
        }
    }
    return withLineFeeds(text);
}

ImportFormat importFormatOf(const std::string& fileName, const std::string& text) {
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.find_last_of("/\\");
    const std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash)
            ? std::string()
            : importText::lowerAscii(fileName.substr(dot + 1));
    if (extension == "csv")
        return ImportFormat::Csv;
    if (extension == "gift")
        return ImportFormat::Gift;
    if (extension != "txt" && extension != "tsv")
        return ImportFormat::Unknown;
    // A note export opens with its header lines; a spreadsheet's text
    // with a header row names its columns; flash cards hold a tab a line.
    if (text.compare(0, 11, "#separator:") == 0 || text.compare(0, 6, "#html:") == 0)
        return ImportFormat::Notes;
    if (importText::namesCsvColumns(text.substr(0, text.find('\n')), '\t'))
        return ImportFormat::Csv;
    if (text.find('\t') != std::string::npos)
        return ImportFormat::Cards;
    return ImportFormat::Unknown;
}

namespace importText {

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> acceptedTexts(const std::string& cell, const std::string& separator) {
    std::vector<std::string> texts;
    size_t start = 0;
    while (true) {
        const size_t end = separator.empty() ? std::string::npos : cell.find(separator, start);
        const std::string text =
            trimmed(cell.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!text.empty())
            texts.push_back(text);
        if (end == std::string::npos)
            return texts;
        start = end + separator.size();
    }
}

std::string lineAt(const std::string& text, size_t start, size_t& next) {
    const size_t end = text.find('\n', start);
    next = end == std::string::npos ? text.size() : end + 1;
    return text.substr(start, (end == std::string::npos ? text.size() : end) - start);
}

} // namespace importText
