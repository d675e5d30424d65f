// The program's pointer on a window (ui::setUserData) is the window's own
// user-data slot. The backend keeps its own ties to a window in window
// properties, never there, so the slot is the program's alone.
#include "platform/ui.h"

#include <windows.h>

namespace ui {

void setUserData(WindowHandle window, void* data) {
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (window != nullptr && IsWindow(hwnd))
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void* userData(WindowHandle window) {
    HWND hwnd = reinterpret_cast<HWND>(window);
    if (window == nullptr || !IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

} // namespace ui
