// The web backend's windows and controls: the seam's functions that make,
// place, show and read them, each change mirrored at once in the element
// that stands for the window (web_internal.h).
#include "platform/codepage.h"
#include "platform/pixels.h"
#include "platform/tree/tree_bitmaps.h"
#include "platform/tree/tree_fonts.h"
#include "platform/web/web_dom.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_touch.h"

#include <memory>
#include <vector>

namespace {

using namespace ui;
using treePlaces::placeOf;
using web::isLive;

uintptr_t handleOf(const Window* w) {
    return reinterpret_cast<uintptr_t>(w);
}

bool isPicture(const Window* w) {
    return w->windowKind == WindowKind::Control && w->kind == ControlKind::Static &&
           (w->styleBits & 0x1F) == style::staticBitmap;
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
    case ControlKind::Static: return isPicture(w) ? webPicture : webLabel;
    }
    return webLabel;
}

void showText(Window* w) {
    if (w->windowKind == WindowKind::Main)
        webSetDocumentTitle(codepage::toUtf8(w->text).c_str());
    else if (!isPicture(w))
        webSetElementText(handleOf(w), codepage::toUtf8(w->text).c_str());
}

// A picture window shows its bitmap one pixel to one CSS pixel, centred in
// the window as the desktop draws it.
void drawPicture(Window* w) {
    PixelImage pixels;
    if (!treeBitmaps::isLive(w->bitmap) ||
        !bitmapPixels(w->bitmap->info, w->bitmap->bits.data(), pixels)) {
        webDrawPicture(handleOf(w), nullptr, 0, 0);
        return;
    }
    // The canvas takes red, green, blue and opacity; the bitmap's pixels
    // come as blue, green, red.
    std::vector<uint8_t>& rgba = pixels.pixels;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::swap(rgba[i], rgba[i + 2]);
        rgba[i + 3] = 255;
    }
    webDrawPicture(handleOf(w), rgba.data(), pixels.width, pixels.height);
}

// A label that reports its clicks: the header's link, unless it has no
// text, and so nothing to click or to open.
bool isLink(const Window* w) {
    return w->kind == ControlKind::Static && (w->styleBits & style::staticNotify) != 0 &&
           !w->text.empty();
}

// Tab goes through the page's controls in their order on the page. A
// pane's tab stops are in it, and so are the controls of panes without a
// Tab of their own (the header): its buttons, box and link, all but what
// cannot be changed (the code field).
bool inTabOrder(const Window* w) {
    return (w->styleBits & style::tabStop) != 0 || w->kind == ControlKind::Button || isLink(w);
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

bool reportsClicks(const Window* w) {
    return w->windowKind == WindowKind::Control && (w->kind == ControlKind::Button || isLink(w));
}

void refreshPlace(Window* w) {
    const treePlaces::Place& place = placeOf(w);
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
    // A label drawn without a background of its own shows its parent's.
    if (asked && reply.transparentText)
        background = webTransparent;
    else if (asked && reply.brush != nullptr)
        background = css(brushColour(reply.brush));
    if (asked && reply.hasTextColour)
        text = css(reply.textColour);
    webSetElementColours(handleOf(w), background, text);
}

void refreshFont(Window* w) {
    const Font* font = w->font != nullptr ? w->font : &treePlaces::stockFont();
    const LogicalFont& record = font->record;
    // The Linux player's faces and sizes, whatever face the shell names.
    webSetElementFont(handleOf(w), treeFonts::pixelSize(record), treeFonts::isBold(record),
                      record.italic, record.underline);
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
    web::viewportSize(placeOf(w).width, placeOf(w).height);
    webCreateElement(handleOf(w), 0, webMain, 0);
    webListenToPage();
    webListenToTouches();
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
    Window* w = treePlaces::newControl(parent, builtInProcedure(kind), kind, id, text, styleBits, x,
                                       y, width, height);
    const uintptr_t handle = handleOf(w);
    webCreateElement(handle, handleOf(parent), elementKind(w), id);
    if (kind == ControlKind::Edit && (styleBits & style::editReadOnly))
        webSetReadOnly(handle, 1);
    if (isLink(w))
        webMakeLink(handle);
    webSetTabStop(handle, inTabOrder(w));
    if (kind != ControlKind::Button && !isPicture(w))
        webSetAlignment(handle, styleBits & 0x3,
                        kind == ControlKind::Static && (styleBits & style::staticCenterImage));
    // Edits and buttons draw their own frame.
    if (kind == ControlKind::Static && (styleBits & style::border))
        webSetBorder(handle);
    showText(w);
    web::refreshPlace(w);
    web::refreshFont(w);
    web::refreshColours(w);
    webShowElement(handle, placeOf(w).visible);
    return w;
}

Rect desktopRect() {
    int width = 0, height = 0;
    web::viewportSize(width, height);
    return {0, 0, width, height};
}

void invalidate(WindowHandle window) {
    if (!isLive(window) || window->windowKind == WindowKind::Main)
        return;
    web::refreshColours(window);
    if (isPicture(window))
        drawPicture(window);
}

void raiseWindow(WindowHandle window) {
    if (isLive(window) && window->windowKind != WindowKind::Main)
        webRaiseElement(handleOf(window));
}

void repaintAll(WindowHandle) {}

void setFont(WindowHandle window, FontHandle font, bool) {
    if (!isLive(window))
        return;
    window->font = treePlaces::isFont(font) ? font : nullptr;
    if (window->windowKind == WindowKind::Control)
        web::refreshFont(window);
}

void setHandCursor(WindowHandle window) {
    if (isLive(window))
        webSetHandCursor(handleOf(window));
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

treePlaces::Place& treePlaces::placeOf(const ui::Window* window) {
    return window->part->place;
}

// The page has no frame: the main window's outer size is the viewport's.
ui::Rect treePlaces::frameOf(const ui::Window*) {
    return {};
}

void treePlaces::placeChanged(ui::Window* w, Change what) {
    const uintptr_t handle = handleOf(w);
    switch (what) {
    case Change::Text:
        showText(w);
        // A label's colours follow its text (a judgement's colour).
        if (w->windowKind == WindowKind::Control)
            web::refreshColours(w);
        break;
    case Change::Place:
        // The page stays where the browser shows it, at the viewport's size.
        if (w->windowKind == WindowKind::Main) {
            w->part->place.x = 0;
            w->part->place.y = 0;
            web::viewportSize(w->part->place.width, w->part->place.height);
        } else {
            web::refreshPlace(w);
        }
        break;
    case Change::Visibility: webShowElement(handle, w->part->place.visible); break;
    case Change::Selection:
        webSetEditSelection(handle, w->part->place.selectionFrom, w->part->place.selectionTo);
        break;
    case Change::Check: webSetChecked(handle, w->part->place.checked); break;
    }
}
