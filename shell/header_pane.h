// The header pane: score, reward code, title, explanation, author, link,
// "Sauver" and, in picture mode, "Cacher".
#pragma once

#include "platform/ui.h"
#include "resources/identifiers.h"

// Where the header's controls go in a pane of a given width: the title and
// the explanation stretch with it, the right-hand controls keep their
// distance to its right edge.
struct HeaderPlace {
    int id;
    int x, y, width, height;
    bool repaint; // only some are repainted whole when moved
};
constexpr int headerPlaceCount = 8;
void headerPlaces(int paneWidth, HeaderPlace (&places)[headerPlaceCount]);

// The link's look: underlined, three quarters of its label's height.
constexpr int linkLabelHeight = 18;
ui::LogicalFont linkFontRecord();

ui::Result headerPaneProc(ui::WindowHandle pane, const ui::Event& event);
