/*
 * Holds the shared window tree in one process-wide Tree: the registered classes, the set of live
 * windows, the top-level list, a queue of posted events, the focus and the quit state. Most seam
 * functions check isLive before touching a handle, so a destroyed or foreign handle reads as null
 * or zero. Posted events wait in a first-in, first-out queue until dispatchPosted sends them,
 * stopping at the first Quit, which records the exit code. The backend takes part through newPart,
 * scrollBarChanged and eventPosted.
 */
#include "platform/tree/window_tree.h"

#include "platform/tree/tree_scroll.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace {

using namespace ui;

struct PostedEvent {
    WindowHandle window;
    Event event;
};

struct Tree {
    std::map<std::string, Procedure> classes;
    bool failRegistration = false;
    // windows holds every live window, children included, and answers isLive; topLevel keeps only
    // the parentless windows, in creation order.
    std::set<Window*> windows;
    std::vector<Window*> topLevel;
    std::deque<PostedEvent> posted;
    Window* focus = nullptr;
    bool quit = false;
    int exitCode = 0;
};

Tree& tree() {
    static Tree state;
    return state;
}

void destroyTree(Window* w) {
    if (w->destroyHook != nullptr) {
        void (*hook)(void*) = w->destroyHook;
        // The hook is cleared before it runs, so it runs at most once for this window.
        w->destroyHook = nullptr;
        hook(w->destroyData);
    }
    // Children get their destroy notification after the parent's, as the
    // platform does.
    if (w->procedure != nullptr)
        w->procedure(w, Event{EventKind::Destroy});
    // Iterating over a copy keeps the loop valid even if a Destroy handler changes the parent's
    // children.
    std::vector<Window*> children = w->children;
    for (Window* child : children)
        destroyTree(child);
    // Clearing the focus keeps focusedWindow from returning a deleted window.
    if (tree().focus == w)
        tree().focus = nullptr;
    tree().windows.erase(w);
    delete w;
}

void post(WindowHandle window, const Event& event) {
    tree().posted.push_back({window, event});
    // The backend is told only after the event is queued, so a loop it wakes finds the event
    // there.
    windowTree::eventPosted();
}

} // namespace

namespace windowTree {

bool isLive(WindowHandle window) {
    return window != nullptr && tree().windows.count(window) != 0;
}

Window* newWindow(WindowKind kind, Window* parent, Procedure procedure) {
    auto* w = new Window;
    w->windowKind = kind;
    w->parent = parent;
    w->procedure = procedure;
    w->part = windowTree::newPart();
    tree().windows.insert(w);
    (parent != nullptr ? parent->children : tree().topLevel).push_back(w);
    return w;
}

void destroy(Window* window) {
    std::vector<Window*>& siblings = window->parent ? window->parent->children : tree().topLevel;
    // The window is detached from its siblings first, because destroyTree removes windows only
    // from the live set and never from their parent's list.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    destroyTree(window);
}

const std::vector<Window*>& topLevel() {
    return tree().topLevel;
}

Window* newMainWindow(const char* className) {
    auto found = tree().classes.find(className);
    if (found == tree().classes.end())
        return nullptr;
    return newWindow(WindowKind::Main, nullptr, found->second);
}

void failNextRegistration() {
    tree().failRegistration = true;
}

void recordFocus(Window* window) {
    tree().focus = window;
}

void moveFocus(Window* window) {
    Window* old = tree().focus;
    if (old == window)
        return;
    // The new focus is recorded before KillFocus is sent. If the old window's handler moves the
    // focus elsewhere, focus no longer equals window and SetFocus is skipped.
    tree().focus = window;
    if (isLive(old))
        sendEvent(old, Event{EventKind::KillFocus});
    if (isLive(window) && tree().focus == window)
        sendEvent(window, Event{EventKind::SetFocus});
}

void sendSize(Window* window, int code) {
    Rect client = clientRect(window);
    Event event{EventKind::Size, code};
    event.width = client.right;
    event.height = client.bottom;
    sendEvent(window, event);
}

bool askColours(Window* control, ColourReply& reply) {
    if (control->parent == nullptr)
        return false;
    // The reply is cleared before asking, so any field the parent leaves alone keeps its default;
    // a nonzero answer means the parent filled the reply.
    reply = {};
    Event event{EventKind::ColourStatic};
    event.id = control->id;
    event.control = control;
    event.colour = &reply;
    return sendEvent(control->parent, event) != 0;
}

int dispatchPosted() {
    int count = 0;
    while (!tree().posted.empty()) {
        // The event is copied and popped before it is sent, so a handler that posts more events
        // appends them, and this same call dispatches them in order.
        PostedEvent next = tree().posted.front();
        tree().posted.pop_front();
        ++count;
        if (next.event.kind == EventKind::Quit) {
            tree().quit = true;
            tree().exitCode = next.event.code;
            // Events queued behind a Quit stay in the queue; the Quit itself is counted.
            break;
        }
        sendEvent(next.window, next.event);
    }
    return count;
}

int pendingEvents() {
    return static_cast<int>(tree().posted.size());
}

// Quits are posted to a null window, so postedTo(nullptr) lists them.
std::vector<Event> postedTo(WindowHandle window) {
    std::vector<Event> events;
    for (const PostedEvent& posted : tree().posted) {
        if (posted.window == window)
            events.push_back(posted.event);
    }
    return events;
}

bool quitReceived() {
    return tree().quit;
}

int exitCode() {
    return tree().exitCode;
}

void reset() {
    // Windows are deleted here without hooks or Destroy events. Replacing the whole Tree then
    // clears the classes, focus, queue, quit flag and exit code.
    for (Window* w : tree().windows)
        delete w;
    tree() = Tree{};
}

} // namespace windowTree

namespace ui {

using windowTree::isLive;

bool registerWindowClass(const char* className, Procedure procedure) {
    if (tree().failRegistration) {
        // The failure is used once; later registrations succeed again.
        tree().failRegistration = false;
        return false;
    }
    // Registering a name again replaces its procedure.
    tree().classes[className] = procedure;
    return true;
}

WindowHandle findControl(WindowHandle parent, int id) {
    if (!isLive(parent))
        return nullptr;
    for (Window* child : parent->children) {
        // Children are searched in creation order, so with duplicate identifiers the oldest wins.
        if (child->id == id)
            return child;
    }
    return nullptr;
}

int controlId(WindowHandle window) {
    return isLive(window) ? window->id : 0;
}

WindowHandle parentOf(WindowHandle window) {
    return isLive(window) ? window->parent : nullptr;
}

void setUserData(WindowHandle window, void* data) {
    if (isLive(window))
        window->userData = data;
}

void* userData(WindowHandle window) {
    return isLive(window) ? window->userData : nullptr;
}

void setEditLimit(WindowHandle edit, int characters) {
    if (isLive(edit))
        edit->editLimit = characters;
}

void setButtonIcon(WindowHandle button, int iconId) {
    if (!isLive(button))
        return;
    button->icon = iconId;
    invalidate(button);
}

BitmapHandle setStaticBitmap(WindowHandle window, BitmapHandle bitmap) {
    if (!isLive(window))
        return nullptr;
    BitmapHandle previous = window->bitmap;
    window->bitmap = bitmap;
    invalidate(window);
    return previous;
}

BitmapHandle staticBitmap(WindowHandle window) {
    return isLive(window) ? window->bitmap : nullptr;
}

ScrollInfo scrollInfo(WindowHandle window, ScrollBar bar) {
    return isLive(window) ? window->scroll[static_cast<int>(bar)] : ScrollInfo{};
}

void setScrollRange(WindowHandle window, ScrollBar bar, int minimum, int maximum, int page, bool) {
    if (!isLive(window))
        return;
    // The redraw flag is not used; the backend hears of every change through scrollBarChanged.
    treeScroll::setRange(window->scroll[static_cast<int>(bar)], minimum, maximum, page);
    windowTree::scrollBarChanged(window, bar);
}

int setScrollPosition(WindowHandle window, ScrollBar bar, int position, bool) {
    if (!isLive(window))
        return 0;
    ScrollInfo& info = window->scroll[static_cast<int>(bar)];
    // With minimum 0, maximum 99 and page 10, the highest position is 90, so asking for 95 leaves
    // 90.
    treeScroll::setPosition(info, position);
    windowTree::scrollBarChanged(window, bar);
    return info.position;
}

int scrollPosition(WindowHandle window, ScrollBar bar) {
    return isLive(window) ? window->scroll[static_cast<int>(bar)].position : 0;
}

Result sendEvent(WindowHandle window, const Event& event) {
    // A window without a procedure answers 0.
    if (!isLive(window) || window->procedure == nullptr)
        return 0;
    return window->procedure(window, event);
}

void postEvent(WindowHandle window, const Event& event) {
    post(window, event);
}

void postQuit(int exitCode) {
    post(nullptr, Event{EventKind::Quit, exitCode});
}

WindowHandle focusedWindow() {
    return tree().focus;
}

Procedure subclassControl(WindowHandle control, Procedure procedure) {
    if (!isLive(control))
        return nullptr;
    Procedure previous = control->procedure;
    control->procedure = procedure;
    return previous;
}

Result callProcedure(Procedure previous, WindowHandle window, const Event& event) {
    // A null previous procedure falls back to defaultProcedure.
    return previous ? previous(window, event) : defaultProcedure(window, event);
}

} // namespace ui
