// The controls but the edit: labels (text or picture) and buttons, drawn as
// the platform draws them, their clicks told to their parent.
#include "platform/fltk/fltk_ui_internal.h"
#include "platform/pixels.h"
#include "platform/tree/tree_bitmaps.h"
#include "resources/identifiers.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <memory>
#include <vector>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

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
    if (!treeBitmaps::isLive(bitmap))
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

} // namespace

namespace fltk {

Fl_Box* newLabel(int x, int y, int w, int h) {
    return new Label(x, y, w, h);
}

Fl_Button* newPushButton(int x, int y, int w, int h) {
    return new PushButton(x, y, w, h);
}

void buttonClicked(Fl_Widget* widget, void*) {
    Window* w = windowOf(widget);
    Event command{EventKind::Command, notifyClicked, w->id};
    command.control = w;
    sendEvent(w->parent, command);
}

} // namespace fltk
