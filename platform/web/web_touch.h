// The page's side of touch screens (web_touch.js).
#pragma once

extern "C" {

// From now on, a finger moved over a scrolling pane scrolls it
// (webSwiped).
void webListenToTouches();
}
