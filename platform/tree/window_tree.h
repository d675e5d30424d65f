// The window tree of the backends that have no windows of the platform's
// own (the in-memory one and FLTK): one record a window, its children in
// creation order, its procedure, scroll bars and posted events. The seam's
// functions that only read or change the tree are defined here once
// (window_tree.cpp); a backend defines the rest, and keeps what is its own
// (places, widgets, drawing) in its WindowPart.
#pragma once

#include "platform/ui.h"

#include <memory>
#include <string>
#include <vector>

namespace windowTree {

// Frame of a top-level window (outer minus client), as a classic desktop
// draws it: the seam's sizes are outer sizes. And the width of a scroll bar.
constexpr int frameLeft = 8;
constexpr int frameTop = 31;
constexpr int frameRight = 8;
constexpr int frameBottom = 8;
constexpr int scrollBarSize = 17;

} // namespace windowTree

namespace ui {

enum class WindowKind { Main, Pane, Control };

// What a backend keeps of a window beside the shared record; each backend
// defines it, and it goes with the record.
struct WindowPart;

struct Window {
    WindowKind windowKind = WindowKind::Control;
    ControlKind kind = ControlKind::Static;
    int id = 0;
    uint32_t styleBits = 0;
    std::string text; // Windows-1252
    Window* parent = nullptr;
    std::vector<Window*> children; // in creation order
    Procedure procedure = nullptr;
    FontHandle font = nullptr;
    int editLimit = 30000;
    int icon = 0; // the icon resource a button shows
    bool everShown = false;
    BitmapHandle bitmap = nullptr;
    ScrollInfo scroll[2]; // by ScrollBar
    void* userData = nullptr;
    // Called as the window is destroyed, before its procedure hears of it.
    void (*destroyHook)(void*) = nullptr;
    void* destroyData = nullptr;
    std::shared_ptr<WindowPart> part;
};

} // namespace ui

namespace windowTree {

// A window made here and not yet destroyed.
bool isLive(ui::WindowHandle window);

// A new live window of that kind with procedure and a new part, the last
// child of parent (a top-level window when parent is null).
ui::Window* newWindow(ui::WindowKind kind, ui::Window* parent, ui::Procedure procedure);
// Takes a live window out of its parent and destroys it and everything in
// it, as the platform does: each window's procedure gets Destroy before
// its children's.
void destroy(ui::Window* window);
// The windows without a parent, oldest first.
const std::vector<ui::Window*>& topLevel();

// A new top-level window of the registered class, with its procedure;
// null when no class of that name was registered.
ui::Window* newMainWindow(const char* className);
// Makes the next registerWindowClass fail (tests).
void failNextRegistration();

// Where the focus is now, as the backend learns it.
void recordFocus(ui::Window* window);
// Records the focus on window (null: on none) and tells the window that
// lost it, then the one that has it, if it still does.
void moveFocus(ui::Window* window);

// Tells window its client size, with a Size event of code (sizeRestored...).
void sendSize(ui::Window* window, int code);
// Asks the parent of a control for its colours, as painting it does; false
// when the parent leaves the platform's defaults (or there is none).
bool askColours(ui::Window* control, ui::ColourReply& reply);

// Sends the posted events in order until none is left or a quit arrives;
// returns how many were taken, the quit included.
int dispatchPosted();
int pendingEvents();
// The posted events not yet dispatched that are addressed to window.
std::vector<ui::Event> postedTo(ui::WindowHandle window);
// Whether a quit has been dispatched, and the exit code it carried.
bool quitReceived();
int exitCode();

// Forgets every window, silently as at the end of a process, and the
// classes, the focus and the posted events.
void reset();

// Defined by each backend. A new part, for a window being made:
std::shared_ptr<ui::WindowPart> newPart();
// After a scroll bar's range or position has changed:
void scrollBarChanged(ui::Window* window, ui::ScrollBar bar);
// After an event or a quit has been posted, for a loop waiting for events:
void eventPosted();

} // namespace windowTree
