// Brushes held in the process's memory, for the backends that have no
// brushes of the platform's own (the in-memory one and FLTK): a brush is
// its colour, read back when a window is painted with it.
#pragma once

#include "platform/ui.h"

namespace ui {

struct Brush {
    Colour colour = 0;
};

} // namespace ui

namespace treeBrushes {

// Brushes made and not yet deleted.
int liveCount();
// Deletes every brush still alive (the end of a test).
void releaseAll();

} // namespace treeBrushes
