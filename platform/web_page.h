// A web player's page: one HTML file that carries the program's script and
// the quiz, the quiz as two elements of base64 text the program reads at
// start-up (docs/resource-archive.md):
//   <script type="application/octet-stream" id="zorbe-archive">...</script>
//   <script type="application/octet-stream" id="zorbe-link-block">...</script>
// the archive being the same bytes a Linux player appends to its program.
// Read here from the page's bytes (the tool) or from the elements' texts
// (the page itself), so that both judge a damaged page alike.
#pragma once

#include "platform/archive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether the bytes start as a web player's page does.
bool isWebPlayer(const uint8_t* page, size_t size);

enum class WebPageStatus {
    Found = 0,
    NotWebPlayer,   // no web player's signature
    MissingElement, // an element of the quiz is not in the page
    RepeatedElement,
    Unclosed,        // an element's text runs on without its end tag
    ArchiveDamaged,  // the archive's text is not base64, or not an archive
    LinkBlockDamaged // the link block's text is not base64 of the block's size
};

const char* webPageStatusText(WebPageStatus status);

// Where an element's text lies in the page: bytes start to end.
struct WebPageSpan {
    size_t start = 0;
    size_t end = 0;
};

struct WebPageLayout {
    WebPageSpan archive;
    WebPageSpan linkBlock;
};

// Finds the two elements of a web player's page; Found, NotWebPlayer,
// MissingElement, RepeatedElement or Unclosed.
WebPageStatus findWebPageElements(const uint8_t* page, size_t size, WebPageLayout& layout);

// The archive of an element's text. An empty text (blanks at most) is a
// page without a quiz: Absent. Text that is not base64, bytes that are not
// an archive, or bytes before one, are Damaged.
ArchiveStatus decodePageArchive(std::string_view text, std::vector<ArchiveEntry>& entries);

// The link block of an element's text, blockSize bytes. Absent for an
// empty text (the program keeps its own block), Damaged for text that is
// not base64 of exactly blockSize bytes.
ArchiveStatus decodePageBlock(std::string_view text, size_t blockSize, std::vector<uint8_t>& block);

// A whole page read: its archive's entries and its link block (empty when
// the page keeps the program's own). Found, or why not.
WebPageStatus readWebPage(const uint8_t* page, size_t size, size_t blockSize,
                          std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& block);

// Base64 (RFC 4648, with padding). Decoding skips ASCII blanks and line
// ends, as a browser does; false for anything else out of the alphabet, a
// length that is not a whole number of groups, or padding out of place.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& bytes);
std::string encodeBase64(const uint8_t* bytes, size_t size);
