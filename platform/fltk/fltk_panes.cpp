// The main window's frame and the panes in it, with the panes' scroll bars:
// sizes, wheel turns and scrolling told to the shell's procedures, panes
// painted in the colour their procedure asks for.
#include "platform/fltk/fltk_ui_internal.h"
#include "platform/tree/tree_scroll.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

// A scroll bar that reports clicks as the platform's scroll codes: the
// arrows step by a line, the trough by a page, and only dragging the thumb
// tracks a position. The wheel goes to the pane.
class ScrollBarControl : public Fl_Scrollbar {
public:
    ScrollBarControl(int x, int y, int w, int h) : Fl_Scrollbar(x, y, w, h) {}

    int handle(int event) override {
        if (event == FL_MOUSEWHEEL)
            return 0;
        if (event == FL_PUSH && active_r()) {
            int code = clickedCode();
            if (code >= 0) {
                Window* pane = windowOf(parent());
                bool vertical = type() == FL_VERTICAL;
                sendEvent(pane, Event{vertical ? EventKind::VScroll : EventKind::HScroll, code});
                return 1;
            }
        }
        return Fl_Scrollbar::handle(event);
    }

private:
    // The code of a click on an arrow or on the trough, or -1 on the thumb.
    int clickedCode() const {
        bool vertical = type() == FL_VERTICAL;
        int along = vertical ? Fl::event_y() - y() : Fl::event_x() - x();
        int length = vertical ? h() : w();
        int arrow = vertical ? w() : h();
        if (along < arrow)
            return scrollLineUp;
        if (along >= length - arrow)
            return scrollLineDown;
        int trough = length - 2 * arrow;
        double span = maximum() - minimum();
        int thumb = span > 0 ? static_cast<int>(trough * slider_size()) : trough;
        thumb = std::max(thumb, arrow / 2);
        int thumbStart = arrow;
        if (span > 0)
            thumbStart += static_cast<int>((value() - minimum()) / span * (trough - thumb));
        if (along < thumbStart)
            return scrollPageUp;
        if (along >= thumbStart + thumb)
            return scrollPageDown;
        return -1;
    }
};

void syncScrollBar(Window* pane, int index) {
    Fl_Scrollbar* bar = pane->part->bars[index];
    if (bar == nullptr)
        return;
    const ScrollInfo& info = pane->scroll[index];
    const int highest = treeScroll::highestPosition(info);
    if (highest <= info.minimum) {
        bar->value(0, 1, 0, 1);
        bar->deactivate();
    } else {
        bar->activate();
        bar->value(info.position, std::max(info.page, 1), info.minimum,
                   highest + std::max(info.page, 1));
        bar->linesize(1);
    }
    bar->redraw();
}

class Frame : public Fl_Double_Window {
public:
    Frame(int w, int h, const char* caption) : Fl_Double_Window(w, h, caption) {}

    void resize(int x, int y, int w, int h) override {
        bool resized = w != this->w() || h != this->h();
        Fl_Double_Window::resize(x, y, w, h);
        Window* self = windowOf(this);
        if (resized && isLive(self))
            windowTree::sendSize(self, sizeRestored);
    }

    int handle(int event) override {
        Window* self = windowOf(this);
        if ((event == FL_HIDE || event == FL_SHOW) && isLive(self) && self->everShown) {
            // Iconifying hides the frame and restoring shows it again.
            int handled = Fl_Double_Window::handle(event);
            windowTree::sendSize(self, event == FL_HIDE ? sizeMinimized : sizeRestored);
            return handled;
        }
        if (event == FL_MOUSEWHEEL) {
            // One notch is wheelNotch, negative toward the user, as the platform says.
            int notches = Fl::event_dy();
            if (notches != 0) {
                Event wheel{EventKind::MouseWheel, -notches * wheelNotch};
                sendEvent(self, wheel);
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }
};

class Pane : public Fl_Window {
public:
    Pane(int x, int y, int w, int h) : Fl_Window(x, y, w, h) {}

    void draw() override {
        Window* self = windowOf(this);
        ColourReply reply;
        Event event{EventKind::ColourDialog};
        event.colour = &reply;
        Fl_Color background = FL_BACKGROUND_COLOR;
        if (sendEvent(self, event) != 0 && reply.brush != nullptr)
            background = toFl(brushColour(reply.brush));
        color(background);
        fl_rectf(0, 0, w(), h(), background);
        if (self->styleBits & style::border)
            fl_rect(0, 0, w(), h(), FL_BLACK);
        if (self->part->bars[0] && self->part->bars[1])
            fl_rectf(w() - 1 - scrollBarSize, h() - 1 - scrollBarSize, scrollBarSize, scrollBarSize,
                     FL_BACKGROUND_COLOR);
        // Child windows are cut to their parent's client area: a control
        // scrolled half out of sight never covers the border, nor the
        // corner between the bars. The bars go on top, outside it.
        int inset = clientInset(self);
        Rect client = clientRect(self);
        fl_push_clip(inset, inset, client.right, client.bottom);
        for (int index = 0; index < children(); ++index) {
            if (child(index) != self->part->bars[0] && child(index) != self->part->bars[1])
                draw_child(*child(index));
        }
        fl_pop_clip();
        for (Fl_Scrollbar* bar : self->part->bars) {
            if (bar != nullptr)
                draw_child(*bar);
        }
    }

    void resize(int x, int y, int w, int h) override {
        // Without a resizable child the children keep their places; only
        // the bars follow the edges.
        Fl_Window::resize(x, y, w, h);
        Window* self = windowOf(this);
        if (isLive(self)) {
            placeScrollBars(self);
            placeVideos(self);
        }
    }

    int handle(int event) override {
        if (event == FL_MOUSEWHEEL) {
            int notches = Fl::event_dy();
            Window* self = windowOf(this);
            if (notches != 0 && isLive(self)) {
                // A pane that leaves the turn to the platform (the header)
                // passes it on to the main window, as the platform's
                // default handling does.
                self->part->passOn = false;
                sendEvent(self, Event{EventKind::MouseWheel, -notches * wheelNotch});
                if (self->part->passOn && self->parent != nullptr)
                    return self->parent->part->widget->handle(FL_MOUSEWHEEL);
                return 1;
            }
        }
        return Fl_Window::handle(event);
    }
};

} // namespace

namespace fltk {

Fl_Double_Window* newFrame(int w, int h, const char* caption) {
    return new Frame(w, h, caption);
}

void frameClosed(Fl_Widget* widget, void*) {
    // FLTK closes a window on Escape; the player's main window stays.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    sendEvent(windowOf(widget), Event{EventKind::Close});
}

Fl_Window* newPane(int x, int y, int w, int h) {
    return new Pane(x, y, w, h);
}

Fl_Scrollbar* newScrollBar(int x, int y, int w, int h) {
    return new ScrollBarControl(x, y, w, h);
}

void scrolled(Fl_Widget* widget, void* barIndex) {
    Window* pane = windowOf(widget->parent());
    int index = static_cast<int>(reinterpret_cast<intptr_t>(barIndex));
    auto* bar = static_cast<Fl_Scrollbar*>(widget);
    pane->scroll[index].trackPosition = static_cast<int>(bar->value());
    Event event{index == 1 ? EventKind::VScroll : EventKind::HScroll, scrollThumbTrack};
    event.position = static_cast<int>(bar->value());
    sendEvent(pane, event);
}

void placeScrollBars(Window* pane) {
    auto* fl = static_cast<Fl_Window*>(pane->part->widget);
    int inset = clientInset(pane);
    Fl_Scrollbar* const* bars = pane->part->bars;
    // Along the right and bottom edges inside the border; with both, the
    // corner between them belongs to neither.
    int right = fl->w() - inset - (bars[1] != nullptr ? scrollBarSize : 0);
    int bottom = fl->h() - inset - (bars[0] != nullptr ? scrollBarSize : 0);
    if (bars[1] != nullptr)
        bars[1]->resize(right, inset, scrollBarSize, bottom - inset);
    if (bars[0] != nullptr)
        bars[0]->resize(inset, bottom, right - inset, scrollBarSize);
}

} // namespace fltk

void windowTree::scrollBarChanged(ui::Window* window, ui::ScrollBar bar) {
    syncScrollBar(window, static_cast<int>(bar));
}
