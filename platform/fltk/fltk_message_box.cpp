// Message boxes and yes-or-no questions, drawn as the platform draws them.
#include "platform/codepage.h"
#include "platform/fltk/fltk_ui_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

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

void messageBox(const char* text, const char* caption, MessageIcon icon) {
    runMessageWindow(text, caption, icon, {"OK"});
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    return runMessageWindow(text, caption, icon, {"Oui", "Non"}) == 0;
}

} // namespace ui
