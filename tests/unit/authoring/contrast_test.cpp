// Contrast of the question pane's labels on a quiz's background, against
// values worked out by hand from the sRGB curve.
#include "authoring/contrast.h"

#include "authoring/package_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, MeasuresAsTheWcagDoes) {
    const struct {
        ui::Colour a, b;
        double ratio;
    } cases[] = {
        {ui::rgb(0, 0, 0), ui::rgb(255, 255, 255), 21.0},
        {ui::rgb(255, 255, 255), ui::rgb(0, 0, 0), 21.0},
        {ui::rgb(90, 95, 150), ui::rgb(90, 95, 150), 1.0},
        // Grey 119 on white: the usual example of a text at the limit of 4.5:1.
        {ui::rgb(119, 119, 119), ui::rgb(255, 255, 255), 4.48},
        // Dark channels lie on the curve's straight part.
        {ui::rgb(10, 10, 10), ui::rgb(0, 0, 0), 1.06},
        {ui::rgb(255, 0, 0), ui::rgb(0, 0, 0), 5.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.ratio;
}

// The quiz's default background takes black labels at 3.5:1: readable, and
// kept as it is.
TEST(Contrast, TheDefaultBackgroundIsReadable) {
    const QuizSource source;
    const ui::Colour background =
        ui::rgb(source.backgroundRed, source.backgroundGreen, source.backgroundBlue);
    EXPECT_NEAR(labelContrast(background), 3.5, 0.05);
    EXPECT_EQ(readableBackground(background), background);
}

} // namespace
