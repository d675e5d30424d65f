// The progress file of a web page. The page's storage keeps its bytes: the
// program's in-memory file system receives them where the shell reads its
// progress file, and the storage takes each save back, which the user's
// saves also offer as a file to download. Since a tab may be ended without
// a close, the page asks the main window to keep its answers whenever it
// is hidden or left. A progress file dropped on the page or picked from its
// link replaces the stored answers, once the user agrees, and the page
// starts again with them.
#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/tree/window_tree.h"
#include "platform/ui.h"
#include "platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* caption = "Zorbe";

// A file's name as the program's texts write it; "ce fichier" for one they
// cannot.
std::string offeredName() {
    char name[1024];
    const int length = webOfferedName(name, sizeof name);
    std::string text;
    if (!codepage::fromUtf8(std::string_view(name, static_cast<size_t>(length)), text) ||
        text.empty())
        return "ce fichier";
    return text;
}

} // namespace

// Entry points the page calls (web_storage.js), through webDom.enter.
extern "C" {

// The page is hidden or left: 1 when every answer is kept.
EMSCRIPTEN_KEEPALIVE int webKeepState() {
    for (ui::Window* w : windowTree::topLevel()) {
        if (w->windowKind == ui::WindowKind::Main)
            return ui::sendEvent(w, ui::Event{ui::EventKind::KeepState}) != 0;
    }
    return 1;
}

// A file was dropped on the page or picked from its link.
EMSCRIPTEN_KEEPALIVE void webProgressOffered() {
    const std::string name = offeredName();
    // "Remplacer les réponses de cette page par celles de NAME ?"
    const std::string question =
        "Remplacer les r\xE9ponses de cette page par celles de " + name + " ?";
    if (!ui::askYesNo(question.c_str(), caption, ui::MessageIcon::Warning)) {
        webForgetOffered();
        return;
    }
    if (!webKeepOffered()) {
        // "Les réponses de NAME n'ont pas pu être reprises."
        const std::string failure =
            "Les r\xE9ponses de " + name + " n'ont pas pu \xEAtre reprises.";
        ui::messageBox(failure.c_str(), caption, ui::MessageIcon::Error);
        return;
    }
    webRestartPage();
}

} // extern "C"

namespace ui {

void progressOpening(const char* path) {
    const std::string link = codepage::toUtf8("Reprendre des r\xE9ponses\x85");
    webOpenStoredProgress(path, link.c_str());
}

bool progressSaved(const char* path, SaveReason reason) {
    std::vector<uint8_t> bytes;
    if (!readFileContents(path, std::numeric_limits<size_t>::max(), bytes))
        return false;
    const int size = static_cast<int>(bytes.size());
    if (reason == SaveReason::UserAsked) {
        const char* name = std::strrchr(path, '/');
        webDownloadFile(codepage::toUtf8(name ? name + 1 : path).c_str(), bytes.data(), size);
    }
    return webStoreProgress(bytes.data(), size) != 0;
}

} // namespace ui
