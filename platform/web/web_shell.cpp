// The shell services of the web backend. Not yet the page's own: message
// boxes are written to the browser's console and answered No, the link is
// not opened, and a saved progress file stays where it was written.
#include "platform/codepage.h"
#include "platform/ui.h"
#include "platform/web/web_dom.h"

#include <string>

namespace ui {

void messageBox(const char* text, const char* caption, MessageIcon) {
    webLog(codepage::toUtf8(std::string(caption) + ": " + text).c_str());
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    messageBox(text, caption, icon);
    return false;
}

void openWithShell(const char*) {}

void progressOpening(const char*) {}

bool progressSaved(const char*, SaveReason) {
    return true;
}

} // namespace ui
