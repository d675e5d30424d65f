// What the Win32 backend's files share. The seam's handles are the system's
// handles (HWND, HFONT, HBRUSH, HBITMAP) under other names. A window with a
// seam procedure keeps it in a window property; one window procedure per
// kind of window (frame, pane, subclassed control) turns the system's
// messages into seam events (win32_events.cpp).
#pragma once

#include "platform/ui.h"

#include <windows.h>

#include <cstdint>

namespace win32 {

using ui::BitmapHandle;
using ui::BrushHandle;
using ui::FontHandle;
using ui::WindowHandle;

inline HWND hwndOf(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
inline WindowHandle handleOf(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}
inline HFONT hfontOf(FontHandle font) {
    return reinterpret_cast<HFONT>(font);
}
inline HBRUSH hbrushOf(BrushHandle brush) {
    return reinterpret_cast<HBRUSH>(brush);
}
inline HBITMAP hbitmapOf(BitmapHandle bitmap) {
    return reinterpret_cast<HBITMAP>(bitmap);
}

inline bool isWindow(WindowHandle window) {
    return window != nullptr && IsWindow(hwndOf(window));
}

// Window properties tying a window to the seam: its procedure, what kind of
// window it is, the control's own window procedure once it is subclassed,
// the cursor over a control, and whether a frame was ever shown.
inline constexpr const char* procedureProperty = "Zorbe.Procedure";
inline constexpr const char* roleProperty = "Zorbe.Role";
inline constexpr const char* ownProcedureProperty = "Zorbe.OwnProcedure";
inline constexpr const char* cursorProperty = "Zorbe.Cursor";
inline constexpr const char* shownProperty = "Zorbe.Shown";

// Controls carry no role: only frames and panes are marked.
enum class Role : intptr_t { Control = 0, Frame = 1, Pane = 2 };

inline Role roleOf(HWND window) {
    return static_cast<Role>(reinterpret_cast<intptr_t>(GetPropA(window, roleProperty)));
}

// The window procedures of frames and panes, given to the system as they
// are made.
LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK paneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32
