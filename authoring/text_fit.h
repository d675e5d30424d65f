// Texts of a quiz wider than the labels that show them: measured with the
// Linux player's fonts (authoring/font_widths.h) and broken into lines as
// its labels break them, in the labels' sizes when the player opens.
#pragma once

#include "authoring/package_writer.h"

#include <vector>

// The header pane's width inside its border when the Linux player opens,
// which its title and explanation stretch with.
int openingHeaderWidth();

// One warning per text that does not show whole, saying what shows. The
// fields refused already (a text too long to be stored) are not measured:
// nothing of them shows.
void checkTextsFit(const QuizSource& source, const std::vector<SourceFinding>& refused,
                   std::vector<SourceFinding>& warnings);
