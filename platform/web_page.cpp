#include "platform/web_page.h"

#include "platform/file_signatures.h"

namespace {

// The elements as the page writer writes them. A page's other script (the
// program) names the elements by their ids only, never by these tags, so
// each tag stands exactly once in a sound page.
constexpr std::string_view archiveOpening =
    R"(<script type="application/octet-stream" id="zorbe-archive">)";
constexpr std::string_view linkBlockOpening =
    R"(<script type="application/octet-stream" id="zorbe-link-block">)";
constexpr std::string_view elementClosing = "</script>";

constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int notBase64 = -1;
constexpr int blank = -2;
constexpr int padding = -3;

constexpr int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return padding;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
        return blank;
    return notBase64;
}

// base64Value of every byte, for the decoder's loop: a page's archive is
// megabytes of text, read as the page starts.
struct Base64Values {
    int8_t of[256];
};

constexpr Base64Values makeBase64Values() {
    Base64Values values{};
    for (int c = 0; c < 256; ++c)
        values.of[c] = static_cast<int8_t>(base64Value(static_cast<unsigned char>(c)));
    return values;
}

bool isBlankText(std::string_view text) {
    for (unsigned char c : text) {
        if (base64Value(c) != blank)
            return false;
    }
    return true;
}

// The one occurrence of needle in the page, from where its text starts.
WebPageStatus findElement(std::string_view page, std::string_view opening, WebPageSpan& span) {
    const size_t at = page.find(opening);
    if (at == std::string_view::npos)
        return WebPageStatus::MissingElement;
    if (page.find(opening, at + 1) != std::string_view::npos)
        return WebPageStatus::RepeatedElement;
    span.start = at + opening.size();
    // Base64 holds no '<': the first one must open the element's end tag.
    const size_t end = page.find('<', span.start);
    if (end == std::string_view::npos || page.compare(end, elementClosing.size(), elementClosing))
        return WebPageStatus::Unclosed;
    span.end = end;
    return WebPageStatus::Found;
}

} // namespace

bool isWebPlayer(const uint8_t* page, size_t size) {
    return guessFileKind(page, size) == FileKind::WebPlayer;
}

const char* webPageStatusText(WebPageStatus status) {
    switch (status) {
    case WebPageStatus::Found: return "web player's quiz found";
    case WebPageStatus::NotWebPlayer: return "not a Zorbe web player";
    case WebPageStatus::MissingElement: return "a web player without its quiz elements";
    case WebPageStatus::RepeatedElement: return "a web player whose quiz elements repeat";
    case WebPageStatus::Unclosed: return "a web player whose quiz element is not closed";
    case WebPageStatus::ArchiveDamaged: return "damaged resource archive in the page";
    case WebPageStatus::LinkBlockDamaged: return "damaged link block in the page";
    }
    return "unknown page status";
}

WebPageStatus findWebPageElements(const uint8_t* page, size_t size, WebPageLayout& layout) {
    if (!isWebPlayer(page, size))
        return WebPageStatus::NotWebPlayer;
    const std::string_view text(reinterpret_cast<const char*>(page), size);
    WebPageStatus status = findElement(text, archiveOpening, layout.archive);
    if (status == WebPageStatus::Found)
        status = findElement(text, linkBlockOpening, layout.linkBlock);
    return status;
}

ArchiveStatus decodePageArchive(std::string_view text, std::vector<ArchiveEntry>& entries) {
    entries.clear();
    if (isBlankText(text))
        return ArchiveStatus::Absent;
    std::vector<uint8_t> bytes;
    if (!decodeBase64(text, bytes))
        return ArchiveStatus::Damaged;
    size_t programSize = 0;
    const ArchiveStatus status = readArchive(bytes.data(), bytes.size(), entries, programSize);
    if (status == ArchiveStatus::Found && programSize == 0)
        return status;
    entries.clear();
    return ArchiveStatus::Damaged;
}

ArchiveStatus decodePageBlock(std::string_view text, size_t blockSize,
                              std::vector<uint8_t>& block) {
    block.clear();
    if (isBlankText(text))
        return ArchiveStatus::Absent;
    if (!decodeBase64(text, block) || block.size() != blockSize) {
        block.clear();
        return ArchiveStatus::Damaged;
    }
    return ArchiveStatus::Found;
}

WebPageStatus readWebPage(const uint8_t* page, size_t size, size_t blockSize,
                          std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& block) {
    entries.clear();
    block.clear();
    WebPageLayout layout;
    const WebPageStatus status = findWebPageElements(page, size, layout);
    if (status != WebPageStatus::Found)
        return status;
    const char* text = reinterpret_cast<const char*>(page);
    if (decodePageArchive({text + layout.archive.start, layout.archive.end - layout.archive.start},
                          entries) == ArchiveStatus::Damaged)
        return WebPageStatus::ArchiveDamaged;
    if (decodePageBlock(
            {text + layout.linkBlock.start, layout.linkBlock.end - layout.linkBlock.start},
            blockSize, block) == ArchiveStatus::Damaged) {
        entries.clear();
        return WebPageStatus::LinkBlockDamaged;
    }
    return WebPageStatus::Found;
}

namespace {

constexpr Base64Values base64Values = makeBase64Values();

bool appendBase64(std::string_view text, std::vector<uint8_t>& bytes) {
    // Room for every character a value: the bytes are cut to their count
    // at the end, so the loop writes without a check a byte.
    bytes.resize(text.size() / 4 * 3 + 3);
    uint8_t* out = bytes.data();
    const auto* c = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = c + text.size();
    uint32_t group = 0;
    int inGroup = 0;    // characters of the group so far, padding included
    int paddings = 0;   // '=' seen: only at the end of the last group
    bool ended = false; // a group with padding closed the text
    while (c < end) {
        // Whole groups of four values, the text's bulk, in one step each.
        if (inGroup == 0 && !ended) {
            while (end - c >= 4) {
                const int a = base64Values.of[c[0]], b = base64Values.of[c[1]],
                          d = base64Values.of[c[2]], e = base64Values.of[c[3]];
                if ((a | b | d | e) < 0)
                    break;
                const uint32_t whole = static_cast<uint32_t>(a << 18 | b << 12 | d << 6 | e);
                *out++ = static_cast<uint8_t>(whole >> 16);
                *out++ = static_cast<uint8_t>(whole >> 8);
                *out++ = static_cast<uint8_t>(whole);
                c += 4;
            }
            if (c == end)
                break;
        }
        const int value = base64Values.of[*c++];
        if (value == blank)
            continue;
        if (value == notBase64 || ended)
            return false;
        if (value == padding) {
            // "xx==" or "xxx=": never in the first two places of a group.
            if (inGroup < 2)
                return false;
            ++paddings;
        } else {
            if (paddings > 0)
                return false;
            group |= static_cast<uint32_t>(value) << (18 - 6 * inGroup);
        }
        if (++inGroup < 4)
            continue;
        const int count = 3 - paddings;
        for (int i = 0; i < count; ++i)
            *out++ = static_cast<uint8_t>(group >> (16 - 8 * i));
        ended = paddings > 0;
        group = 0;
        inGroup = 0;
    }
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return inGroup == 0;
}

} // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (appendBase64(text, bytes))
        return true;
    bytes.clear();
    return false;
}

std::string encodeBase64(const uint8_t* bytes, size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t count = size - i < 3 ? size - i : 3;
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        for (size_t k = 0; k < 4; ++k)
            text.push_back(k <= count ? base64Alphabet[(group >> (18 - 6 * k)) & 63] : '=');
    }
    return text;
}
