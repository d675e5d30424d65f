// The edit control: FLTK's input, its keys told to the shell's procedure
// first as the platform's virtual keys and characters, its text kept within
// Windows-1252 and the edit's limit, centred when the style asks for it.
#include "platform/codepage.h"
#include "platform/fltk/fltk_ui_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace ui;
using namespace fltk;
// X11's headers, reached through FLTK's, have a Window and a Font of their own.
using ui::Font;
using ui::Window;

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
            windowTree::recordFocus(w);
            if (old != w && isLive(old))
                sendEvent(old, Event{EventKind::KillFocus});
            if (focusedWindow() == w)
                sendEvent(w, Event{EventKind::SetFocus});
            return r;
        }
        case FL_UNFOCUS: {
            int r = Fl_Input::handle(event);
            if (focusedWindow() == w)
                windowTree::recordFocus(nullptr);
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

} // namespace

namespace fltk {

Fl_Input* newEdit(int x, int y, int w, int h) {
    return new Edit(x, y, w, h);
}

} // namespace fltk
