// Message boxes and yes-or-no questions: the system's own.
#include "platform/win32/win32_internal.h"

namespace {

using namespace ui;

// Any other icon value gives no icon style, so the box shows none.
UINT iconStyleOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    default: return 0;
    }
}

} // namespace

namespace ui {

void messageBox(const char* text, const char* caption, MessageIcon icon) {
    // The box has no owner window and blocks until dismissed.
    MessageBoxA(nullptr, text, caption, MB_OK | iconStyleOf(icon));
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    // True only for Yes; No, or closing the box, gives false.
    return MessageBoxA(nullptr, text, caption, MB_YESNO | iconStyleOf(icon)) == IDYES;
}

} // namespace ui
