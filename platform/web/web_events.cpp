// The web backend's events: the user's acts on the page become the seam's
// events, sent to the procedures of the windows the elements stand for, and
// the message loop is the page's own: it never blocks, and the events the
// shell posts are run once the page's current event has been handled.
#include "platform/codepage.h"
#include "platform/web/web_dom.h"
#include "platform/web/web_internal.h"

#include <emscripten/emscripten.h>

#include <string>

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

} // namespace

// Entry points the page calls (web_dom.js). Each returns whether the
// browser's own handling of the event is to be prevented.
extern "C" {

EMSCRIPTEN_KEEPALIVE int webKeyDown(uintptr_t handle, int key, int alt) {
    Window* w = windowAt(handle);
    if (w == nullptr)
        return 0;
    sendEvent(w, Event{alt ? EventKind::SysKeyDown : EventKind::KeyDown, key});
    return 0;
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

EMSCRIPTEN_KEEPALIVE void webClicked(uintptr_t handle) {
    Window* w = windowAt(handle);
    if (w == nullptr || w->kind != ControlKind::Button)
        return;
    if ((w->styleBits & 0xF) == style::buttonAutoCheckBox) {
        w->part->checked = !w->part->checked;
        webSetChecked(handle, w->part->checked);
    }
    Event event{EventKind::Command, notifyClicked, w->id};
    event.control = w;
    sendEvent(w->parent, event);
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
    viewportSize(w->part->width, w->part->height);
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

int runMessageLoop(WindowHandle, LoopEnded ended, void* context) {
    loop() = MessageLoop{true, ended, context};
    webScheduleDispatch();
    return 0;
}

} // namespace ui

void windowTree::scrollBarChanged(ui::Window*, ui::ScrollBar) {}

void windowTree::eventPosted() {
    webScheduleDispatch();
}
