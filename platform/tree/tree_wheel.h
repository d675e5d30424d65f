// Wheel turns as a browser reports them (a delta and the unit it counts
// in) made into what the player's panes take: whole notches of a mouse
// wheel, each of which scrolls a fixed step, or a smooth distance in pixels
// from a touchpad, which moves the pane by that much.
#pragma once

#include <cmath>

namespace treeWheel {

// The units of a wheel delta: pixels, lines or pages.
enum DeltaMode { deltaPixels = 0, deltaLines = 1, deltaPages = 2 };

// The pixel deltas a mouse wheel's notch gives in the browsers: 100 in
// most, 120 in some. A touchpad's deltas are finer and seldom fall on these.
constexpr int notchPixels[] = {100, 120};

struct WheelMove {
    int notches = 0; // toward the end of the content when positive
    int pixels = 0;  // likewise, a distance to move by instead
};

// One event's move: a line or page delta is one notch whatever its size
// (browsers give 3 lines for a notch, or 1 page); a pixel delta that is a
// whole number of notches is that many; any other pixel delta a distance.
inline WheelMove wheelMove(int deltaMode, double delta) {
    WheelMove move;
    if (delta == 0 || !std::isfinite(delta))
        return move;
    const int sign = delta > 0 ? 1 : -1;
    if (deltaMode == deltaLines || deltaMode == deltaPages) {
        move.notches = sign;
        return move;
    }
    const double size = std::fabs(delta);
    for (int notch : notchPixels) {
        if (size >= notch && std::fmod(size, notch) == 0) {
            move.notches = sign * static_cast<int>(size / notch);
            return move;
        }
    }
    move.pixels = static_cast<int>(std::lround(delta));
    return move;
}

} // namespace treeWheel
