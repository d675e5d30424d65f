// The question pane: one block of controls per question (list or grid of
// three to a row), answer edits restored from the progress file and judged
// at once, result labels coloured by their feedback, scrolling.
#pragma once

#include "content/quiz_state.h"
#include "platform/ui.h"
#include "resources/identifiers.h"

// The labels of the author's texts: a list question's text (in the
// answers' font), a grid's column labels; a comment takes the width of a
// picture and the comment band's height (shell/layout.h).
constexpr int listQuestionWidth = 550;
constexpr int listQuestionHeight = 20;
constexpr int columnLabelWidth = 95;
constexpr int columnLabelHeight = 20;
ui::LogicalFont answerFontRecord();

// The text colour of the pane's own labels (numbers, column labels,
// comments) on the quiz's background: black on a background whose red or
// green is above darkBackgroundLimit, white otherwise; blue plays no part.
constexpr int darkBackgroundLimit = 69;
ui::Colour paneLabelColour(int backgroundRed, int backgroundGreen);

ui::Result questionPaneProc(ui::WindowHandle pane, const ui::Event& event);
