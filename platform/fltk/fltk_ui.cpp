// The FLTK backend: the windowing seam carried out with FLTK 1.3 on Linux.
// Top-level windows and panes are FLTK windows (panes are subwindows, so
// their children are placed in the pane's own coordinates, as on the
// player's home platform); controls are FLTK widgets that hand their
// events to the shell's procedures. Texts cross into FLTK as UTF-8.
#include "platform/codepage.h"
#include "platform/fltk/fltk_internal.h"
#include "platform/fltk/fltk_measure.h"
#include "platform/heap/heap_bitmaps.h"
#include "platform/heap/heap_brushes.h"
#include "platform/heap/heap_dialog.h"
#include "platform/heap/heap_scroll.h"
#include "platform/heap/heap_windows.h"
#include "platform/pixels.h"
#include "platform/text_copy.h"
#include "platform/text_lines.h"
#include "platform/ui.h"
#include "resources/identifiers.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct WindowPart {
    std::string label; // the window's text in UTF-8, owned for the widget's label
    Fl_Widget* widget = nullptr;
    Fl_Scrollbar* bars[2] = {nullptr, nullptr};
    // Set by the built-in procedure when an event reaches it: FLTK then does
    // what it would have done with the key.
    bool passOn = false;
};

struct Font {
    LogicalFont record;
    Fl_Font face = FL_HELVETICA;
    int size = 12;
    bool underline = false;
};

} // namespace ui

namespace {

using namespace ui;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

using heapWindows::frameBottom;
using heapWindows::frameLeft;
using heapWindows::frameRight;
using heapWindows::frameTop;
using heapWindows::isLive;
using heapWindows::scrollBarSize;

struct Desktop {
    // The pane whose tab stops Tab cycles through, while the loop runs.
    Window* dialog = nullptr;
    bool fontsReady = false;
    Fl_Font sans[4] = {FL_HELVETICA, FL_HELVETICA_BOLD, FL_HELVETICA_ITALIC,
                       FL_HELVETICA_BOLD_ITALIC};
};

Desktop& desk() {
    static Desktop state;
    return state;
}

Window* windowOf(Fl_Widget* widget) {
    return static_cast<Window*>(widget->user_data());
}

// Metric-compatible faces for the fonts the quizzes name: Arial and the
// dialog fonts all become Liberation Sans, in its four styles.
void prepareFonts() {
    if (desk().fontsReady)
        return;
    desk().fontsReady = true;
    const char* names[4] = {" Liberation Sans", "BLiberation Sans", "ILiberation Sans",
                            "PLiberation Sans"};
    for (int i = 0; i < 4; ++i) {
        desk().sans[i] = static_cast<Fl_Font>(FL_FREE_FONT + i);
        Fl::set_font(desk().sans[i], names[i]);
    }
}

Font& stockFont() {
    static Font font = [] {
        Font f;
        f.record.height = -11;
        f.record.weight = 400;
        std::strcpy(f.record.faceName, "MS Shell Dlg");
        f.size = 11;
        return f;
    }();
    prepareFonts();
    font.face = desk().sans[0];
    return font;
}

Fl_Color toFl(Colour c) {
    return fl_rgb_color(redOf(c), greenOf(c), blueOf(c));
}

// What a control shows when its parent leaves it the platform's colours.
const Fl_Color defaultFace = toFl(faceColour);

bool textColourOf(Window* w, ColourReply& reply) {
    return heapWindows::askColours(w, reply) && reply.brush != nullptr;
}

void applyFont(Window* w) {
    Font* f = w->font ? w->font : &stockFont();
    w->part->widget->labelfont(f->face);
    w->part->widget->labelsize(f->size);
    if (auto* input = dynamic_cast<Fl_Input*>(w->part->widget)) {
        input->textfont(f->face);
        input->textsize(f->size);
    }
}

// Where a control's children and the control itself sit: relative to the
// enclosing FLTK window, whose client area starts inside its border.
int clientInset(const Window* w) {
    return (w->styleBits & style::border) ? 1 : 0;
}

// --- Widgets that speak to procedures -------------------------------------

int virtualKey(int flKey) {
    if (flKey >= 'a' && flKey <= 'z')
        return flKey - 'a' + 'A';
    switch (flKey) {
    case FL_Tab: return keyTab;
    case FL_Enter:
    case FL_KP_Enter: return keyReturn;
    case FL_Page_Up: return keyPrior;
    case FL_Page_Down: return keyNext;
    case FL_Up: return keyUp;
    case FL_Down: return keyDown;
    case FL_F + 1: return keyF1;
    case FL_F + 2: return keyF2;
    default: return flKey & 0xFF;
    }
}

// What a picture window draws: red, green, blue rows top-down made from the
// bitmap's bits, and the image over them.
struct BitmapDrawing {
    std::vector<uint8_t> rgb;
    std::unique_ptr<Fl_RGB_Image> image;
};

// The image a bitmap is drawn as; null for a bitmap that cannot be read.
// Bitmaps do not change once made, so the image is made once and goes with
// the bitmap.
Fl_RGB_Image* imageOf(Bitmap* bitmap) {
    if (!heapBitmaps::isLive(bitmap))
        return nullptr;
    if (bitmap->drawing != nullptr)
        return static_cast<BitmapDrawing*>(bitmap->drawing.get())->image.get();
    PixelImage pixels;
    if (!bitmapPixels(bitmap->info, bitmap->bits.data(), pixels))
        return nullptr;
    auto drawing = std::make_shared<BitmapDrawing>();
    const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    drawing->rgb.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        drawing->rgb[i * 3] = pixels.pixels[i * 4 + 2];
        drawing->rgb[i * 3 + 1] = pixels.pixels[i * 4 + 1];
        drawing->rgb[i * 3 + 2] = pixels.pixels[i * 4];
    }
    drawing->image =
        std::make_unique<Fl_RGB_Image>(drawing->rgb.data(), pixels.width, pixels.height, 3);
    bitmap->drawing = drawing;
    return drawing->image.get();
}

using textLines::TextLine;

// Lines as the current font measures them.
std::vector<TextLine> breakLines(const std::string& text, int width, bool wrap) {
    return textLines::breakLines(text, width, wrap, [](const char* run, size_t length) {
        return static_cast<int>(fl_width(run, static_cast<int>(length)) + 0.5);
    });
}

class Label : public Fl_Box {
public:
    Label(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}

    void draw() override {
        Window* w = windowOf(this);
        ColourReply reply;
        bool coloured = textColourOf(w, reply);
        Fl_Color background = coloured ? toFl(brushColour(reply.brush)) : defaultFace;
        bool border = (w->styleBits & style::border) != 0;
        fl_rectf(x(), y(), this->w(), h(), background);
        if ((w->styleBits & 0x1F) == style::staticBitmap) {
            // A picture window is sized to its picture: the picture is
            // centred in it, the border drawn over its outer pixels.
            if (Fl_RGB_Image* image = imageOf(w->bitmap)) {
                fl_push_clip(x(), y(), this->w(), h());
                image->draw(x() + (this->w() - image->w()) / 2, y() + (h() - image->h()) / 2);
                fl_pop_clip();
            }
            if (border)
                fl_rect(x(), y(), this->w(), h(), FL_BLACK);
            return;
        }
        if (border)
            fl_rect(x(), y(), this->w(), h(), FL_BLACK);
        fl_color(coloured && reply.hasTextColour ? toFl(reply.textColour) : FL_BLACK);
        Font* f = w->font ? w->font : &stockFont();
        fl_font(f->face, f->size);
        int inset = border ? 1 : 0;
        int left = x() + inset, top = y() + inset;
        int width = this->w() - 2 * inset, height = h() - 2 * inset;
        // Text statics break their text into lines from the top; one that
        // centres its text vertically shows a single line.
        bool oneLine = (w->styleBits & style::staticCenterImage) != 0;
        std::vector<TextLine> lines = breakLines(w->part->label, width, !oneLine);
        int lineHeight = fl_height();
        int lineTop = top;
        if (oneLine)
            lineTop += (height - lineHeight * static_cast<int>(lines.size())) / 2;
        uint32_t kindBits = w->styleBits & 0x1F;
        fl_push_clip(left, top, width, height);
        for (const TextLine& line : lines) {
            if (lineTop >= top + height)
                break;
            int lineLeft = left;
            if (kindBits == style::staticCenter)
                lineLeft += (width - line.width) / 2;
            else if (kindBits == style::staticRight)
                lineLeft += width - line.width;
            int baseline = lineTop + lineHeight - fl_descent();
            fl_draw(w->part->label.data() + line.start, static_cast<int>(line.length), lineLeft,
                    baseline);
            if (f->underline && line.width > 0)
                fl_xyline(lineLeft, baseline + 1, lineLeft + line.width - 1);
            lineTop += lineHeight;
        }
        fl_pop_clip();
    }

    int handle(int event) override {
        Window* w = windowOf(this);
        // Hiding a destroyed pane tells its labels, whose records are gone.
        if (!isLive(w))
            return Fl_Box::handle(event);
        bool notify = (w->styleBits & style::staticNotify) != 0;
        switch (event) {
        case FL_ENTER:
            if (notify)
                window()->cursor(FL_CURSOR_HAND);
            return notify ? 1 : 0;
        case FL_LEAVE:
            if (notify)
                window()->cursor(FL_CURSOR_DEFAULT);
            return notify ? 1 : 0;
        case FL_PUSH: return notify ? 1 : 0;
        case FL_RELEASE:
            if (notify && Fl::event_inside(this)) {
                Event command{EventKind::Command, notifyClicked, w->id};
                command.control = w;
                sendEvent(w->parent, command);
            }
            return notify ? 1 : 0;
        default: return Fl_Box::handle(event);
        }
    }
};

class Edit : public Fl_Input {
public:
    Edit(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}

    // A read-only edit asks for its colours as a label does.
    void draw() override {
        Window* w = windowOf(this);
        ColourReply reply;
        if (readonly() && textColourOf(w, reply)) {
            color(toFl(brushColour(reply.brush)));
            textcolor(reply.hasTextColour ? toFl(reply.textColour) : FL_BLACK);
        }
        if (!(w->styleBits & style::editCenter)) {
            Fl_Input::draw();
            return;
        }
        Fl_Boxtype b = box();
        int left = x() + Fl::box_dx(b), top = y() + Fl::box_dy(b);
        int width = this->w() - Fl::box_dw(b), height = h() - Fl::box_dh(b);
        // The whole field is drawn each time: the text moves as it grows
        // while centred, which FLTK's partial updates do not expect.
        clear_damage(FL_DAMAGE_ALL);
        draw_box(b, color());
        fl_font(textfont(), textsize());
        int full = static_cast<int>(fl_width(value(), size()) + 0.5);
        origin = textOrigin(left, width, full);
        // FLTK's own scrolling is kept out of the way with a box wider
        // than the text; the field's inside cuts it.
        fl_push_clip(left, top, width, height);
        drawtext(origin, top, full + width + 2 * fl_height(), height);
        fl_pop_clip();
    }

    int handle(int event) override {
        Window* w = windowOf(this);
        if ((event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE) && isLive(w) &&
            (w->styleBits & style::editCenter)) {
            // The mouse finds its character from where the text was drawn.
            if (event == FL_PUSH && Fl::focus() != this) {
                Fl::focus(this);
                handle(FL_FOCUS);
            }
            Fl_Boxtype b = box();
            return handletext(event, origin, y() + Fl::box_dy(b), this->w() - Fl::box_dw(b),
                              h() - Fl::box_dh(b));
        }
        switch (event) {
        case FL_FOCUS: {
            // FLTK tells the new widget before the old one; the shell expects
            // the old edit to lose the focus before the new one receives it.
            int r = Fl_Input::handle(event);
            Window* old = focusedWindow();
            heapWindows::recordFocus(w);
            if (old != w && isLive(old))
                sendEvent(old, Event{EventKind::KillFocus});
            if (focusedWindow() == w)
                sendEvent(w, Event{EventKind::SetFocus});
            return r;
        }
        case FL_UNFOCUS: {
            int r = Fl_Input::handle(event);
            if (focusedWindow() == w)
                heapWindows::recordFocus(nullptr);
            sendEvent(w, Event{EventKind::KillFocus});
            return r;
        }
        case FL_KEYBOARD: {
            int vk = virtualKey(Fl::event_key());
            Event key{Fl::event_alt() ? EventKind::SysKeyDown : EventKind::KeyDown, vk};
            w->part->passOn = false;
            sendEvent(w, key);
            if (!w->part->passOn)
                return 1;
            const char* typed = Fl::event_text();
            if (Fl::event_length() > 0 && static_cast<unsigned char>(typed[0]) >= 0x20 &&
                typed[0] != 0x7F) {
                std::string ansi;
                // A character without a Windows-1252 form cannot enter the text.
                if (!codepage::fromUtf8(std::string(typed, Fl::event_length()), ansi))
                    return 1;
                w->part->passOn = false;
                sendEvent(w, Event{EventKind::Char, static_cast<unsigned char>(ansi[0])});
                if (!w->part->passOn)
                    return 1;
                if ((w->styleBits & style::editReadOnly) ||
                    static_cast<int>(currentAnsi().size()) >= w->editLimit + selectionLength())
                    return 1;
                return Fl_Input::handle(event);
            }
            if (vk == keyReturn || vk == keyTab) {
                char code = vk == keyReturn ? 13 : 9;
                w->part->passOn = false;
                sendEvent(w, Event{EventKind::Char, code});
                if (vk == keyTab)
                    return 0; // the pane moves the focus
                return 1;
            }
            return Fl_Input::handle(event);
        }
        case FL_KEYUP: {
            int vk = virtualKey(Fl::event_key());
            if (!Fl::event_alt())
                sendEvent(w, Event{EventKind::KeyUp, vk});
            return 1;
        }
        case FL_PASTE: {
            std::string ansi;
            if (!codepage::fromUtf8(std::string(Fl::event_text(), Fl::event_length()), ansi))
                return 1;
            if (static_cast<int>(currentAnsi().size() + ansi.size()) >
                w->editLimit + selectionLength())
                return 1;
            return Fl_Input::handle(event);
        }
        default: return Fl_Input::handle(event);
        }
    }

private:
    // Where drawtext is told the text starts (it draws it a pixel further
    // in) in a centred edit: in the middle while the text fits with room
    // for the caret, as the platform centres it; otherwise scrolled just
    // enough to keep the caret inside the field.
    int textOrigin(int left, int width, int full) {
        if (full + 4 <= width) {
            scroll = 0;
            return left + (width - full) / 2 - 1;
        }
        int caret = static_cast<int>(fl_width(value(), position()) + 0.5);
        if (caret - scroll > width - 4)
            scroll = caret + 4 - width;
        if (caret < scroll)
            scroll = caret;
        scroll = std::clamp(scroll, 0, full + 4 - width);
        return left - scroll;
    }

    int scroll = 0;
    int origin = 0;

    std::string currentAnsi() const {
        std::string ansi;
        codepage::fromUtf8(value(), ansi);
        return ansi;
    }

    int selectionLength() const {
        std::string selected(value() + std::min(position(), mark()),
                             static_cast<size_t>(std::abs(position() - mark())));
        std::string ansi;
        codepage::fromUtf8(selected, ansi);
        return static_cast<int>(ansi.size());
    }
};

// The player's own icons, drawn after the pictures of its play and stop
// icon resources: the middle of a 32-pixel icon shows on a 20-pixel button.

void drawPlayIcon(int x, int y) {
    fl_color(fl_rgb_color(40, 170, 60));
    fl_polygon(x + 4, y + 2, x + 17, y + 10, x + 4, y + 18);
    fl_color(fl_rgb_color(22, 94, 33));
    fl_loop(x + 4, y + 2, x + 17, y + 10, x + 4, y + 18);
}

void drawStopIcon(int x, int y) {
    fl_rectf(x + 4, y + 4, 12, 12, fl_rgb_color(190, 40, 35));
    fl_color(fl_rgb_color(230, 90, 80));
    fl_xyline(x + 4, y + 4, x + 15);
    fl_yxline(x + 4, y + 4, y + 15);
    fl_color(fl_rgb_color(110, 20, 20));
    fl_xyline(x + 4, y + 15, x + 15);
    fl_yxline(x + 15, y + 4, y + 15);
}

// A push button that shows its icon, if it has one, over its face.
class PushButton : public Fl_Button {
public:
    PushButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

    void draw() override {
        Fl_Button::draw();
        Window* w = windowOf(this);
        // The icon sits in the middle of the face, as the platform centres it.
        int left = x() + (this->w() - 20) / 2, top = y() + (h() - 20) / 2;
        fl_push_clip(x() + 1, y() + 1, this->w() - 2, h() - 2);
        if (w->icon == playIconId)
            drawPlayIcon(left, top);
        else if (w->icon == stopIconId)
            drawStopIcon(left, top);
        fl_pop_clip();
    }
};

void buttonClicked(Fl_Widget* widget, void*) {
    Window* w = windowOf(widget);
    Event command{EventKind::Command, notifyClicked, w->id};
    command.control = w;
    sendEvent(w->parent, command);
}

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

void syncScrollBar(Window* pane, int index) {
    Fl_Scrollbar* bar = pane->part->bars[index];
    if (bar == nullptr)
        return;
    const ScrollInfo& info = pane->scroll[index];
    const int highest = heapScroll::highestPosition(info);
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
            heapWindows::sendSize(self, sizeRestored);
    }

    int handle(int event) override {
        Window* self = windowOf(this);
        if ((event == FL_HIDE || event == FL_SHOW) && isLive(self) && self->everShown) {
            // Iconifying hides the frame and restoring shows it again.
            int handled = Fl_Double_Window::handle(event);
            heapWindows::sendSize(self, event == FL_HIDE ? sizeMinimized : sizeRestored);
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

void frameClosed(Fl_Widget* widget, void*) {
    // FLTK closes a window on Escape; the player's main window stays.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    sendEvent(windowOf(widget), Event{EventKind::Close});
}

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

void placeVideos(Window* pane) {
    for (Window* child : pane->children) {
        if (auto* box = dynamic_cast<VideoBox*>(child->part->widget))
            box->placeVideo();
    }
}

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

Result builtIn(WindowHandle w, const Event& event) {
    switch (event.kind) {
    case EventKind::KeyDown:
    case EventKind::SysKeyDown:
    case EventKind::Char: w->part->passOn = true; return 0;
    case EventKind::MouseWheel: w->part->passOn = w->windowKind == WindowKind::Pane; return 0;
    case EventKind::Close:
        if (w->windowKind == WindowKind::Main)
            destroyWindow(w);
        return 0;
    default: return 0;
    }
}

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

// Tab and Shift+Tab move the focus to the dialog pane's next or previous
// tab stop, as the platform's dialog keyboard handling does for the pane
// the message loop was given; with the focus anywhere else they do nothing.
void moveDialogFocus(bool backward) {
    Window* pane = desk().dialog;
    Fl_Widget* focus = Fl::focus();
    if (!isLive(pane) || focus == nullptr || !focus->inside(pane->part->widget))
        return;
    const std::vector<Window*>& children = pane->children;
    int count = static_cast<int>(children.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (focus->inside(children[i]->part->widget))
            current = i;
    }
    int next = heapDialog::nextTabStop(count, current, backward, [&](int i) {
        Fl_Widget* widget = children[i]->part->widget;
        return (children[i]->styleBits & style::tabStop) != 0 && widget->visible_r() &&
               widget->active_r();
    });
    if (next >= 0)
        setFocus(children[next]);
}

// Every event passes here first while the message loop runs. Tab never
// reaches a control, as the dialog handling keeps it; its release does,
// and goes to the control the focus has just come to. A message box up
// keeps its own Tab, between its buttons.
int dispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab && Fl::modal() == nullptr &&
        !Fl::event_state(FL_CTRL | FL_ALT | FL_META)) {
        moveDialogFocus(Fl::event_state(FL_SHIFT) != 0);
        return 1;
    }
    return Fl::handle_(event, window);
}

// The platform's message-box icons, 32 pixels across.
const Fl_Color errorRed = fl_rgb_color(214, 40, 40);
const Fl_Color informationBlue = fl_rgb_color(40, 96, 214);
const Fl_Color warningYellow = fl_rgb_color(250, 200, 20);
constexpr int messageIconSize = 32;

// X11's headers make None a macro: the seam's MessageIcon::None is told
// apart as none of the three icons.
bool hasMessageIcon(MessageIcon icon) {
    return icon == MessageIcon::Error || icon == MessageIcon::Information ||
           icon == MessageIcon::Warning;
}

void drawMessageIcon(MessageIcon icon, int x, int y) {
    if (!hasMessageIcon(icon))
        return;
    if (icon == MessageIcon::Warning) {
        // A yellow triangle with a black exclamation mark.
        fl_color(warningYellow);
        fl_polygon(x + 16, y + 1, x + 31, y + 30, x + 1, y + 30);
        fl_color(FL_BLACK);
        fl_loop(x + 16, y + 1, x + 31, y + 30, x + 1, y + 30);
        fl_rectf(x + 14, y + 10, 4, 12);
        fl_rectf(x + 14, y + 24, 4, 4);
        return;
    }
    fl_color(icon == MessageIcon::Error ? errorRed : informationBlue);
    fl_pie(x, y, messageIconSize, messageIconSize, 0, 360);
    fl_color(FL_WHITE);
    if (icon == MessageIcon::Error) {
        fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
        fl_line(x + 10, y + 10, x + 21, y + 21);
        fl_line(x + 21, y + 10, x + 10, y + 21);
        fl_line_style(0);
    } else {
        fl_pie(x + 13, y + 6, 6, 6, 0, 360);
        fl_rectf(x + 14, y + 14, 4, 12);
    }
}

// A message box as the platform draws one: its icon at the top left, the
// text beside it broken into lines, and its buttons under them. Return
// presses the button that has the focus; Escape closes a box with an OK
// button only (a Yes/No question must be answered).
class MessageWindow : public Fl_Double_Window {
public:
    MessageWindow(int w, int h, MessageIcon kind) : Fl_Double_Window(w, h), icon(kind) {}

    void draw() override {
        fl_rectf(0, 0, w(), h(), defaultFace);
        drawMessageIcon(icon, margin, margin);
        fl_color(FL_BLACK);
        fl_font(stockFont().face, stockFont().size);
        int lineTop = textTop;
        for (const TextLine& line : lines) {
            fl_draw(text.data() + line.start, static_cast<int>(line.length), textLeft,
                    lineTop + fl_height() - fl_descent());
            lineTop += fl_height();
        }
        draw_children();
    }

    int handle(int event) override {
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            int key = Fl::event_key();
            if (key == FL_Enter || key == FL_KP_Enter) {
                Fl_Widget* focused = Fl::focus();
                for (int index = 0; index < children(); ++index) {
                    if (child(index) == focused)
                        pressed = index;
                }
                hide();
                return 1;
            }
            if (key == FL_Escape) {
                if (children() == 1)
                    hide();
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }

    static constexpr int margin = 12;
    MessageIcon icon;
    int pressed = 0; // the button that closed the box, from the left
    std::string text;
    std::vector<TextLine> lines;
    int textLeft = 0;
    int textTop = 0;
};

void closeMessage(Fl_Widget* widget, void* button) {
    Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
    if (!widget->as_window())
        static_cast<MessageWindow*>(window)->pressed =
            static_cast<int>(reinterpret_cast<intptr_t>(button));
    window->hide();
}

// Shows a box with the given buttons (their labels in UTF-8) until one is
// pressed, and returns its index; the first one has the focus. Closing the
// box from its frame counts as the last button (OK, or No).
int runMessageWindow(const char* text, const char* caption, MessageIcon icon,
                     const std::vector<const char*>& buttons) {
    prepareFonts();
    std::string body = codepage::toUtf8(text);
    fl_font(stockFont().face, stockFont().size);
    constexpr int margin = MessageWindow::margin;
    constexpr int buttonWidth = 75, buttonHeight = 23, buttonGap = 8, widestText = 420;
    std::vector<TextLine> lines = breakLines(body, widestText, true);
    int linesWidth = 0;
    for (const TextLine& line : lines)
        linesWidth = std::max(linesWidth, line.width);
    int linesHeight = fl_height() * static_cast<int>(lines.size());
    bool hasIcon = hasMessageIcon(icon);
    int textLeft = hasIcon ? margin + messageIconSize + margin : margin;
    int textTop = margin;
    // A short text is centred on the icon's height.
    if (hasIcon && linesHeight < messageIconSize)
        textTop += (messageIconSize - linesHeight) / 2;
    int contentBottom = std::max(textTop + linesHeight, hasIcon ? margin + messageIconSize : 0);
    const int count = static_cast<int>(buttons.size());
    const int row = count * buttonWidth + (count - 1) * buttonGap;
    int width = std::max(textLeft + linesWidth + margin, row + 2 * margin);
    int buttonTop = contentBottom + margin;
    int height = buttonTop + buttonHeight + margin;

    Fl_Group::current(nullptr);
    auto* window = new MessageWindow(width, height, icon);
    window->text = body;
    window->lines = lines;
    window->textLeft = textLeft;
    window->textTop = textTop;
    window->pressed = count - 1;
    Fl_Button* first = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* button = new Fl_Button((width - row) / 2 + i * (buttonWidth + buttonGap), buttonTop,
                                     buttonWidth, buttonHeight, buttons[i]);
        button->labelfont(stockFont().face);
        button->labelsize(stockFont().size);
        button->callback(closeMessage, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        if (first == nullptr)
            first = button;
    }
    window->end();
    window->callback(closeMessage);
    window->copy_label(codepage::toUtf8(caption).c_str());
    window->xclass("Zorbe");
    // Without an owner the box sits in the middle of the screen.
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh);
    window->position(sx + (sw - width) / 2, sy + (sh - height) / 2);
    window->set_modal();
    window->show();
    first->take_focus();
    while (window->shown())
        Fl::wait();
    int pressed = window->pressed;
    delete window;
    return pressed;
}

} // namespace

namespace ui {

WindowHandle createMainWindow(const char* className, const char* caption, int width, int height) {
    prepareFonts();
    Window* w = heapWindows::newMainWindow(className);
    if (w == nullptr)
        return nullptr;
    Fl_Group::current(nullptr);
    auto* frame = new Frame(width - frameLeft - frameRight, height - frameTop - frameBottom, "");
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
    Window* w = heapWindows::newWindow(WindowKind::Pane, parent, procedure);
    w->styleBits = style::child | style::border | extraStyle;
    Fl_Group::current(nullptr);
    auto* pane = new Pane(0, 0, 129, 163); // 86 × 100 dialog units
    pane->end();
    pane->user_data(w);
    pane->box(FL_NO_BOX);
    pane->resizable(nullptr);
    w->part->widget = pane;
    for (int i = 0; i < 2; ++i) {
        if (w->styleBits & (i == 1 ? style::vScroll : style::hScroll)) {
            auto* bar = new ScrollBarControl(0, 0, scrollBarSize, scrollBarSize);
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
    heapWindows::destroy(window);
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
    Window* w = heapWindows::newWindow(WindowKind::Control, parent, builtIn);
    w->kind = kind;
    w->id = id;
    w->styleBits = styleBits;
    Fl_Group::current(nullptr);
    int inset = clientInset(parent);
    int left = x + inset, top = y + inset;
    Fl_Widget* widget = nullptr;
    switch (kind) {
    case ControlKind::Static: widget = new Label(left, top, width, height); break;
    case ControlKind::Edit: {
        auto* edit = new Edit(left, top, width, height);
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
            button = new PushButton(left, top, width, height);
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
        heapWindows::sendSize(window, sizeRestored);
    }
    if (window->windowKind == WindowKind::Control && window->parent != nullptr)
        window->parent->part->widget->redraw();
}

bool isVisible(WindowHandle window) {
    return isLive(window) && window->part->widget->visible_r();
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
        heapWindows::sendSize(window, sizeRestored);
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

FontHandle createFont(const LogicalFont& record) {
    prepareFonts();
    auto* f = new Font;
    f->record = record;
    int style = (record.weight >= 600 ? 1 : 0) + (record.italic ? 2 : 0);
    f->face = desk().sans[style];
    // A negative height is the character height; a positive one the cell
    // height, of which the characters take about four fifths.
    int height = record.height;
    if (height < 0)
        f->size = -height;
    else if (height > 0)
        f->size = std::max(1, height * 4 / 5);
    else
        f->size = 12;
    f->underline = record.underline;
    return f;
}

FontHandle stockGuiFont() {
    return &stockFont();
}

void setFont(WindowHandle window, FontHandle font, bool redraw) {
    if (!isLive(window))
        return;
    window->font = font;
    if (window->part->widget != nullptr) {
        applyFont(window);
        if (redraw)
            window->part->widget->redraw();
    }
}

void deleteFont(FontHandle font) {
    if (font != nullptr && font != &stockFont())
        delete font;
}

void setHandCursor(WindowHandle) {
    // Labels that notify show the hand on their own (see Label::handle).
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

Result defaultProcedure(WindowHandle window, const Event& event) {
    return isLive(window) ? builtIn(window, event) : 0;
}

int runMessageLoop(WindowHandle pane) {
    desk().dialog = pane;
    Fl::event_dispatch(dispatchEvent);
    while (!heapWindows::quitReceived()) {
        heapWindows::dispatchPosted();
        if (heapWindows::quitReceived())
            break;
        if (Fl::first_window() == nullptr && heapWindows::pendingEvents() == 0)
            break;
        Fl::wait();
    }
    Fl::event_dispatch(nullptr);
    desk().dialog = nullptr;
    return heapWindows::exitCode();
}

void messageBox(const char* text, const char* caption, MessageIcon icon) {
    runMessageWindow(text, caption, icon, {"OK"});
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    return runMessageWindow(text, caption, icon, {"Oui", "Non"}) == 0;
}

void openWithShell(const char* text) {
    char message[256];
    fl_open_uri(codepage::toUtf8(text).c_str(), message, sizeof message);
}

} // namespace ui

std::shared_ptr<ui::WindowPart> heapWindows::newPart() {
    return std::make_shared<ui::WindowPart>();
}

void heapWindows::scrollBarChanged(ui::Window* window, ui::ScrollBar bar) {
    syncScrollBar(window, static_cast<int>(bar));
}

// The loop may be waiting for FLTK's events.
void heapWindows::eventPosted() {
    Fl::awake();
}

namespace fltk {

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

namespace fltkMeasure {

namespace {

void selectFont(ui::FontHandle font) {
    fl_open_display();
    ui::Font* f = font != nullptr ? font : &stockFont();
    fl_font(f->face, f->size);
}

} // namespace

int textWidth(ui::FontHandle font, const char* text, size_t length) {
    selectFont(font);
    return static_cast<int>(fl_width(text, static_cast<int>(length)) + 0.5);
}

int lineHeight(ui::FontHandle font) {
    selectFont(font);
    return fl_height();
}

} // namespace fltkMeasure
