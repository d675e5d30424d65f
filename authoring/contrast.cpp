#include "authoring/contrast.h"

#include "shell/question_pane.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A step of mixing from towards target, out of 255.
ui::Colour mixed(ui::Colour from, ui::Colour target, int step) {
    auto channel = [&](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * step / 255.0));
    };
    return ui::rgb(channel(ui::redOf(from), ui::redOf(target)),
                   channel(ui::greenOf(from), ui::greenOf(target)),
                   channel(ui::blueOf(from), ui::blueOf(target)));
}

} // namespace

double relativeLuminance(ui::Colour colour) {
    return 0.2126 * linearChannel(ui::redOf(colour)) + 0.7152 * linearChannel(ui::greenOf(colour)) +
           0.0722 * linearChannel(ui::blueOf(colour));
}

double contrastRatio(ui::Colour a, ui::Colour b) {
    const double first = relativeLuminance(a) + 0.05;
    const double second = relativeLuminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

double labelContrast(ui::Colour background) {
    return contrastRatio(paneLabelColour(ui::redOf(background), ui::greenOf(background)),
                         background);
}

ui::Colour readableBackground(ui::Colour background) {
    // Away from the labels' colour first: the labels keep their colour, and
    // the background its look. Darkening can also turn the labels white,
    // and lightening black, which the contrast of each step takes in.
    const bool blackLabels =
        paneLabelColour(ui::redOf(background), ui::greenOf(background)) == ui::rgb(0, 0, 0);
    const ui::Colour white = ui::rgb(255, 255, 255);
    const ui::Colour black = ui::rgb(0, 0, 0);
    const ui::Colour ways[] = {blackLabels ? white : black, blackLabels ? black : white};
    // At the last step the background is white or black, and the player's
    // labels on it black or white: 21:1.
    for (int step = 0; step <= 255; ++step) {
        for (ui::Colour target : ways) {
            const ui::Colour candidate = mixed(background, target, step);
            if (labelContrast(candidate) >= readableContrast)
                return candidate;
        }
    }
    return background;
}
