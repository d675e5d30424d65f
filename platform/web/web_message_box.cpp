// Message boxes and questions of the web page: the page's own modal dialog
// (web_dialog.js), which the program waits in until it is answered, as it
// waits in the desktop's; and the header's link, opened by the browser.
#include "platform/codepage.h"
#include "platform/ui.h"
#include "platform/web/web_dom.h"

#include <string>

extern "C" {
// Shows the box and returns once it is answered: 1 for OK or Yes, 0 for No.
// Texts UTF-8; icon "information", "warning", "error" or "" for none.
int webShowMessage(const char* caption, const char* text, const char* icon, int yesNo);
}

namespace ui {

namespace {

int showMessage(const char* text, const char* caption, MessageIcon icon, bool yesNo) {
    const char* kind = "";
    switch (icon) {
    case MessageIcon::Information: kind = "information"; break;
    case MessageIcon::Warning: kind = "warning"; break;
    case MessageIcon::Error: kind = "error"; break;
    case MessageIcon::None: break;
    }
    const std::string caption8 = codepage::toUtf8(caption);
    const std::string text8 = codepage::toUtf8(text);
    return webShowMessage(caption8.c_str(), text8.c_str(), kind, yesNo ? 1 : 0);
}

} // namespace

void messageBox(const char* text, const char* caption, MessageIcon icon) {
    showMessage(text, caption, icon, false);
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    return showMessage(text, caption, icon, true) == 1;
}

void openWithShell(const char* text) {
    webOpenLink(codepage::toUtf8(text ? text : "").c_str());
}

} // namespace ui
