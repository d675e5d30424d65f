// What the files of the web backend share. Every window of the shared tree
// is mirrored by one element of the page: the main window is the page
// itself (its client area the browser's viewport, its caption the
// document's title), panes are bordered boxes, and controls are real
// elements (an <input> for an edit, a <button> or a checkbox for a button,
// a <div> with text for a static), each placed absolutely in its parent's
// client area. The tree holds the truth; the page shows it and reports the
// user's acts back (web_events.cpp). Texts cross into the page as UTF-8.
#pragma once

#include "platform/tree/places/tree_places.h"
#include "platform/tree/window_tree.h"
#include "platform/ui.h"

#include <string>

namespace ui {

struct WindowPart {
    treePlaces::Place place;
};

} // namespace ui

namespace web {

using windowTree::isLive;

// The element's colours, fonts and place, from the tree and the colours
// its parent asks for now.
void refreshColours(ui::Window* w);
void refreshFont(ui::Window* w);
void refreshPlace(ui::Window* w);

// Whether a click on w's element is the window's: a button's or box's, or
// a label's that reports its clicks (the header's link).
bool reportsClicks(const ui::Window* w);

// The size of the browser's viewport, the main window's size.
void viewportSize(int& width, int& height);

// Tells the main window, when it has been shown, the viewport's size.
void viewportResized();

} // namespace web
