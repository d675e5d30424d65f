// What the files of the FLTK windowing part share: the records a window
// and a font are made of beside the window tree's, the widgets the seam's
// windows are made of, and the helpers they all call. Top-level windows and
// panes are FLTK windows (panes are subwindows, so their children are
// placed in the pane's own coordinates, as on the player's home platform);
// controls are FLTK widgets that hand their events to the shell's
// procedures. Texts cross into FLTK as UTF-8.
#pragma once

#include "platform/text_lines.h"
#include "platform/tree/window_tree.h"
#include "platform/ui.h"

#include <FL/Enumerations.H>

#include <string>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Input;
class Fl_Scrollbar;
class Fl_Widget;
class Fl_Window;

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

namespace fltk {

// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

using textLines::TextLine;
using windowTree::frameBottom;
using windowTree::frameLeft;
using windowTree::frameRight;
using windowTree::frameTop;
using windowTree::isLive;
using windowTree::scrollBarSize;

// The seam's window a widget stands for.
Window* windowOf(Fl_Widget* widget);

inline Fl_Color toFl(ui::Colour c) {
    return fl_rgb_color(ui::redOf(c), ui::greenOf(c), ui::blueOf(c));
}

// What a control shows when its parent leaves it the platform's colours.
inline const Fl_Color defaultFace = toFl(ui::faceColour);

// The colours the parent of control w asks for, when it asks for any.
bool textColourOf(Window* w, ui::ColourReply& reply);

// Where a control's children and the control itself sit: relative to the
// enclosing FLTK window, whose client area starts inside its border.
int clientInset(const Window* w);

// --- Fonts and text (fltk_fonts.cpp)

// Metric-compatible faces for the fonts the quizzes name: Arial and the
// dialog fonts all become Liberation Sans, in its four styles.
void prepareFonts();
// The dialog font, for windows given no font of their own.
Font& stockFont();
// Gives w's widget the window's font.
void applyFont(Window* w);
// Lines as the current font measures them.
std::vector<TextLine> breakLines(const std::string& text, int width, bool wrap);

// --- Widgets, each handing its events to the shell's procedures

// Controls (fltk_controls.cpp, fltk_edit.cpp).
Fl_Box* newLabel(int x, int y, int w, int h);
Fl_Input* newEdit(int x, int y, int w, int h);
Fl_Button* newPushButton(int x, int y, int w, int h);
// The callback of a button: its parent hears of the click.
void buttonClicked(Fl_Widget* widget, void*);

// Main windows, panes and their scroll bars (fltk_panes.cpp).
Fl_Double_Window* newFrame(int w, int h, const char* caption);
// The callback of a main window: its procedure hears of the closing.
void frameClosed(Fl_Widget* widget, void*);
Fl_Window* newPane(int x, int y, int w, int h);
Fl_Scrollbar* newScrollBar(int x, int y, int w, int h);
// The callback of a scroll bar of a pane, barIndex the ScrollBar it is.
void scrolled(Fl_Widget* widget, void* barIndex);
// Places the pane's bars along its right and bottom edges.
void placeScrollBars(Window* pane);

// Keeps the video windows of a pane's clip windows over their boxes
// (fltk_video.cpp).
void placeVideos(Window* pane);

// The procedure controls are made with: what the platform does with an
// event a window's procedure passes on (fltk_events.cpp).
ui::Result builtIn(ui::WindowHandle w, const ui::Event& event);

} // namespace fltk
