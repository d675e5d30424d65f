// Events between the system's messages and the shell's procedures: the
// three window procedures turn the system's messages into seam events, and
// sendEvent and postEvent turn events back into messages; the message loop,
// and the procedures' chaining and defaults.
#include "platform/win32/win32_internal.h"

#include <initializer_list>

namespace {

using namespace ui;
using namespace win32;

Procedure procedureOf(HWND window) {
    return reinterpret_cast<Procedure>(GetPropA(window, procedureProperty));
}

void setProcedure(HWND window, Procedure procedure) {
    SetPropA(window, procedureProperty, reinterpret_cast<HANDLE>(procedure));
}

void setRole(HWND window, Role role) {
    SetPropA(window, roleProperty, reinterpret_cast<HANDLE>(static_cast<intptr_t>(role)));
}

WNDPROC ownProcedureOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetPropA(window, ownProcedureProperty));
}

// Properties must be gone before the window is.
void forgetWindow(HWND window) {
    for (const char* property :
         {procedureProperty, roleProperty, ownProcedureProperty, cursorProperty, shownProperty})
        RemovePropA(window, property);
}

// --- Messages and events ---------------------------------------------------

// The system message an event was made from, for as long as the event's
// procedure runs. The platform's own handling of an event passed on then
// gets the message itself, with what the event does not carry (repeat
// counts, scan codes, the device context of a colour request).
struct RawMessage {
    const Event* event;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const RawMessage* outer;
    // A pane's procedure passed the event to defaultProcedure: the dialog
    // manager's own handling is to run after it.
    mutable bool leftToDefault = false;
};
const RawMessage* innermostMessage = nullptr;

const RawMessage* rawMessageOf(const Event& event, HWND window) {
    for (const RawMessage* raw = innermostMessage; raw != nullptr; raw = raw->outer) {
        if (raw->event == &event && raw->window == window)
            return raw;
    }
    return nullptr;
}

Result runProcedure(Procedure procedure, HWND window, const Event& event, UINT message,
                    WPARAM wParam, LPARAM lParam, bool* leftToDefault = nullptr) {
    RawMessage raw{&event, window, message, wParam, lParam, innermostMessage};
    innermostMessage = &raw;
    Result result = procedure(handleOf(window), event);
    innermostMessage = raw.outer;
    if (leftToDefault != nullptr)
        *leftToDefault = raw.leftToDefault;
    return result;
}

// Which messages each kind of window hands to its seam procedure; the
// others go straight to the system's handling. Panes leave focus and keys to
// the dialog manager; subclassed controls see only keys, focus and scrolling.
bool toEvent(Role role, UINT message, WPARAM wParam, LPARAM lParam, Event& event) {
    const bool frame = role == Role::Frame;
    const bool pane = role == Role::Pane;
    const bool control = role == Role::Control;
    switch (message) {
    case WM_CREATE: event.kind = EventKind::Create; return frame;
    case WM_INITDIALOG: event.kind = EventKind::InitDialog; return pane;
    case WM_SIZE:
        event.kind = EventKind::Size;
        event.code = static_cast<int>(wParam);
        event.width = LOWORD(lParam);
        event.height = HIWORD(lParam);
        return frame || pane;
    case WM_CLOSE: event.kind = EventKind::Close; return frame || pane;
    case WM_DESTROY: event.kind = EventKind::Destroy; return true;
    case WM_COMMAND:
        event.kind = EventKind::Command;
        event.id = LOWORD(wParam);
        event.code = HIWORD(wParam);
        event.control = handleOf(reinterpret_cast<HWND>(lParam));
        return frame || pane;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        event.kind = message == WM_KEYDOWN ? EventKind::KeyDown
                     : message == WM_KEYUP ? EventKind::KeyUp
                     : message == WM_CHAR  ? EventKind::Char
                                           : EventKind::SysKeyDown;
        event.code = static_cast<int>(wParam);
        return frame || control;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        event.kind = message == WM_SETFOCUS ? EventKind::SetFocus : EventKind::KillFocus;
        return frame || control;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The shell's private scroll codes fit the low word as the platform's do.
        event.kind = message == WM_VSCROLL ? EventKind::VScroll : EventKind::HScroll;
        event.code = LOWORD(wParam);
        event.position = HIWORD(wParam);
        return true;
    case WM_MOUSEWHEEL:
        event.kind = EventKind::MouseWheel;
        event.code = GET_WHEEL_DELTA_WPARAM(wParam);
        return frame || pane;
    case WM_CTLCOLORSTATIC:
        event.kind = EventKind::ColourStatic;
        event.control = handleOf(reinterpret_cast<HWND>(lParam));
        event.id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        return frame || pane;
    case WM_CTLCOLORDLG: event.kind = EventKind::ColourDialog; return pane;
    default: return false;
    }
}

// Key messages carry a repeat count of 1; releases have the previous-state
// and transition bits set, and Alt presses the context bit, as typed keys do.
constexpr LPARAM keyPressBits = 1;
constexpr LPARAM keyReleaseBits = 1 | (LPARAM{1} << 30) | static_cast<LPARAM>(1u << 31);
constexpr LPARAM altPressBits = 1 | (LPARAM{1} << 29);

// The message an event stands for, when it has one. Events that exist only
// as calls (creation, colour requests, quitting) have none.
bool toMessage(const Event& event, UINT& message, WPARAM& wParam, LPARAM& lParam) {
    wParam = 0;
    lParam = 0;
    switch (event.kind) {
    case EventKind::Size:
        message = WM_SIZE;
        wParam = static_cast<WPARAM>(event.code);
        lParam = MAKELPARAM(event.width, event.height);
        return true;
    case EventKind::Close: message = WM_CLOSE; return true;
    case EventKind::Destroy: message = WM_DESTROY; return true;
    case EventKind::Command:
        message = WM_COMMAND;
        wParam = MAKEWPARAM(event.id, event.code);
        lParam = reinterpret_cast<LPARAM>(hwndOf(event.control));
        return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
    case EventKind::SysKeyDown:
    case EventKind::Char:
        message = event.kind == EventKind::KeyDown ? WM_KEYDOWN
                  : event.kind == EventKind::KeyUp ? WM_KEYUP
                  : event.kind == EventKind::Char  ? WM_CHAR
                                                   : WM_SYSKEYDOWN;
        wParam = static_cast<WPARAM>(event.code);
        lParam = event.kind == EventKind::KeyUp        ? keyReleaseBits
                 : event.kind == EventKind::SysKeyDown ? altPressBits
                                                       : keyPressBits;
        return true;
    case EventKind::SetFocus: message = WM_SETFOCUS; return true;
    case EventKind::KillFocus: message = WM_KILLFOCUS; return true;
    case EventKind::VScroll:
    case EventKind::HScroll:
        message = event.kind == EventKind::VScroll ? WM_VSCROLL : WM_HSCROLL;
        wParam = MAKEWPARAM(event.code, event.position);
        return true;
    case EventKind::MouseWheel:
        message = WM_MOUSEWHEEL;
        wParam = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(event.code)));
        return true;
    default: return false;
    }
}

// What a colour reply does to the control's painting. Opaque text gets the
// box's own colour behind it, so that the box looks all of one colour.
HBRUSH applyColours(HDC dc, const ColourReply& reply) {
    if (reply.transparentText)
        SetBkMode(dc, TRANSPARENT);
    else
        SetBkColor(dc, brushColour(reply.brush));
    if (reply.hasTextColour)
        SetTextColor(dc, reply.textColour);
    return hbrushOf(reply.brush);
}

bool isColourEvent(const Event& event) {
    return event.kind == EventKind::ColourStatic || event.kind == EventKind::ColourDialog;
}

// The hand over a control that asked for it (setHandCursor). The parent is
// asked first by the control's default handling, so one answer serves every
// control of every window.
bool showControlCursor(WPARAM wParam, LPARAM lParam) {
    HWND under = reinterpret_cast<HWND>(wParam);
    HANDLE cursor = GetPropA(under, cursorProperty);
    if (cursor == nullptr || LOWORD(lParam) != HTCLIENT)
        return false;
    SetCursor(static_cast<HCURSOR>(cursor));
    return true;
}

} // namespace

// --- The three window procedures ------------------------------------------

namespace win32 {

// Top-level windows of a registered class.
LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetPropA(window, procedureProperty, static_cast<HANDLE>(creation->lpCreateParams));
        setRole(window, Role::Frame);
    }
    if (message == WM_SETCURSOR && showControlCursor(wParam, lParam))
        return TRUE;
    if (message == WM_NCDESTROY) {
        forgetWindow(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    Procedure procedure = procedureOf(window);
    Event event;
    if (procedure == nullptr || !toEvent(Role::Frame, message, wParam, lParam, event))
        return DefWindowProcA(window, message, wParam, lParam);
    ColourReply reply;
    if (isColourEvent(event))
        event.colour = &reply;
    Result result = runProcedure(procedure, window, event, message, wParam, lParam);
    if (isColourEvent(event)) {
        if (result != 0 && reply.brush != nullptr)
            return reinterpret_cast<LRESULT>(applyColours(reinterpret_cast<HDC>(wParam), reply));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return result;
}

// Modeless panes made from dialog templates. An event the pane's procedure
// answered counts as handled: the dialog manager's default is not run after
// it (a wheel turn it has answered must not climb on to the frame). An event
// it passed to defaultProcedure is left to the dialog manager (a wheel turn
// over the header then reaches the frame), and so is the destruction, which
// the dialog manager cleans up after.
INT_PTR CALLBACK paneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetPropA(window, procedureProperty, reinterpret_cast<HANDLE>(lParam));
        setRole(window, Role::Pane);
    }
    if (message == WM_SETCURSOR && showControlCursor(wParam, lParam)) {
        SetWindowLongPtrA(window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        forgetWindow(window);
        return FALSE;
    }
    Procedure procedure = procedureOf(window);
    Event event;
    if (procedure == nullptr || !toEvent(Role::Pane, message, wParam, lParam, event))
        return FALSE;
    ColourReply reply;
    if (isColourEvent(event))
        event.colour = &reply;
    bool leftToDefault = false;
    Result result = runProcedure(procedure, window, event, message, wParam, lParam, &leftToDefault);
    if (leftToDefault)
        return FALSE;
    switch (event.kind) {
    case EventKind::InitDialog: return result != 0 ? TRUE : FALSE;
    case EventKind::ColourStatic:
    case EventKind::ColourDialog:
        if (result != 0 && reply.brush != nullptr)
            return reinterpret_cast<INT_PTR>(applyColours(reinterpret_cast<HDC>(wParam), reply));
        return FALSE;
    case EventKind::Destroy: return FALSE;
    default: SetWindowLongPtrA(window, DWLP_MSGRESULT, result); return TRUE;
    }
}

} // namespace win32

namespace {

// Controls whose seam procedure replaced their own (subclassControl).
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC own = ownProcedureOf(window);
    if (own == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The control's own procedure finishes its destruction as usual.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        forgetWindow(window);
        return CallWindowProcA(own, window, message, wParam, lParam);
    }
    Procedure procedure = procedureOf(window);
    Event event;
    if (procedure == nullptr || !toEvent(Role::Control, message, wParam, lParam, event))
        return CallWindowProcA(own, window, message, wParam, lParam);
    return runProcedure(procedure, window, event, message, wParam, lParam);
}

// What subclassControl gives back the first time: the control's own
// handling, reached through defaultProcedure.
Result builtInProcedure(WindowHandle window, const Event& event) {
    return defaultProcedure(window, event);
}

} // namespace

namespace ui {

Result sendEvent(WindowHandle window, const Event& event) {
    if (!isWindow(window))
        return 0;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    if (toMessage(event, message, wParam, lParam))
        return SendMessageA(hwndOf(window), message, wParam, lParam);
    // Events without a message of their own are calls of the procedure.
    Procedure procedure = procedureOf(hwndOf(window));
    return procedure != nullptr ? procedure(window, event) : 0;
}

void postEvent(WindowHandle window, const Event& event) {
    if (event.kind == EventKind::Quit) {
        postQuit(event.code);
        return;
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    if (isWindow(window) && toMessage(event, message, wParam, lParam))
        PostMessageA(hwndOf(window), message, wParam, lParam);
}

void setFocus(WindowHandle window) {
    if (window == nullptr || isWindow(window))
        SetFocus(hwndOf(window));
}

WindowHandle focusedWindow() {
    return handleOf(GetFocus());
}

Procedure subclassControl(WindowHandle control, Procedure procedure) {
    if (!isWindow(control))
        return nullptr;
    HWND hwnd = hwndOf(control);
    Procedure replaced = procedureOf(hwnd);
    if (ownProcedureOf(hwnd) == nullptr) {
        auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
        SetPropA(hwnd, ownProcedureProperty, reinterpret_cast<HANDLE>(own));
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure));
        replaced = builtInProcedure;
    }
    setProcedure(hwnd, procedure);
    return replaced;
}

Result callProcedure(Procedure previous, WindowHandle window, const Event& event) {
    return previous != nullptr ? previous(window, event) : defaultProcedure(window, event);
}

Result defaultProcedure(WindowHandle window, const Event& event) {
    if (!isWindow(window))
        return 0;
    HWND hwnd = hwndOf(window);
    const Role role = roleOf(hwnd);
    // A pane's default is the dialog manager's, which runs after the pane's
    // procedure has answered.
    if (role == Role::Pane) {
        if (const RawMessage* raw = rawMessageOf(event, hwnd))
            raw->leftToDefault = true;
        return 0;
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    if (const RawMessage* raw = rawMessageOf(event, hwnd)) {
        message = raw->message;
        wParam = raw->wParam;
        lParam = raw->lParam;
    } else if (!toMessage(event, message, wParam, lParam)) {
        return 0;
    }
    if (role == Role::Frame)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    WNDPROC own = ownProcedureOf(hwnd);
    if (own == nullptr)
        own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    return CallWindowProcA(own, hwnd, message, wParam, lParam);
}

int runMessageLoop(WindowHandle pane, LoopEnded ended, void* context) {
    MSG message = {};
    HWND dialog = hwndOf(pane);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Only the question pane gets the dialog keys (Tab between its
        // controls); a pane already destroyed gets nothing.
        if (dialog != nullptr && IsWindow(dialog) && IsDialogMessageA(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    const int exitCode = static_cast<int>(message.wParam);
    if (ended != nullptr)
        ended(exitCode, context);
    return exitCode;
}

void postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

} // namespace ui
