// The web backend's events: the user's acts on the page become the seam's
// events, sent to the procedures of the windows the elements stand for, and
// the message loop is the page's own: it never blocks, and the events the
// shell posts are run once the page's current event has been handled.
#include "platform/codepage.h"
#include "platform/tree/tree_scroll.h"
#include "platform/tree/tree_wheel.h"
#include "platform/web/web_dom.h"
#include "platform/web/web_internal.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ui;
using web::isLive;

struct MessageLoop {
    bool running = false;
    LoopEnded ended = nullptr;
    void* context = nullptr;
};

MessageLoop& loop() {
    static MessageLoop state;
    return state;
}

Window* windowAt(uintptr_t handle) {
    Window* w = reinterpret_cast<Window*>(handle);
    return isLive(w) ? w : nullptr;
}

Window* mainWindow() {
    for (Window* w : windowTree::topLevel()) {
        if (w->windowKind == WindowKind::Main)
            return w;
    }
    return nullptr;
}

bool hasVerticalBar(const Window* w) {
    return w->windowKind == WindowKind::Pane && (w->styleBits & style::vScroll) != 0;
}

// The scrolling pane w is in, or w itself.
Window* scrollingPane(Window* w) {
    for (Window* at = w; at != nullptr; at = at->parent) {
        if (hasVerticalBar(at))
            return at;
    }
    return nullptr;
}

// The pane a wheel turn over w scrolls: the scrolling pane it is in, else
// the first of the main window's.
Window* wheelPane(Window* w) {
    if (Window* pane = scrollingPane(w))
        return pane;
    if (Window* main = mainWindow()) {
        for (Window* child : main->children) {
            if (hasVerticalBar(child) && isVisible(child))
                return child;
        }
    }
    return nullptr;
}

// The page reads, and Tab walks, a window's elements in their order on the
// page. A pane whose tab stops are walked keeps them in its own order; the
// other windows' elements (the main window's, the header's) are put in the
// order they stand, column by column, as a header of columns reads: its
// box, its button, then its link.
void orderByPlace(Window* parent) {
    std::vector<Window*> children = parent->children;
    std::stable_sort(children.begin(), children.end(), [](const Window* a, const Window* b) {
        const treePlaces::Place& p = treePlaces::placeOf(a);
        const treePlaces::Place& q = treePlaces::placeOf(b);
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    for (Window* child : children)
        webPutElementLast(reinterpret_cast<uintptr_t>(child));
}

} // namespace

// Entry points the page calls (web_dom.js). Each returns whether the
// browser's own handling of the event is to be prevented.
extern "C" {

EMSCRIPTEN_KEEPALIVE int webKeyDown(uintptr_t handle, int key, int alt) {
    Window* w = windowAt(handle);
    if (w == nullptr)
        return 0;
    // Tab and Shift+Tab are the browser's: they follow the page's order
    // from the header through the pane and on out of the page, so that no
    // keyboard is ever held inside the pane. The press never reaches a
    // control; the release does, at the control the focus has come to,
    // which brings it into the pane's view.
    if (key == keyTab && !alt)
        return 0;
    sendEvent(w, Event{alt ? EventKind::SysKeyDown : EventKind::KeyDown, key});
    // The browser's own help and renaming keys never act on the page.
    return key == keyF1 || key == keyF2;
}

EMSCRIPTEN_KEEPALIVE int webKeyUp(uintptr_t handle, int key) {
    Window* w = windowAt(handle);
    if (w == nullptr)
        return 0;
    sendEvent(w, Event{EventKind::KeyUp, key});
    return 0;
}

// An edit's value changed in the page. A character without a
// Windows-1252 form cannot be held by the shell's texts: the edit goes
// back to the text it had.
EMSCRIPTEN_KEEPALIVE void webEdited(uintptr_t handle) {
    Window* w = windowAt(handle);
    if (w == nullptr)
        return;
    char value[4 * 1024];
    int length = webElementValue(handle, value, sizeof value);
    std::string text;
    if (codepage::fromUtf8(std::string_view(value, length), text) &&
        static_cast<int>(text.size()) <= w->editLimit)
        w->text = text;
    else
        webSetElementText(handle, codepage::toUtf8(w->text).c_str());
}

// A button or box pressed, or a label that reports its clicks (the
// header's link) clicked or given Enter.
EMSCRIPTEN_KEEPALIVE void webClicked(uintptr_t handle) {
    Window* w = windowAt(handle);
    if (w == nullptr || !web::reportsClicks(w))
        return;
    if ((w->styleBits & 0xF) == style::buttonAutoCheckBox)
        treePlaces::setChecked(w, !isChecked(w));
    Event event{EventKind::Command, notifyClicked, w->id};
    event.control = w;
    sendEvent(w->parent, event);
}

// The user's act on a pane's scroll bar: an arrow, the track, the thumb
// dragged to position.
EMSCRIPTEN_KEEPALIVE void webScrolled(uintptr_t handle, int vertical, int code, int position) {
    Window* pane = windowAt(handle);
    if (pane == nullptr)
        return;
    ScrollInfo& info =
        pane->scroll[static_cast<int>(vertical ? ScrollBar::Vertical : ScrollBar::Horizontal)];
    Event event{vertical ? EventKind::VScroll : EventKind::HScroll, code};
    if (code == scrollThumbTrack || code == scrollThumbPosition) {
        info.trackPosition = std::clamp(position, info.minimum, treeScroll::highestPosition(info));
        event.position = info.trackPosition;
    }
    sendEvent(pane, event);
}

// A wheel turn over the element of handle (0: the page itself). Returns
// whether it was taken.
EMSCRIPTEN_KEEPALIVE int webWheel(uintptr_t handle, int deltaMode, double delta) {
    Window* pane = wheelPane(windowAt(handle));
    if (pane == nullptr)
        return 0;
    treeWheel::WheelMove move = treeWheel::wheelMove(deltaMode, delta);
    // A notch toward the end is a negative delta, as the platform counts
    // them; the pane takes them one by one.
    for (int i = 0; i < std::abs(move.notches) && isLive(pane); ++i)
        sendEvent(pane, Event{EventKind::MouseWheel, move.notches > 0 ? -wheelNotch : wheelNotch});
    if (move.pixels != 0 && isLive(pane))
        webScrolled(reinterpret_cast<uintptr_t>(pane), 1, scrollThumbTrack,
                    pane->scroll[static_cast<int>(ScrollBar::Vertical)].position + move.pixels);
    return 1;
}

// A finger moved by dx, dy pixels over the element of handle: the content
// of the scrolling pane it is in follows the finger, as it follows a scroll
// bar's thumb dragged the other way. Returns whether a pane took it.
EMSCRIPTEN_KEEPALIVE int webSwiped(uintptr_t handle, int dx, int dy) {
    Window* pane = scrollingPane(windowAt(handle));
    if (pane == nullptr)
        return 0;
    const uintptr_t paneHandle = reinterpret_cast<uintptr_t>(pane);
    if (dy != 0)
        webScrolled(paneHandle, 1, scrollThumbTrack,
                    pane->scroll[static_cast<int>(ScrollBar::Vertical)].position - dy);
    if (dx != 0 && isLive(pane) && (pane->styleBits & style::hScroll) != 0)
        webScrolled(paneHandle, 0, scrollThumbTrack,
                    pane->scroll[static_cast<int>(ScrollBar::Horizontal)].position - dx);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void webFocused(uintptr_t handle) {
    windowTree::moveFocus(windowAt(handle));
}

EMSCRIPTEN_KEEPALIVE void webResized() {
    web::viewportResized();
}

EMSCRIPTEN_KEEPALIVE void webRunPosted() {
    if (windowTree::dispatchPosted() == 0 || !windowTree::quitReceived() || !loop().running)
        return;
    loop().running = false;
    if (loop().ended != nullptr)
        loop().ended(windowTree::exitCode(), loop().context);
}

} // extern "C"

namespace web {

void viewportResized() {
    Window* w = mainWindow();
    if (w == nullptr)
        return;
    viewportSize(w->part->place.width, w->part->place.height);
    if (w->everShown)
        windowTree::sendSize(w, sizeRestored);
}

} // namespace web

namespace ui {

void setFocus(WindowHandle window) {
    if (window != nullptr && !isLive(window))
        return;
    windowTree::moveFocus(window);
    if (focusedWindow() == window)
        webFocusElement(reinterpret_cast<uintptr_t>(window));
}

Result defaultProcedure(WindowHandle window, const Event& event) {
    if (!isLive(window))
        return 0;
    if (event.kind == EventKind::Close && window->windowKind == WindowKind::Main)
        destroyWindow(window);
    return 0;
}

// Tab is the browser's, through the page's order.
int runMessageLoop(WindowHandle dialogPane, LoopEnded ended, void* context) {
    if (Window* main = mainWindow()) {
        orderByPlace(main);
        for (Window* pane : main->children) {
            if (pane->windowKind == WindowKind::Pane && pane != dialogPane)
                orderByPlace(pane);
        }
    }
    loop() = MessageLoop{true, ended, context};
    webMarkRunning();
    webScheduleDispatch();
    return 0;
}

} // namespace ui

void windowTree::scrollBarChanged(ui::Window* window, ui::ScrollBar bar) {
    const ui::ScrollInfo& info = window->scroll[static_cast<int>(bar)];
    const bool vertical = bar == ui::ScrollBar::Vertical;
    const ui::Rect client = treePlaces::clientArea(window);
    const uint32_t both = ui::style::vScroll | ui::style::hScroll;
    webSetScrollBar(reinterpret_cast<uintptr_t>(window), vertical, info.minimum, info.maximum,
                    info.page, info.position, vertical ? ui::heightOf(client) : ui::widthOf(client),
                    (window->styleBits & both) == both);
}

void windowTree::eventPosted() {
    webScheduleDispatch();
}
