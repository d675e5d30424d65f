// The seam's functions that only read or change the places kept in the
// tree (tree_places.h), the same for every backend that keeps them.
#include "platform/tree/places/tree_places.h"

#include "platform/text_copy.h"
#include "platform/tree/tree_dialog.h"

#include <algorithm>
#include <set>

namespace {

using namespace ui;
using treePlaces::Change;
using treePlaces::placeChanged;
using treePlaces::placeOf;
using windowTree::isLive;

std::set<Font*>& fonts() {
    static std::set<Font*> live;
    return live;
}

// Screen position of the window's outer top-left corner.
void screenOrigin(const Window* w, int& x, int& y) {
    const treePlaces::Place& place = placeOf(w);
    if (w->parent == nullptr) {
        x = place.x;
        y = place.y;
        return;
    }
    screenOrigin(w->parent, x, y);
    Rect client = treePlaces::clientArea(w->parent);
    x += client.left + place.x;
    y += client.top + place.y;
}

} // namespace

namespace treePlaces {

Rect clientArea(const Window* w) {
    const Place& place = placeOf(w);
    Rect r{0, 0, place.width, place.height};
    if (w->parent == nullptr) {
        Rect frame = frameOf(w);
        r = {frame.left, frame.top, place.width - frame.right, place.height - frame.bottom};
    } else if (w->styleBits & style::border) {
        r = {1, 1, place.width - 1, place.height - 1};
    }
    if (w->styleBits & style::vScroll)
        r.right -= windowTree::scrollBarSize;
    if (w->styleBits & style::hScroll)
        r.bottom -= windowTree::scrollBarSize;
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

Window* newControl(Window* parent, Procedure procedure, ControlKind kind, int id, const char* text,
                   uint32_t styleBits, int x, int y, int width, int height) {
    Window* w = windowTree::newWindow(WindowKind::Control, parent, procedure);
    w->kind = kind;
    w->id = id;
    w->text = text ? text : "";
    w->styleBits = styleBits;
    Place& place = placeOf(w);
    place.visible = (styleBits & style::visible) != 0;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    return w;
}

void setChecked(Window* checkBox, bool checked) {
    if (!isLive(checkBox))
        return;
    placeOf(checkBox).checked = checked;
    placeChanged(checkBox, Change::Check);
}

Window* nextTabStop(Window* pane, bool backward) {
    if (!isLive(pane))
        return nullptr;
    const std::vector<Window*>& children = pane->children;
    int count = static_cast<int>(children.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == focusedWindow())
            current = i;
    }
    int next = treeDialog::nextTabStop(count, current, backward, [&](int i) {
        return (children[i]->styleBits & style::tabStop) != 0 && isVisible(children[i]);
    });
    return next < 0 ? nullptr : children[next];
}

Font& stockFont() {
    static Font font{{-11, 400, false, false, "MS Shell Dlg"}, true};
    return font;
}

bool isFont(FontHandle font) {
    return font == &stockFont() || fonts().count(font) != 0;
}

int liveFonts() {
    return static_cast<int>(fonts().size());
}

void releaseFonts() {
    for (Font* f : fonts())
        delete f;
    fonts().clear();
}

} // namespace treePlaces

namespace ui {

void setText(WindowHandle window, const char* text) {
    if (!isLive(window))
        return;
    window->text = text ? text : "";
    placeChanged(window, Change::Text);
}

int getText(WindowHandle window, char* buffer, int capacity) {
    return copyText(isLive(window) ? window->text.c_str() : "", buffer, capacity);
}

void setEditSelection(WindowHandle edit, int from, int to) {
    if (!isLive(edit))
        return;
    int length = static_cast<int>(edit->text.size());
    treePlaces::Place& place = placeOf(edit);
    place.selectionFrom = std::clamp(from, 0, length);
    place.selectionTo = std::clamp(to, 0, length);
    placeChanged(edit, Change::Selection);
}

bool isChecked(WindowHandle checkBox) {
    return isLive(checkBox) && placeOf(checkBox).checked;
}

void showWindow(WindowHandle window, bool show) {
    if (!isLive(window))
        return;
    placeOf(window).visible = show;
    placeChanged(window, Change::Visibility);
    if (show && !window->everShown && window->windowKind == WindowKind::Main) {
        window->everShown = true;
        windowTree::sendSize(window, sizeRestored);
    }
}

bool isVisible(WindowHandle window) {
    // Visible means the window and all its ancestors are.
    for (Window* w = window; w != nullptr; w = w->parent) {
        if (!isLive(w) || !placeOf(w).visible)
            return false;
    }
    return true;
}

Rect windowRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    int x, y;
    screenOrigin(window, x, y);
    const treePlaces::Place& place = placeOf(window);
    return {x, y, x + place.width, y + place.height};
}

Rect clientRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    Rect area = treePlaces::clientArea(window);
    return {0, 0, widthOf(area), heightOf(area)};
}

void screenToClient(WindowHandle window, int& x, int& y) {
    if (!isLive(window))
        return;
    int ox, oy;
    screenOrigin(window, ox, oy);
    Rect area = treePlaces::clientArea(window);
    x -= ox + area.left;
    y -= oy + area.top;
}

void moveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (!isLive(window))
        return;
    // A window placed comes above its siblings.
    raiseWindow(window);
    treePlaces::Place& place = placeOf(window);
    bool resized = place.width != width || place.height != height;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    placeChanged(window, Change::Place);
    if (resized && window->windowKind != WindowKind::Control)
        windowTree::sendSize(window, sizeRestored);
}

void moveWindowTo(WindowHandle window, int x, int y) {
    if (!isLive(window))
        return;
    placeOf(window).x = x;
    placeOf(window).y = y;
    placeChanged(window, Change::Place);
}

void scrollWindow(WindowHandle window, int dx, int dy) {
    if (!isLive(window))
        return;
    for (Window* child : window->children) {
        placeOf(child).x += dx;
        placeOf(child).y += dy;
        placeChanged(child, Change::Place);
    }
}

FontHandle createFont(const LogicalFont& font) {
    auto* f = new Font{font, false};
    fonts().insert(f);
    return f;
}

FontHandle stockGuiFont() {
    return &treePlaces::stockFont();
}

void deleteFont(FontHandle font) {
    if (font != nullptr && fonts().erase(font) != 0)
        delete font;
}

} // namespace ui
