// The places of the backends whose windows are nothing but records of the
// shared tree (the in-memory one and the web's): each window's place,
// visibility, check mark and selection, kept here and read back by the
// seam's functions defined once for them (tree_places.cpp), with the fonts
// they make. A backend that shows its windows (the web's) hears of every
// change through placeChanged and mirrors it at once.
#pragma once

#include "platform/tree/window_tree.h"
#include "platform/ui.h"

namespace ui {

struct Font {
    LogicalFont record;
    bool stock = false;
};

} // namespace ui

namespace treePlaces {

struct Place {
    int x = 0; // relative to the parent's client area
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool checked = false;
    int selectionFrom = 0;
    int selectionTo = 0;
};

enum class Change { Text, Place, Visibility, Selection, Check };

// The client area inside the frame, border and scroll bars, relative to
// the window's outer top-left corner.
ui::Rect clientArea(const ui::Window* w);

// A new control of parent, its record and place filled from the seam's
// arguments; the backend then makes what shows it.
ui::Window* newControl(ui::Window* parent, ui::Procedure procedure, ui::ControlKind kind, int id,
                       const char* text, uint32_t styleBits, int x, int y, int width, int height);

// Ticks or clears a check box, as the user's click does before the box
// tells its parent.
void setChecked(ui::Window* checkBox, bool checked);

// The child of pane that Tab (Shift+Tab: backward) takes the focus to from
// the focused window, as the dialog keyboard does; null when none takes it.
ui::Window* nextTabStop(ui::Window* pane, bool backward);

// The stock font, and the fonts made and not yet deleted.
ui::Font& stockFont();
bool isFont(ui::FontHandle font);
int liveFonts();
// Deletes every font still alive, as at the end of a process.
void releaseFonts();

// Defined by each backend that keeps its places here. The place kept with
// window:
Place& placeOf(const ui::Window* window);
// The frame around a top-level window's client area (the seam's sizes are
// outer sizes): left, top, right and bottom thickness.
ui::Rect frameOf(const ui::Window* topLevel);
// After what of window has changed:
void placeChanged(ui::Window* window, Change what);

} // namespace treePlaces
