// Events on their way to the shell's procedures: the message loop, the
// dialog pane's Tab, and what the platform does with an event a procedure
// passes on.
#include "platform/fltk/fltk_ui_internal.h"
#include "platform/tree/tree_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <vector>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

// The pane whose tab stops Tab cycles through, while the loop runs.
Window*& dialogPane() {
    static Window* pane = nullptr;
    return pane;
}

// Tab and Shift+Tab move the focus to the dialog pane's next or previous
// tab stop, as the platform's dialog keyboard handling does for the pane
// the message loop was given; with the focus anywhere else they do nothing.
void moveDialogFocus(bool backward) {
    Window* pane = dialogPane();
    Fl_Widget* focus = Fl::focus();
    if (!isLive(pane) || focus == nullptr || !focus->inside(pane->part->widget))
        return;
    const std::vector<Window*>& children = pane->children;
    int count = static_cast<int>(children.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (focus->inside(children[i]->part->widget))
            current = i;
    }
    int next = treeDialog::nextTabStop(count, current, backward, [&](int i) {
        Fl_Widget* widget = children[i]->part->widget;
        return (children[i]->styleBits & style::tabStop) != 0 && widget->visible_r() &&
               widget->active_r();
    });
    if (next >= 0)
        setFocus(children[next]);
}

// Every event passes here first while the message loop runs. Tab never
// reaches a control, as the dialog handling keeps it; its release does,
// and goes to the control the focus has just come to. A message box up
// keeps its own Tab, between its buttons.
int dispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab && Fl::modal() == nullptr &&
        !Fl::event_state(FL_CTRL | FL_ALT | FL_META)) {
        moveDialogFocus(Fl::event_state(FL_SHIFT) != 0);
        return 1;
    }
    return Fl::handle_(event, window);
}

} // namespace

namespace fltk {

Result builtIn(WindowHandle w, const Event& event) {
    switch (event.kind) {
    case EventKind::KeyDown:
    case EventKind::SysKeyDown:
    case EventKind::Char: w->part->passOn = true; return 0;
    case EventKind::MouseWheel: w->part->passOn = w->windowKind == WindowKind::Pane; return 0;
    case EventKind::Close:
        if (w->windowKind == WindowKind::Main)
            destroyWindow(w);
        return 0;
    default: return 0;
    }
}

} // namespace fltk

namespace ui {

Result defaultProcedure(WindowHandle window, const Event& event) {
    return isLive(window) ? builtIn(window, event) : 0;
}

int runMessageLoop(WindowHandle pane, LoopEnded ended, void* context) {
    dialogPane() = pane;
    Fl::event_dispatch(dispatchEvent);
    while (!windowTree::quitReceived()) {
        windowTree::dispatchPosted();
        if (windowTree::quitReceived())
            break;
        if (Fl::first_window() == nullptr && windowTree::pendingEvents() == 0)
            break;
        Fl::wait();
    }
    Fl::event_dispatch(nullptr);
    dialogPane() = nullptr;
    const int exitCode = windowTree::exitCode();
    if (ended != nullptr)
        ended(exitCode, context);
    return exitCode;
}

} // namespace ui

// The loop may be waiting for FLTK's events.
void windowTree::eventPosted() {
    Fl::awake();
}
