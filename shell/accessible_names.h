// The names assistive technologies (screen readers) give the question
// pane's controls, in the pupil's language.
#pragma once

#include "content/quiz_state.h"
#include "platform/ui.h"

// Names every answer field, result label, picture and clip button the pane
// holds; backends without accessibility ignore them.
void nameQuestionControls(const QuizState& quiz, ui::WindowHandle pane);
