// The FLTK backend's windows and controls: the seam's functions that make,
// place, show and read them (fltk_ui_internal.h tells what they are made of).
#include "platform/codepage.h"
#include "platform/fltk/fltk_ui_internal.h"
#include "platform/text_copy.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

void setLabel(Window* w, const char* text) {
    w->text = text ? text : "";
    w->part->label = codepage::toUtf8(w->text);
    if (w->part->widget == nullptr)
        return;
    if (w->windowKind == WindowKind::Main) {
        w->part->widget->copy_label(w->part->label.c_str());
    } else if (w->kind == ControlKind::Edit) {
        static_cast<Fl_Input*>(w->part->widget)->value(w->part->label.c_str());
    } else if (w->kind == ControlKind::Button) {
        w->part->widget->copy_label(w->part->label.c_str());
    }
    w->part->widget->redraw();
}

void addToParent(Window* parent, Fl_Widget* widget) {
    auto* group = static_cast<Fl_Group*>(parent->part->widget);
    // Scroll bars stay on top of the pane's children.
    int before = group->children();
    for (Fl_Scrollbar* bar : parent->part->bars) {
        if (bar != nullptr)
            before = std::min(before, group->find(bar));
    }
    group->insert(*widget, before);
}

// Screen position of the top-left corner of window's FLTK widget.
void widgetScreenOrigin(const Window* w, int& x, int& y) {
    Fl_Widget* widget = w->part->widget;
    x = 0;
    y = 0;
    if (widget->as_window() == nullptr) {
        x = widget->x();
        y = widget->y();
        widget = widget->window();
    }
    while (widget != nullptr) {
        Fl_Window* win = widget->as_window();
        x += win->x();
        y += win->y();
        widget = win->window();
    }
}

} // namespace

namespace fltk {

Window* windowOf(Fl_Widget* widget) {
    return static_cast<Window*>(widget->user_data());
}

bool textColourOf(Window* w, ColourReply& reply) {
    return windowTree::askColours(w, reply) && reply.brush != nullptr;
}

int clientInset(const Window* w) {
    return (w->styleBits & style::border) ? 1 : 0;
}

} // namespace fltk

namespace ui {

WindowHandle createMainWindow(const char* className, const char* caption, int width, int height) {
    prepareFonts();
    Window* w = windowTree::newMainWindow(className);
    if (w == nullptr)
        return nullptr;
    Fl_Group::current(nullptr);
    auto* frame = newFrame(width - frameLeft - frameRight, height - frameTop - frameBottom, "");
    frame->end();
    frame->user_data(w);
    frame->callback(frameClosed);
    frame->xclass("Zorbe");
    // The class background: the platform's scroll-bar colour.
    frame->color(defaultFace);
    w->part->widget = frame;
    setLabel(w, caption);
    sendEvent(w, Event{EventKind::Create});
    return w;
}

WindowHandle createPane(WindowHandle parent, int, Procedure procedure, uint32_t extraStyle) {
    if (!isLive(parent))
        return nullptr;
    Window* w = windowTree::newWindow(WindowKind::Pane, parent, procedure);
    w->styleBits = style::child | style::border | extraStyle;
    Fl_Group::current(nullptr);
    auto* pane = newPane(0, 0, 129, 163); // 86 × 100 dialog units
    pane->end();
    pane->user_data(w);
    pane->box(FL_NO_BOX);
    pane->resizable(nullptr);
    w->part->widget = pane;
    for (int i = 0; i < 2; ++i) {
        if (w->styleBits & (i == 1 ? style::vScroll : style::hScroll)) {
            auto* bar = newScrollBar(0, 0, scrollBarSize, scrollBarSize);
            bar->type(i == 1 ? FL_VERTICAL : FL_HORIZONTAL);
            bar->callback(scrolled, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            bar->user_data(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            bar->deactivate();
            // Clicking a bar leaves the keyboard focus where it was.
            bar->clear_visible_focus();
            pane->add(bar);
            w->part->bars[i] = bar;
        }
    }
    placeScrollBars(w);
    static_cast<Fl_Group*>(parent->part->widget)->add(pane);
    pane->hide();
    sendEvent(w, Event{EventKind::InitDialog});
    return w;
}

void destroyWindow(WindowHandle window) {
    if (!isLive(window))
        return;
    Fl_Widget* widget = window->part->widget;
    windowTree::destroy(window);
    if (widget != nullptr) {
        widget->hide();
        if (widget->parent() != nullptr)
            widget->parent()->remove(widget);
        Fl::delete_widget(widget);
    }
}

void setLargeIcon(WindowHandle, StockIcon) {}

WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const char* text,
                           uint32_t styleBits, int x, int y, int width, int height) {
    if (!isLive(parent))
        return nullptr;
    Window* w = windowTree::newWindow(WindowKind::Control, parent, builtIn);
    w->kind = kind;
    w->id = id;
    w->styleBits = styleBits;
    Fl_Group::current(nullptr);
    int inset = clientInset(parent);
    int left = x + inset, top = y + inset;
    Fl_Widget* widget = nullptr;
    switch (kind) {
    case ControlKind::Static: widget = newLabel(left, top, width, height); break;
    case ControlKind::Edit: {
        auto* edit = newEdit(left, top, width, height);
        edit->box((styleBits & style::border) ? FL_BORDER_BOX : FL_FLAT_BOX);
        if (styleBits & style::editReadOnly) {
            edit->readonly(1);
            edit->box(FL_FLAT_BOX);
        }
        widget = edit;
        break;
    }
    case ControlKind::Button: {
        Fl_Button* button;
        if ((styleBits & 0xF) == style::buttonAutoCheckBox) {
            button = new Fl_Check_Button(left, top, width, height);
            button->box(FL_NO_BOX);
        } else {
            button = newPushButton(left, top, width, height);
        }
        button->callback(buttonClicked);
        widget = button;
        break;
    }
    }
    widget->user_data(w);
    if (kind == ControlKind::Button)
        widget->callback(buttonClicked, w);
    w->part->widget = widget;
    setLabel(w, text);
    applyFont(w);
    addToParent(parent, widget);
    if (!(styleBits & style::visible))
        widget->hide();
    return w;
}

void setText(WindowHandle window, const char* text) {
    if (isLive(window))
        setLabel(window, text);
}

int getText(WindowHandle window, char* buffer, int capacity) {
    std::string text;
    if (isLive(window)) {
        text = window->text;
        // An edit's text is what the field holds now.
        if (window->kind == ControlKind::Edit && window->part->widget != nullptr)
            codepage::fromUtf8(static_cast<Fl_Input*>(window->part->widget)->value(), text);
    }
    return copyText(text.c_str(), buffer, capacity);
}

void setEditSelection(WindowHandle edit, int from, int to) {
    if (!isLive(edit) || edit->kind != ControlKind::Edit)
        return;
    auto* input = static_cast<Fl_Input*>(edit->part->widget);
    int size = input->size();
    input->position(std::clamp(to, 0, size), std::clamp(from, 0, size));
}

bool isChecked(WindowHandle checkBox) {
    return isLive(checkBox) && checkBox->kind == ControlKind::Button &&
           static_cast<Fl_Button*>(checkBox->part->widget)->value() != 0;
}

void showWindow(WindowHandle window, bool show) {
    if (!isLive(window))
        return;
    if (!show) {
        Fl_Widget* widget = window->part->widget;
        bool wasVisible = widget->visible() != 0;
        widget->hide();
        // FLTK repaints the nearest parent that has a box, never a pane
        // (a window of its own): the pane repaints where the control was.
        if (wasVisible && window->windowKind == WindowKind::Control && widget->parent() != nullptr)
            widget->parent()->damage(FL_DAMAGE_ALL, widget->x(), widget->y(), widget->w(),
                                     widget->h());
        return;
    }
    window->part->widget->show();
    if (window->windowKind == WindowKind::Main && !window->everShown) {
        window->everShown = true;
        windowTree::sendSize(window, sizeRestored);
    }
    if (window->windowKind == WindowKind::Control && window->parent != nullptr)
        window->parent->part->widget->redraw();
}

bool isVisible(WindowHandle window) {
    return isLive(window) && window->part->widget->visible_r();
}

Rect windowRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    int x, y;
    widgetScreenOrigin(window, x, y);
    Fl_Widget* widget = window->part->widget;
    if (window->windowKind == WindowKind::Main)
        return {x - frameLeft, y - frameTop, x + widget->w() + frameRight,
                y + widget->h() + frameBottom};
    return {x, y, x + widget->w(), y + widget->h()};
}

Rect clientRect(WindowHandle window) {
    if (!isLive(window))
        return {};
    int inset = window->windowKind == WindowKind::Main ? 0 : clientInset(window);
    int width = window->part->widget->w() - 2 * inset;
    int height = window->part->widget->h() - 2 * inset;
    if (window->part->bars[1] != nullptr)
        width -= scrollBarSize;
    if (window->part->bars[0] != nullptr)
        height -= scrollBarSize;
    return {0, 0, std::max(width, 0), std::max(height, 0)};
}

Rect desktopRect() {
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h);
    return {x, y, x + w, y + h};
}

void screenToClient(WindowHandle window, int& x, int& y) {
    if (!isLive(window))
        return;
    int ox, oy;
    widgetScreenOrigin(window, ox, oy);
    int inset = window->windowKind == WindowKind::Main ? 0 : clientInset(window);
    x -= ox + inset;
    y -= oy + inset;
}

void moveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (!isLive(window))
        return;
    Fl_Widget* widget = window->part->widget;
    if (window->windowKind == WindowKind::Main) {
        widget->resize(x + frameLeft, y + frameTop, width - frameLeft - frameRight,
                       height - frameTop - frameBottom);
        return;
    }
    int inset = window->parent ? clientInset(window->parent) : 0;
    bool resized = widget->w() != width || widget->h() != height;
    widget->resize(x + inset, y + inset, width, height);
    if (window->windowKind == WindowKind::Pane && resized)
        windowTree::sendSize(window, sizeRestored);
    if (window->parent != nullptr)
        window->parent->part->widget->redraw();
}

void moveWindowTo(WindowHandle window, int x, int y) {
    if (!isLive(window))
        return;
    Fl_Widget* widget = window->part->widget;
    if (window->windowKind == WindowKind::Main) {
        widget->position(x + frameLeft, y + frameTop);
        return;
    }
    int inset = window->parent ? clientInset(window->parent) : 0;
    widget->position(x + inset, y + inset);
    if (window->parent != nullptr)
        window->parent->part->widget->redraw();
}

void invalidate(WindowHandle window) {
    if (isLive(window))
        window->part->widget->redraw();
}

// Children are drawn in their order: the last one shows where they overlap.
void raiseWindow(WindowHandle window) {
    if (!isLive(window) || window->parent == nullptr || window->windowKind != WindowKind::Control)
        return;
    Fl_Widget* widget = window->part->widget;
    static_cast<Fl_Group*>(window->parent->part->widget)->remove(widget);
    addToParent(window->parent, widget);
    window->parent->part->widget->redraw();
}

// A pane draws itself and all its children whenever it is drawn.
void repaintAll(WindowHandle window) {
    if (isLive(window))
        window->part->widget->redraw();
}

void setHandCursor(WindowHandle) {
    // Labels that notify show the hand on their own (see Label::handle in fltk_controls.cpp).
}

void scrollWindow(WindowHandle window, int dx, int dy) {
    if (!isLive(window))
        return;
    for (Window* child : window->children) {
        Fl_Widget* widget = child->part->widget;
        widget->position(widget->x() + dx, widget->y() + dy);
    }
    window->part->widget->redraw();
}

void setFocus(WindowHandle window) {
    if (!isLive(window))
        return;
    window->part->widget->take_focus();
}

void openWithShell(const char* text) {
    char message[256];
    fl_open_uri(codepage::toUtf8(text).c_str(), message, sizeof message);
}

// Nothing in the desktop's reach uses these yet.
void progressOpening(const char*) {}
bool progressSaved(const char*, SaveReason) {
    return true;
}
void setAccessibleName(WindowHandle, AccessibleRole, const char*) {}

} // namespace ui

std::shared_ptr<ui::WindowPart> windowTree::newPart() {
    return std::make_shared<ui::WindowPart>();
}
