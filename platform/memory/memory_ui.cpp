/*
 * Implements the ui platform calls over an in-memory window tree: windows are windowTree records,
 * and each carries a WindowPart holding its place, stacking rank, cursor, icon and accessibility
 * data. One MemoryDesktop, reached through desk(), records message boxes, opened links and
 * progress saves, and holds the canned answers and the stacking counters. Events go straight to
 * procedures through sendEvent, and runMessageLoop only drains what was posted. The memory
 * namespace lets tests read this state back and steer it, and memory::reset clears windows,
 * graphics objects and the desktop together between cases.
 */
#include "platform/memory/memory_ui.h"

#include "platform/memory/memory_clip.h"
#include "platform/tree/places/tree_places.h"
#include "platform/tree/tree_bitmaps.h"
#include "platform/tree/tree_brushes.h"
#include "platform/tree/window_tree.h"

#include <algorithm>
#include <memory>

namespace ui {

// State this backend keeps beside each window, made by windowTree::newPart and reached through
// window->part.
struct WindowPart {
    treePlaces::Place place;
    // The template number a pane was made from; stays 0 for any other window.
    int templateId = 0;
    bool handCursor = false;
    StockIcon largeIcon = StockIcon::Application;
    long stacking = 0; // the higher, the nearer the top of its siblings
    // Set only by setAccessibleName; until then accessibleNameOf reports nothing, whatever role
    // and name hold.
    bool accessibleNamed = false;
    AccessibleRole accessibleRole = AccessibleRole::TextField;
    std::string accessibleName;
};

} // namespace ui

namespace {

using namespace ui;

using windowTree::isLive;

// What the desktop has seen or will answer outside any window; memory::reset replaces it with a
// fresh one.
struct MemoryDesktop {
    std::vector<memory::MessageRecord> messages;
    std::vector<std::string> links;
    std::vector<memory::SaveRecord> saves;
    // Reported by desktopRect until setDesktop changes it.
    Rect desktop{0, 0, 1280, 1024};
    bool answerYes = true;   // what askYesNo answers
    bool keepSaves = true;   // what progressSaved answers
    long topStacking = 0;    // above every window made
    long bottomStacking = 0; // below every window made
};

// A function-local static, so the state exists from first use.
MemoryDesktop& desk() {
    static MemoryDesktop state;
    return state;
}

// Stored with each message so tests can tell whether a box came up with a window showing.
bool anyTopLevelShown() {
    for (Window* w : windowTree::topLevel()) {
        if (ui::isVisible(w))
            return true;
    }
    return false;
}

// Only Char events change anything, and a read-only edit ignores them too.
Result editDefault(WindowHandle w, const Event& event) {
    switch (event.kind) {
    case EventKind::Char:
        if (w->styleBits & style::editReadOnly)
            return 0;
        // Code 8 removes the last character. Other codes below 32 are dropped. A printable code is
        // appended only while the text is shorter than editLimit: with a limit of 3 and text
        // "abc", a fourth character is dropped.
        if (event.code == 8) {
            if (!w->text.empty())
                w->text.pop_back();
        } else if (event.code >= 32 && static_cast<int>(w->text.size()) < w->editLimit) {
            w->text += static_cast<char>(event.code);
        }
        return 0;
    default: return 0;
    }
}

Result buttonDefault(WindowHandle w, const Event& event) {
    (void)w;
    (void)event;
    return 0;
}

Result staticDefault(WindowHandle, const Event&) {
    return 0;
}

// The return after the switch covers values outside the three named kinds.
Procedure builtInProcedure(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit: return editDefault;
    case ControlKind::Button: return buttonDefault;
    case ControlKind::Static: return staticDefault;
    }
    return staticDefault;
}

// A window made later lies below its older siblings; one placed with
// moveWindow or raised comes above them all.
void bringToTop(Window* w) {
    // Pre-increment gives each raise a rank above every earlier one, so the last window raised is
    // topmost.
    w->part->stacking = ++desk().topStacking;
}

} // namespace

namespace ui {

// Null when windowTree makes no window. Create is sent only after the caption and size are in
// place, so the procedure sees them.
WindowHandle createMainWindow(const char* className, const char* caption, int width, int height) {
    Window* w = windowTree::newMainWindow(className);
    if (w == nullptr)
        return nullptr;
    w->text = caption;
    w->part->place.width = width;
    w->part->place.height = height;
    sendEvent(w, Event{EventKind::Create});
    return w;
}

WindowHandle createPane(WindowHandle parent, int templateId, Procedure procedure,
                        uint32_t extraStyle) {
    if (!isLive(parent))
        return nullptr;
    Window* w = windowTree::newWindow(WindowKind::Pane, parent, procedure);
    w->part->templateId = templateId;
    w->styleBits = style::child | style::border | extraStyle;
    // 86 × 100 dialog units of the 8-point dialog font.
    w->part->place.width = 86 * 6 / 4;
    // Integer division rounds down: 86 × 6 / 4 = 129 wide, 100 × 13 / 8 = 162 high.
    w->part->place.height = 100 * 13 / 8;
    // Each new pane takes a rank below every window made so far.
    w->part->stacking = --desk().bottomStacking;
    // Sent last, so the procedure sees the template, style and size already set.
    sendEvent(w, Event{EventKind::InitDialog});
    return w;
}

// A handle that is no longer live is ignored, so destroying twice does nothing.
void destroyWindow(WindowHandle window) {
    if (isLive(window))
        windowTree::destroy(window);
}

WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const char* text,
                           uint32_t styleBits, int x, int y, int width, int height) {
    if (!isLive(parent))
        return nullptr;
    // A control always runs its kind's built-in procedure, never one from the caller.
    Window* w = treePlaces::newControl(parent, builtInProcedure(kind), kind, id, text, styleBits, x,
                                       y, width, height);
    // Like panes, a newer control lies below its older siblings.
    w->part->stacking = --desk().bottomStacking;
    return w;
}

void setLargeIcon(WindowHandle window, StockIcon icon) {
    if (isLive(window))
        window->part->largeIcon = icon;
}

Rect desktopRect() {
    return desk().desktop;
}

void invalidate(WindowHandle) {}

void raiseWindow(WindowHandle window) {
    if (isLive(window))
        bringToTop(window);
}
void repaintAll(WindowHandle) {}

void setFont(WindowHandle window, FontHandle font, bool) {
    if (isLive(window))
        window->font = font;
}

void setHandCursor(WindowHandle window) {
    if (isLive(window))
        window->part->handCursor = true;
}

// Null is passed on to moveFocus; only a non-null handle that is no longer live is refused.
void setFocus(WindowHandle window) {
    if (window != nullptr && !isLive(window))
        return;
    windowTree::moveFocus(window);
}

// A Close on a main window destroys it. A control gets its kind's built-in behaviour, so typing
// into an edit still works when its procedure passes events here. Every other event returns 0.
Result defaultProcedure(WindowHandle window, const Event& event) {
    if (!isLive(window))
        return 0;
    if (event.kind == EventKind::Close && window->windowKind == WindowKind::Main) {
        destroyWindow(window);
        return 0;
    }
    if (window->windowKind == WindowKind::Control)
        return builtInProcedure(window->kind)(window, event);
    return 0;
}

// Never waits: dispatchPosted runs the posted events until none is left or a quit arrives. The
// exit code windowTree then holds goes to ended, if one is given, and is returned.
int runMessageLoop(WindowHandle, LoopEnded ended, void* context) {
    memory::dispatchPosted();
    const int exitCode = windowTree::exitCode();
    if (ended != nullptr)
        ended(exitCode, context);
    return exitCode;
}

// Recorded only; nothing is shown and the call returns at once.
void messageBox(const char* text, const char* caption, MessageIcon icon) {
    desk().messages.push_back({text, caption, icon, false, anyTopLevelShown()});
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    desk().messages.push_back({text, caption, icon, true, anyTopLevelShown()});
    // Yes after reset, or whatever answerQuestionsWith last set.
    return desk().answerYes;
}

void openWithShell(const char* text) {
    desk().links.push_back(text);
}

void progressOpening(const char*) {}
bool progressSaved(const char* path, SaveReason reason) {
    desk().saves.push_back({path, reason});
    // The answer comes from keepProgressSaves and is true after reset.
    return desk().keepSaves;
}

void setAccessibleName(WindowHandle control, AccessibleRole role, const char* name) {
    if (isLive(control)) {
        control->part->accessibleRole = role;
        control->part->accessibleName = name;
        // Set last, so accessibleNameOf reports role and name together.
        control->part->accessibleNamed = true;
    }
}

} // namespace ui

// Every WindowPart comes from here, shared through a shared_ptr.
std::shared_ptr<ui::WindowPart> windowTree::newPart() {
    return std::make_shared<ui::WindowPart>();
}

// Returns a reference, so treePlaces changes the window's place where it lives.
treePlaces::Place& treePlaces::placeOf(const ui::Window* window) {
    return window->part->place;
}

// The same frame, from windowTree's constants, for every window.
ui::Rect treePlaces::frameOf(const ui::Window*) {
    return {windowTree::frameLeft, windowTree::frameTop, windowTree::frameRight,
            windowTree::frameBottom};
}

// Nothing is drawn and nothing waits for events here.
void treePlaces::placeChanged(ui::Window*, Change) {}
void windowTree::scrollBarChanged(ui::Window*, ui::ScrollBar) {}
void windowTree::eventPosted() {}

namespace memory {

void reset() {
    // As at the end of a process: windows vanish without notifications.
    windowTree::reset();
    treePlaces::releaseFonts();
    treeBrushes::releaseAll();
    treeBitmaps::releaseAll();
    // Brings answerYes and keepSaves back to true and both stacking counters back to 0.
    desk() = MemoryDesktop{};
    resetClips();
}

const std::vector<MessageRecord>& messages() {
    return desk().messages;
}
void answerQuestionsWith(bool yes) {
    desk().answerYes = yes;
}
const std::vector<std::string>& openedLinks() {
    return desk().links;
}
const std::vector<SaveRecord>& progressSaves() {
    return desk().saves;
}
void keepProgressSaves(bool keep) {
    desk().keepSaves = keep;
}
bool accessibleNameOf(ui::WindowHandle control, ui::AccessibleRole& role, std::string& name) {
    // On false, role and name are left as they were.
    if (!isLive(control) || !control->part->accessibleNamed)
        return false;
    role = control->part->accessibleRole;
    name = control->part->accessibleName;
    return true;
}
int liveFonts() {
    return treePlaces::liveFonts();
}
int liveBrushes() {
    return treeBrushes::liveCount();
}
int liveBitmaps() {
    return treeBitmaps::liveCount();
}
void failNextRegistration() {
    windowTree::failNextRegistration();
}
void failNextBitmap() {
    treeBitmaps::failNext();
}
void setDesktop(const ui::Rect& desktop) {
    desk().desktop = desktop;
}
std::vector<ui::Event> postedTo(ui::WindowHandle window) {
    return windowTree::postedTo(window);
}

int dispatchPosted() {
    return windowTree::dispatchPosted();
}

// This reader and the ones below give a neutral value for a handle that is no longer live instead
// of reading it.
ui::ControlKind kindOf(ui::WindowHandle window) {
    return isLive(window) ? window->kind : ui::ControlKind::Static;
}
uint32_t styleOf(ui::WindowHandle window) {
    return isLive(window) ? window->styleBits : 0;
}
ui::FontHandle fontOf(ui::WindowHandle window) {
    return isLive(window) ? window->font : nullptr;
}

ui::Rect placementOf(ui::WindowHandle window) {
    if (!isLive(window))
        return {};
    const treePlaces::Place& place = window->part->place;
    // Converts origin and size to edges: x 10, y 20, width 30, height 40 gives {10, 20, 40, 60}.
    return {place.x, place.y, place.x + place.width, place.y + place.height};
}

int editLimitOf(ui::WindowHandle window) {
    return isLive(window) ? window->editLimit : 0;
}
ui::StockIcon largeIconOf(ui::WindowHandle window) {
    return isLive(window) ? window->part->largeIcon : ui::StockIcon::Application;
}
std::pair<int, int> selectionOf(ui::WindowHandle edit) {
    return isLive(edit) ? std::pair{edit->part->place.selectionFrom, edit->part->place.selectionTo}
                        : std::pair{0, 0};
}
bool hasHandCursor(ui::WindowHandle window) {
    return isLive(window) && window->part->handCursor;
}
int buttonIconOf(ui::WindowHandle button) {
    return isLive(button) ? button->icon : 0;
}
int templateOf(ui::WindowHandle pane) {
    return isLive(pane) ? pane->part->templateId : 0;
}

std::vector<ui::WindowHandle> childrenOf(ui::WindowHandle parent) {
    return isLive(parent) ? parent->children : std::vector<ui::WindowHandle>{};
}

std::vector<ui::WindowHandle> stackingOf(ui::WindowHandle parent) {
    std::vector<ui::WindowHandle> order = childrenOf(parent);
    // Highest rank first. With controls A (-1) and B (-2), the order is A, B; raising B gives it 1
    // and the order becomes B, A. stable_sort keeps creation order among equal ranks.
    std::stable_sort(order.begin(), order.end(),
                     [](Window* a, Window* b) { return a->part->stacking > b->part->stacking; });
    return order;
}

std::vector<ui::WindowHandle> topLevelWindows() {
    return windowTree::topLevel();
}
bool isLive(ui::WindowHandle window) {
    return windowTree::isLive(window);
}

void pressTab(ui::WindowHandle pane, bool backward) {
    ui::Window* next = treePlaces::nextTabStop(pane, backward);
    // With no tab stop to move to, neither the focus nor any event changes.
    if (next == nullptr)
        return;
    ui::setFocus(next);
    // The key's release reaches the control the focus has just come to.
    sendEvent(next, Event{EventKind::KeyUp, keyTab});
}

void setChecked(ui::WindowHandle checkBox, bool checked) {
    treePlaces::setChecked(checkBox, checked);
}

ui::LogicalFont logicalFontOf(ui::FontHandle font) {
    // A null font reads as a default-constructed record.
    return font ? font->record : ui::LogicalFont{};
}
bool isStockFont(ui::FontHandle font) {
    return font != nullptr && font->stock;
}

uint8_t* bitmapBits(ui::BitmapHandle bitmap) {
    // Null for a bitmap that is no longer live.
    return treeBitmaps::isLive(bitmap) ? bitmap->bits.data() : nullptr;
}

ui::BitmapInfo bitmapInfoOf(ui::BitmapHandle bitmap) {
    return treeBitmaps::isLive(bitmap) ? bitmap->info : ui::BitmapInfo{};
}

bool colourOf(ui::WindowHandle window, ui::ColourReply& reply) {
    // A window that is no longer live is answered false without asking its parent.
    return isLive(window) && windowTree::askColours(window, reply);
}

} // namespace memory
