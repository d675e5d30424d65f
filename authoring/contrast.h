// How readable the question pane's own labels are on a quiz's background:
// contrast as the WCAG defines it, from 1:1 (the same colour) to 21:1
// (black on white).
#pragma once

#include "platform/ui.h"

// Text at 3:1 or more stays readable at the labels' size.
constexpr double readableContrast = 3.0;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(ui::Colour colour);

// The ratio of the lighter colour's luminance to the darker's, each with
// 0.05 added for the glare of the screen.
double contrastRatio(ui::Colour a, ui::Colour b);

// The contrast of the pane's labels, in the colour the player picks for
// them, on this background.
double labelContrast(ui::Colour background);

// The background nearest to this one, the same hue lightened towards white
// or darkened towards black, on which the labels reach readableContrast;
// the background itself when they already do.
ui::Colour readableBackground(ui::Colour background);
