// The Win32 backend's windows and controls: the seam's functions that make,
// place, show and read them, with the system's own windows, dialogs and
// controls. Texts are passed to the ANSI functions as they are: they
// already are in the system's code page.
#include "platform/win32/win32_internal.h"
#include "resources/identifiers.h"

#include <shellapi.h>

#include <map>
#include <string>

namespace {

using namespace ui;
using namespace win32;

HINSTANCE programInstance() {
    return GetModuleHandleA(nullptr);
}

// Procedures registered with their window class; the frame receives its
// procedure through the creation parameter.
std::map<std::string, Procedure>& windowClasses() {
    static std::map<std::string, Procedure> classes;
    return classes;
}

constexpr int scrollBarOf(ScrollBar bar) {
    return bar == ScrollBar::Vertical ? SB_VERT : SB_HORZ;
}

} // namespace

namespace ui {

// --- Top-level window and panes -------------------------------------------

bool registerWindowClass(const char* className, Procedure procedure) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = frameProcedure;
    windowClass.hInstance = programInstance();
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_SCROLLBAR + 1));
    windowClass.lpszClassName = className;
    if (RegisterClassExA(&windowClass) == 0)
        return false;
    windowClasses()[className] = procedure;
    return true;
}

WindowHandle createMainWindow(const char* className, const char* caption, int width, int height) {
    auto found = windowClasses().find(className);
    if (found == windowClasses().end())
        return nullptr;
    HWND window = CreateWindowExA(0, className, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, width, height, nullptr, nullptr, programInstance(),
                                  reinterpret_cast<void*>(found->second));
    return handleOf(window);
}

// The template's own style already says which panes scroll
// (resources/zorbe.rc), so extraStyle asks for nothing more here.
WindowHandle createPane(WindowHandle parent, int templateId, Procedure procedure, uint32_t) {
    if (!isWindow(parent))
        return nullptr;
    HWND pane = CreateDialogParamA(programInstance(), MAKEINTRESOURCEA(templateId), hwndOf(parent),
                                   paneProcedure, reinterpret_cast<LPARAM>(procedure));
    return handleOf(pane);
}

void destroyWindow(WindowHandle window) {
    if (isWindow(window))
        DestroyWindow(hwndOf(window));
}

void setLargeIcon(WindowHandle window, StockIcon icon) {
    if (!isWindow(window))
        return;
    HICON stock = LoadIconA(nullptr, icon == StockIcon::Question ? IDI_QUESTION : IDI_APPLICATION);
    SendMessageA(hwndOf(window), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(stock));
}

// --- Controls -------------------------------------------------------------

WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const char* text,
                           uint32_t styleBits, int x, int y, int width, int height) {
    if (!isWindow(parent))
        return nullptr;
    const char* className = kind == ControlKind::Edit     ? "Edit"
                            : kind == ControlKind::Button ? "Button"
                                                          : "Static";
    HWND control = CreateWindowExA(
        0, className, text ? text : "", styleBits, x, y, width, height, hwndOf(parent),
        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), programInstance(), nullptr);
    return handleOf(control);
}

WindowHandle findControl(WindowHandle parent, int id) {
    if (!isWindow(parent))
        return nullptr;
    return handleOf(GetDlgItem(hwndOf(parent), id));
}

int controlId(WindowHandle window) {
    return isWindow(window) ? GetDlgCtrlID(hwndOf(window)) : 0;
}

WindowHandle parentOf(WindowHandle window) {
    return isWindow(window) ? handleOf(GetParent(hwndOf(window))) : nullptr;
}

void setText(WindowHandle window, const char* text) {
    if (isWindow(window))
        SetWindowTextA(hwndOf(window), text ? text : "");
}

int getText(WindowHandle window, char* buffer, int capacity) {
    if (capacity <= 0)
        return 0;
    buffer[0] = '\0';
    if (!isWindow(window))
        return 0;
    return GetWindowTextA(hwndOf(window), buffer, capacity);
}

void setEditLimit(WindowHandle edit, int characters) {
    if (isWindow(edit))
        SendMessageA(hwndOf(edit), EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void setEditSelection(WindowHandle edit, int from, int to) {
    if (isWindow(edit))
        SendMessageA(hwndOf(edit), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

bool isChecked(WindowHandle checkBox) {
    return isWindow(checkBox) && SendMessageA(hwndOf(checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Icons from the program's resources are shared and never destroyed, so the
// button may keep showing one as long as it lives.
void setButtonIcon(WindowHandle button, int iconId) {
    if (!isWindow(button))
        return;
    HICON icon = LoadIconA(programInstance(), MAKEINTRESOURCEA(iconId));
    SendMessageA(hwndOf(button), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

// --- Geometry and visibility ---------------------------------------------

void showWindow(WindowHandle window, bool show) {
    if (!isWindow(window))
        return;
    HWND hwnd = hwndOf(window);
    ShowWindow(hwnd, show ? SW_SHOWNORMAL : SW_HIDE);
    // Whether the first showing sends a size notification depends on how
    // the frame was created; the layout must happen either way.
    if (show && roleOf(hwnd) == Role::Frame && GetPropA(hwnd, shownProperty) == nullptr) {
        SetPropA(hwnd, shownProperty, reinterpret_cast<HANDLE>(1));
        RECT client;
        GetClientRect(hwnd, &client);
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
}

bool isVisible(WindowHandle window) {
    return isWindow(window) && IsWindowVisible(hwndOf(window));
}

Rect windowRect(WindowHandle window) {
    RECT r = {};
    if (isWindow(window))
        GetWindowRect(hwndOf(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect clientRect(WindowHandle window) {
    RECT r = {};
    if (isWindow(window))
        GetClientRect(hwndOf(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect desktopRect() {
    RECT r = {};
    GetWindowRect(GetDesktopWindow(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

void screenToClient(WindowHandle window, int& x, int& y) {
    if (!isWindow(window))
        return;
    POINT point = {x, y};
    ScreenToClient(hwndOf(window), &point);
    x = point.x;
    y = point.y;
}

// A window placed with its size comes to the top of its siblings. Siblings
// are painted from the top down, so of two that overlap the one placed
// first paints last and stays whole: the header's link over the end of the
// "Cacher" box placed after it.
void moveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (isWindow(window))
        SetWindowPos(hwndOf(window), HWND_TOP, x, y, width, height,
                     SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

void moveWindowTo(WindowHandle window, int x, int y) {
    if (isWindow(window))
        SetWindowPos(hwndOf(window), nullptr, x, y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void invalidate(WindowHandle window) {
    if (isWindow(window))
        InvalidateRect(hwndOf(window), nullptr, FALSE);
}

void raiseWindow(WindowHandle window) {
    if (isWindow(window))
        SetWindowPos(hwndOf(window), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A pane does not clip its children (its template has no WS_CLIPCHILDREN):
// when it erases a region after the children there have painted, they are
// gone. Painting it and then all its children, before returning, leaves
// every control whole where it now stands.
void repaintAll(WindowHandle window) {
    if (isWindow(window))
        RedrawWindow(hwndOf(window), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void setHandCursor(WindowHandle window) {
    if (!isWindow(window))
        return;
    // A cursor from the program's resources is shared and never destroyed.
    HCURSOR hand = LoadCursorA(programInstance(), MAKEINTRESOURCEA(handCursorId));
    if (hand != nullptr)
        SetPropA(hwndOf(window), cursorProperty, hand);
}

BitmapHandle setStaticBitmap(WindowHandle window, BitmapHandle bitmap) {
    if (!isWindow(window))
        return nullptr;
    return reinterpret_cast<BitmapHandle>(SendMessageA(
        hwndOf(window), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hbitmapOf(bitmap))));
}

BitmapHandle staticBitmap(WindowHandle window) {
    if (!isWindow(window))
        return nullptr;
    return reinterpret_cast<BitmapHandle>(
        SendMessageA(hwndOf(window), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// --- Scroll bars ----------------------------------------------------------

ScrollInfo scrollInfo(WindowHandle window, ScrollBar bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!isWindow(window) || !GetScrollInfo(hwndOf(window), scrollBarOf(bar), &info))
        return {};
    return {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
}

void setScrollRange(WindowHandle window, ScrollBar bar, int minimum, int maximum, int page,
                    bool redraw) {
    if (!isWindow(window))
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page > 0 ? page : 0);
    SetScrollInfo(hwndOf(window), scrollBarOf(bar), &info, redraw ? TRUE : FALSE);
}

int setScrollPosition(WindowHandle window, ScrollBar bar, int position, bool redraw) {
    if (!isWindow(window))
        return 0;
    // SetScrollPos answers with the old position; the new one is read back.
    SetScrollPos(hwndOf(window), scrollBarOf(bar), position, redraw ? TRUE : FALSE);
    return GetScrollPos(hwndOf(window), scrollBarOf(bar));
}

int scrollPosition(WindowHandle window, ScrollBar bar) {
    return isWindow(window) ? GetScrollPos(hwndOf(window), scrollBarOf(bar)) : 0;
}

// The system scrolls a window's picture and moves its children only while
// the window can be drawn. A pane that is hidden or minimised still has its
// children moved, so that they stay where its scroll positions say.
void scrollWindow(WindowHandle window, int dx, int dy) {
    if (!isWindow(window))
        return;
    HWND hwnd = hwndOf(window);
    if (IsWindowVisible(hwnd) && !IsIconic(GetAncestor(hwnd, GA_ROOT))) {
        ScrollWindow(hwnd, dx, dy, nullptr, nullptr);
        return;
    }
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(child, nullptr, place.left + dx, place.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void openWithShell(const char* text) {
    ShellExecuteA(nullptr, "open", text, nullptr, nullptr, SW_SHOWNORMAL);
}

// The saved file stays where it is; the controls are named by their
// windows' own texts, which is all the player's Windows versions offered.
void progressOpening(const char*) {}
bool progressSaved(const char*, SaveReason) {
    return true;
}
void setAccessibleName(WindowHandle, AccessibleRole, const char*) {}

} // namespace ui
