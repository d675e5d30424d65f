// The web backend's windows and controls: the seam's functions that make,
// place, show and read them, each change mirrored at once in the element
// that stands for the window (web_internal.h).
#include "platform/codepage.h"
#include "platform/text_copy.h"
#include "platform/web/web_dom.h"
#include "platform/web/web_internal.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

using namespace ui;
using web::isLive;

uintptr_t handleOf(const Window* w) {
    return reinterpret_cast<uintptr_t>(w);
}

// The fonts made and not yet deleted: a font handle is checked before use.
std::set<Font*>& fonts() {
    static std::set<Font*> live;
    return live;
}

Font& stockFont() {
    static Font font{{-11, 400, false, false, ""}, true};
    return font;
}

bool hasBorder(const Window* w) {
    return (w->styleBits & style::border) != 0;
}

int elementKind(const Window* w) {
    switch (w->windowKind) {
    case WindowKind::Main: return webMain;
    case WindowKind::Pane: return webPane;
    case WindowKind::Control: break;
    }
    switch (w->kind) {
    case ControlKind::Edit: return webEdit;
    case ControlKind::Button:
        return (w->styleBits & 0xF) == style::buttonAutoCheckBox ? webCheckBox : webButton;
    case ControlKind::Static: return webLabel;
    }
    return webLabel;
}

void showText(Window* w) {
    if (w->windowKind == WindowKind::Main)
        webSetDocumentTitle(codepage::toUtf8(w->text).c_str());
    else if (elementKind(w) != webCheckBox)
        webSetElementText(handleOf(w), codepage::toUtf8(w->text).c_str());
}

Result editDefault(WindowHandle, const Event&) {
    return 0;
}

Result staticDefault(WindowHandle, const Event&) {
    return 0;
}

Procedure builtInProcedure(ControlKind kind) {
    return kind == ControlKind::Edit ? editDefault : staticDefault;
}

} // namespace

namespace web {

Rect clientArea(const Window* w) {
    Rect r{0, 0, w->part->width, w->part->height};
    if (hasBorder(w))
        r = {1, 1, w->part->width - 1, w->part->height - 1};
    if (w->styleBits & style::vScroll)
        r.right -= windowTree::scrollBarSize;
    if (w->styleBits & style::hScroll)
        r.bottom -= windowTree::scrollBarSize;
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

void refreshPlace(Window* w) {
    const WindowPart& place = *w->part;
    webPlaceElement(handleOf(w), place.x, place.y, place.width, place.height);
}

void refreshColours(Window* w) {
    ColourReply reply;
    bool asked = false;
    if (w->windowKind == WindowKind::Pane) {
        Event event{EventKind::ColourDialog};
        event.colour = &reply;
        asked = sendEvent(w, event) != 0;
    } else if (w->windowKind == WindowKind::Control && elementKind(w) != webEdit) {
        asked = windowTree::askColours(w, reply);
    }
    int background = -1;
    int text = -1;
    auto css = [](Colour c) { return redOf(c) << 16 | greenOf(c) << 8 | blueOf(c); };
    if (asked && reply.brush != nullptr && !reply.transparentText)
        background = css(brushColour(reply.brush));
    if (asked && reply.hasTextColour)
        text = css(reply.textColour);
    webSetElementColours(handleOf(w), background, text);
}

void refreshFont(Window* w) {
    const Font* font = w->font != nullptr ? w->font : &stockFont();
    const LogicalFont& record = font->record;
    // The record's height is the character height when negative; a cell
    // height, which holds a little space above the letters, when positive.
    int pixels = record.height < 0 ? -record.height : record.height * 7 / 8;
    webSetElementFont(handleOf(w), pixels > 0 ? pixels : 11, record.weight, record.italic,
                      record.underline, record.faceName);
}

void viewportSize(int& width, int& height) {
    webViewportSize(&width, &height);
}

} // namespace web

namespace ui {

WindowHandle createMainWindow(const char* className, const char* caption, int, int) {
    Window* w = windowTree::newMainWindow(className);
    if (w == nullptr)
        return nullptr;
    // The page is the window: whatever size the shell asks for, it has the
    // viewport's.
    web::viewportSize(w->part->width, w->part->height);
    webCreateElement(handleOf(w), 0, webMain, 0);
    webListenToPage();
    w->text = caption ? caption : "";
    showText(w);
    sendEvent(w, Event{EventKind::Create});
    return w;
}

WindowHandle createPane(WindowHandle parent, int templateId, Procedure procedure,
                        uint32_t extraStyle) {
    if (!isLive(parent))
        return nullptr;
    Window* w = windowTree::newWindow(WindowKind::Pane, parent, procedure);
    (void)templateId;
    w->styleBits = style::child | style::border | extraStyle;
    webCreateElement(handleOf(w), handleOf(parent), webPane, 0);
    sendEvent(w, Event{EventKind::InitDialog});
    if (isLive(w))
        web::refreshColours(w);
    return w;
}

void destroyWindow(WindowHandle window) {
    if (!isLive(window))
        return;
    webRemoveElement(handleOf(window));
    windowTree::destroy(window);
}

void setLargeIcon(WindowHandle, StockIcon) {}

WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const char* text,
                           uint32_t styleBits, int x, int y, int width, int height) {
    if (!isLive(parent))
        return nullptr;
    Window* w = windowTree::newWindow(WindowKind::Control, parent, builtInProcedure(kind));
    w->kind = kind;
    w->id = id;
    w->text = text ? text : "";
    w->styleBits = styleBits;
    w->part->visible = (styleBits & style::visible) != 0;
    w->part->x = x;
    w->part->y = y;
    w->part->width = width;
    w->part->height = height;
    const uintptr_t handle = handleOf(w);
    webCreateElement(handle, handleOf(parent), elementKind(w), id);
    if (kind == ControlKind::Edit && (styleBits & style::editReadOnly))
        webSetReadOnly(handle, 1);
    if (kind != ControlKind::Button)
        webSetAlignment(handle, styleBits & 0x3);
    showText(w);
    web::refreshPlace(w);
    web::refreshFont(w);
    web::refreshColours(w);
    webShowElement(handle, w->part->visible);
    return w;
}

void setText(WindowHandle window, const char* text) {
    if (!isLive(window))
        return;
    window->text = text ? text : "";
    showText(window);
    // A label's colours follow its text (a judgement's colour).
    if (window->windowKind == WindowKind::Control)
        web::refreshColours(window);
}

int getText(WindowHandle window, char* buffer, int capacity) {
    return copyText(isLive(window) ? window->text.c_str() : "", buffer, capacity);
}

void setEditSelection(WindowHandle edit, int from, int to) {
    if (!isLive(edit))
        return;
    int length = static_cast<int>(edit->text.size());
    edit->part->selectionFrom = std::clamp(from, 0, length);
    edit->part->selectionTo = std::clamp(to, 0, length);
    webSetEditSelection(handleOf(edit), edit->part->selectionFrom, edit->part->selectionTo);
}

bool isChecked(WindowHandle checkBox) {
    return isLive(checkBox) && checkBox->part->checked;
}

void showWindow(WindowHandle window, bool show) {
    if (!isLive(window))
        return;
    window->part->visible = show;
    webShowElement(handleOf(window), show);
    if (show && !window->everShown && window->windowKind == WindowKind::Main) {
        window->everShown = true;
        windowTree::sendSize(window, sizeRestored);
    }
}

bool isVisible(WindowHandle window) {
    for (Window* w = window; w != nullptr; w = w->parent) {
        if (!isLive(w) || !w->part->visible)
            return false;
    }
    return true;
}

Rect windowRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    int x = 0, y = 0;
    for (Window* w = window; w != nullptr; w = w->parent) {
        x += w->part->x;
        y += w->part->y;
        if (w->parent != nullptr) {
            Rect client = web::clientArea(w->parent);
            x += client.left;
            y += client.top;
        }
    }
    return {x, y, x + window->part->width, y + window->part->height};
}

Rect clientRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    Rect area = web::clientArea(window);
    return {0, 0, widthOf(area), heightOf(area)};
}

Rect desktopRect() {
    int width = 0, height = 0;
    web::viewportSize(width, height);
    return {0, 0, width, height};
}

void screenToClient(WindowHandle window, int& x, int& y) {
    if (!isLive(window))
        return;
    Rect outer = windowRect(window);
    Rect area = web::clientArea(window);
    x -= outer.left + area.left;
    y -= outer.top + area.top;
}

void moveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (!isLive(window) || window->windowKind == WindowKind::Main)
        return;
    WindowPart& place = *window->part;
    bool resized = place.width != width || place.height != height;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    web::refreshPlace(window);
    webRaiseElement(handleOf(window));
    if (resized && window->windowKind != WindowKind::Control)
        windowTree::sendSize(window, sizeRestored);
}

void moveWindowTo(WindowHandle window, int x, int y) {
    // The page stays where the browser shows it.
    if (!isLive(window) || window->windowKind == WindowKind::Main)
        return;
    window->part->x = x;
    window->part->y = y;
    web::refreshPlace(window);
}

void invalidate(WindowHandle window) {
    if (isLive(window) && window->windowKind != WindowKind::Main)
        web::refreshColours(window);
}

void raiseWindow(WindowHandle window) {
    if (isLive(window))
        webRaiseElement(handleOf(window));
}

void repaintAll(WindowHandle) {}

FontHandle createFont(const LogicalFont& font) {
    auto* f = new Font{font, false};
    fonts().insert(f);
    return f;
}

FontHandle stockGuiFont() {
    return &stockFont();
}

void setFont(WindowHandle window, FontHandle font, bool) {
    if (!isLive(window))
        return;
    window->font = font == &stockFont() || fonts().count(font) != 0 ? font : nullptr;
    if (window->windowKind == WindowKind::Control)
        web::refreshFont(window);
}

void deleteFont(FontHandle font) {
    if (font != nullptr && fonts().erase(font) != 0)
        delete font;
}

void setHandCursor(WindowHandle window) {
    if (isLive(window))
        webSetHandCursor(handleOf(window));
}

void scrollWindow(WindowHandle window, int dx, int dy) {
    if (!isLive(window))
        return;
    for (Window* child : window->children) {
        child->part->x += dx;
        child->part->y += dy;
        web::refreshPlace(child);
    }
}

void setAccessibleName(WindowHandle control, AccessibleRole role, const char* name) {
    if (!isLive(control))
        return;
    const char* roles[] = {"textbox", "status", "img", "button"};
    webSetAccessibleName(handleOf(control), roles[static_cast<int>(role)],
                         codepage::toUtf8(name ? name : "").c_str());
}

} // namespace ui

std::shared_ptr<ui::WindowPart> windowTree::newPart() {
    return std::make_shared<ui::WindowPart>();
}
