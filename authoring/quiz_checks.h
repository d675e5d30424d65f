// The checks of a quiz that can be stored but would not work in the player:
// what pack refuses, and what it warns about, beyond what cannot be stored
// at all (checkQuizSource).
#pragma once

#include "authoring/package_writer.h"
#include "authoring/quiz_toml.h"

#include <vector>

// Errors: a quiz that cannot be played as written (no question, a second
// answer that a list quiz can never take, a reveal a list quiz never shows).
// Warnings: what pupils would miss or find hard (a comment the reveal mode
// shows that is missing, an answer picture it shows that is missing, a
// question text a grid quiz never shows, an answer holding letters
// keyboards rarely type, scores that get no reward code, a background the
// pane's labels are hard to read on, a text wider than its label:
// checkTextsFit). media: the files the quiz names. Messages read like
// checkQuizSource's: field, then reason.
void checkQuizPlays(const QuizSource& source, const std::vector<QuizMediaFile>& media,
                    std::vector<SourceFinding>& errors, std::vector<SourceFinding>& warnings);
