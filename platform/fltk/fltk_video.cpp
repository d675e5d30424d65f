// What the media player is given of a clip window (fltk_internal.h): for a
// video, the native window it draws into, kept over the clip window's box
// and cut to the pane's client area; and a word when the clip window goes.
#include "platform/fltk/fltk_internal.h"
#include "platform/fltk/fltk_ui_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

// A native window of a clip window: black where nothing is drawn in it.
class VideoWindow : public Fl_Window {
public:
    VideoWindow(int x, int y, int w, int h) : Fl_Window(x, y, w, h) {
        end();
        box(FL_FLAT_BOX);
        color(FL_BLACK);
    }
};

// A clip window showing video: its bordered box, and over the box's inside
// the native window the media player draws into. A native window covers
// everything its parent draws, scroll bars included, so the video window
// sits in a viewport cut to the pane's client area and is moved within it
// as the box moves.
class VideoBox : public Fl_Box {
public:
    VideoBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}

    void draw() override {
        fl_rectf(x(), y(), w(), h(), FL_BLACK);
        if (windowOf(this)->styleBits & style::border)
            fl_rect(x(), y(), w(), h(), FL_BLACK);
    }

    void resize(int x, int y, int w, int h) override {
        Fl_Box::resize(x, y, w, h);
        placeVideo();
    }

    void show() override {
        Fl_Box::show();
        placeVideo();
    }

    void hide() override {
        Fl_Box::hide();
        placeVideo();
    }

    void placeVideo() {
        if (viewport == nullptr || video == nullptr)
            return;
        Window* self = windowOf(this);
        if (!isLive(self) || !isLive(self->parent))
            return;
        Window* pane = self->parent;
        int inset = clientInset(self);
        int left = x() + inset, top = y() + inset;
        int width = std::max(w() - 2 * inset, 1), height = std::max(h() - 2 * inset, 1);
        video->size(width, height);
        // The pane's client area, in the pane's own coordinates.
        Fl_Widget* paneWidget = pane->part->widget;
        int paneInset = clientInset(pane);
        int clientRight = paneWidget->w() - paneInset - (pane->part->bars[1] ? scrollBarSize : 0);
        int clientBottom = paneWidget->h() - paneInset - (pane->part->bars[0] ? scrollBarSize : 0);
        int viewLeft = std::max(left, paneInset), viewTop = std::max(top, paneInset);
        int viewRight = std::min(left + width, clientRight);
        int viewBottom = std::min(top + height, clientBottom);
        if (!visible() || viewRight <= viewLeft || viewBottom <= viewTop) {
            // Out of sight: parked outside the pane, where nothing of it
            // shows, rather than hidden, which would end its native window.
            viewport->resize(-2, -2, 1, 1);
            return;
        }
        viewport->resize(viewLeft, viewTop, viewRight - viewLeft, viewBottom - viewTop);
        video->position(left - viewLeft, top - viewTop);
    }

    Fl_Window* viewport = nullptr;
    Fl_Window* video = nullptr;
};

} // namespace

namespace fltk {

void placeVideos(Window* pane) {
    for (Window* child : pane->children) {
        if (auto* box = dynamic_cast<VideoBox*>(child->part->widget))
            box->placeVideo();
    }
}

Fl_Window* videoWindow(ui::WindowHandle clipWindow) {
    if (!isLive(clipWindow) || clipWindow->windowKind != WindowKind::Control ||
        clipWindow->parent == nullptr || clipWindow->parent->windowKind != WindowKind::Pane)
        return nullptr;
    if (auto* box = dynamic_cast<VideoBox*>(clipWindow->part->widget))
        return box->video;
    // The box takes the place of the clip window's label, in the same spot
    // of the pane's children.
    Fl_Widget* label = clipWindow->part->widget;
    auto* pane = static_cast<Fl_Group*>(clipWindow->parent->part->widget);
    Fl_Group::current(nullptr);
    auto* box = new VideoBox(label->x(), label->y(), label->w(), label->h());
    box->user_data(clipWindow);
    pane->insert(*box, pane->find(label));
    pane->remove(label);
    Fl::delete_widget(label);
    clipWindow->part->widget = box;
    if (!(clipWindow->styleBits & style::visible))
        box->Fl_Box::hide();

    box->viewport = new VideoWindow(-2, -2, 1, 1);
    box->video = new VideoWindow(0, 0, 1, 1);
    box->viewport->add(box->video);
    pane->add(box->viewport);
    box->placeVideo();
    if (static_cast<Fl_Window*>(pane)->shown())
        box->viewport->show();
    return box->video;
}

void whenDestroyed(ui::WindowHandle window, void (*hook)(void*), void* data) {
    if (!isLive(window))
        return;
    window->destroyHook = hook;
    window->destroyData = data;
}

} // namespace fltk
