// Wheel turns as a browser reports them: a mouse's notch, however it is
// counted, scrolls one fixed step; a touchpad's fine deltas move the pane
// by their own distance.
#include "platform/tree/tree_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Wheel, EachDeltaBecomesNotchesOrADistance) {
    using namespace treeWheel;
    struct Case {
        int mode;
        double delta;
        int notches;
        int pixels;
    } cases[] = {
        {deltaPixels, 100, 1, 0},     // a notch counted in pixels
        {deltaPixels, -100, -1, 0},   // and back toward the top
        {deltaPixels, 120, 1, 0},     // a notch of the other size
        {deltaPixels, -240, -2, 0},   // two notches in one event
        {deltaPixels, 300, 3, 0},     //
        {deltaLines, 3, 1, 0},        // a notch counted in lines
        {deltaLines, -1, -1, 0},      //
        {deltaLines, 9, 1, 0},        // however many lines a notch takes
        {deltaPages, -1, -1, 0},      // a notch counted in pages
        {deltaPixels, 4, 0, 4},       // a touchpad's fine steps
        {deltaPixels, -37.6, 0, -38}, //
        {deltaPixels, 150, 0, 150},   // a fast swipe, not a notch's size
        {deltaPixels, 0, 0, 0},       // a sideways turn: nothing up or down
        {deltaLines, 0, 0, 0},        //
        {deltaPixels, NAN, 0, 0},     // nothing sane: nothing
    };
    for (const Case& c : cases) {
        WheelMove move = wheelMove(c.mode, c.delta);
        EXPECT_EQ(move.notches, c.notches) << "mode " << c.mode << ", delta " << c.delta;
        EXPECT_EQ(move.pixels, c.pixels) << "mode " << c.mode << ", delta " << c.delta;
    }
}

} // namespace
