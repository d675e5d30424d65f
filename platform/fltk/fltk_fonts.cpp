// Fonts and text as the Linux player draws and measures them: the seam's
// logical fonts become the faces of Liberation Sans at a pixel size.
#include "platform/fltk/fltk_measure.h"
#include "platform/fltk/fltk_ui_internal.h"
#include "platform/tree/tree_fonts.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <cstring>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

// FLTK font numbers for the four Liberation Sans styles, indexed regular, bold, italic, bold
// italic; they stay FLTK's Helvetica faces until prepareFonts binds them.
struct Faces {
    bool ready = false;
    Fl_Font sans[4] = {FL_HELVETICA, FL_HELVETICA_BOLD, FL_HELVETICA_ITALIC,
                       FL_HELVETICA_BOLD_ITALIC};
};

Faces& faces() {
    static Faces state;
    return state;
}

} // namespace

namespace fltk {

// Binding the faces only once: ready is set first, and each later call returns at once.
void prepareFonts() {
    if (faces().ready)
        return;
    faces().ready = true;
    // The first character of each name picks the style in FLTK's naming: plain, bold, italic, bold
    // italic.
    const char* names[4] = {" Liberation Sans", "BLiberation Sans", "ILiberation Sans",
                            "PLiberation Sans"};
    for (int i = 0; i < 4; ++i) {
        faces().sans[i] = static_cast<Fl_Font>(FL_FREE_FONT + i);
        Fl::set_font(faces().sans[i], names[i]);
    }
}

// The record is built once, but the face is set again on each call, so it always holds the
// Liberation Sans face once prepareFonts has run.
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
    font.face = faces().sans[0];
    return font;
}

void applyFont(Window* w) {
    // A window without a font of its own gets the stock font; an input also takes it for its text,
    // not only its label.
    Font* f = w->font ? w->font : &stockFont();
    w->part->widget->labelfont(f->face);
    w->part->widget->labelsize(f->size);
    if (auto* input = dynamic_cast<Fl_Input*>(w->part->widget)) {
        input->textfont(f->face);
        input->textsize(f->size);
    }
}

// Lines as the current font measures them.
std::vector<TextLine> breakLines(const std::string& text, int width, bool wrap) {
    return textLines::breakLines(text, width, wrap, [](const char* run, size_t length) {
        // Widths are rounded to the nearest pixel: 10.6 becomes 11, 10.4 becomes 10.
        return static_cast<int>(fl_width(run, static_cast<int>(length)) + 0.5);
    });
}

} // namespace fltk

namespace ui {

FontHandle createFont(const LogicalFont& record) {
    prepareFonts();
    auto* f = new Font;
    f->record = record;
    // Bold adds 1 and italic adds 2, so a bold italic record takes sans[3].
    int style = (treeFonts::isBold(record) ? 1 : 0) + (record.italic ? 2 : 0);
    f->face = faces().sans[style];
    f->size = treeFonts::pixelSize(record);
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
    // The stock font is a static, so it is never deleted; null is ignored.
    if (font != nullptr && font != &stockFont())
        delete font;
}

} // namespace ui

namespace fltkMeasure {

namespace {

// Opening the display lets text be measured before any window exists; a null font measures with
// the stock font.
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
