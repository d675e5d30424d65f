// The web player's entry point: the quiz comes from the page's own elements
// (platform/web_page.h), then the player starts as the desktop's does.
#include "content/link_block.h"
#include "platform/archive.h"
#include "platform/web_page.h"
#include "shell/startup.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The text of the page's element with that id, in a new block of malloc's,
// one byte a character, as the browser's own encoder writes ASCII; the text
// stops at a character outside ASCII, which base64 never holds, and a zero
// byte, which it does not hold either, stands for it. Null when the page
// has no such element.
EM_JS(char*, pageElementText, (const char* id, int* size), {
    HEAP32[size >> 2] = 0;
    var element = document.getElementById(UTF8ToString(id));
    if (!element)
        return 0;
    var text = element.textContent;
    var block = _malloc(text.length + 1);
    var done = new TextEncoder().encodeInto(text, HEAPU8.subarray(block, block + text.length));
    var length = done.written;
    if (done.read < text.length)
        HEAPU8[block + length++] = 0;
    HEAP32[size >> 2] = length;
    return block;
});

// An element's text, read where pageElementText wrote it: the archive's
// text is megabytes, decoded without a copy.
struct ElementText {
    std::unique_ptr<char, decltype(&std::free)> block{nullptr, &std::free};
    size_t size = 0;
    std::string_view text() const { return {block.get(), size}; }
};

ElementText elementText(const char* id) {
    int size = 0;
    ElementText read;
    read.block.reset(pageElementText(id, &size));
    if (read.block)
        read.size = static_cast<size_t>(size);
    return read;
}

// The block the content loader opens, for the whole run: the page's own,
// or, when the page's text is damaged, bytes that fail to decode as a
// damaged block in a desktop player's file does.
uint8_t pageLinkBlock[linkBlockSize] = {};

void loadPageQuiz() {
    // A damaged archive leaves the table empty: the sample quiz, as for a
    // desktop player whose archive is damaged.
    std::vector<ArchiveEntry> entries;
    decodePageArchive(elementText("zorbe-archive").text(), entries);
    installArchive(entries);
    std::vector<uint8_t> block;
    switch (decodePageBlock(elementText("zorbe-link-block").text(), linkBlockSize, block)) {
    case ArchiveStatus::Absent: return; // the program's own block
    case ArchiveStatus::Found: std::copy(block.begin(), block.end(), pageLinkBlock); break;
    case ArchiveStatus::Damaged: break; // all zeros, which never decode
    }
    overrideLinkBlock(pageLinkBlock);
}

} // namespace

int main() {
    loadPageQuiz();
    return runPlayer();
}
