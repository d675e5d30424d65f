// Judging one answer edit of the question pane: its feedback into its
// result label and, when the label changes, the reveal actions and the
// score in the header.
#pragma once

#include "answers/answer_field.h"
#include "content/quiz_state.h"
#include "platform/ui.h"

// The feedback answer edit editId would give typed, its accepted texts
// included; nothing is shown.
const char* gradeForEdit(const QuizState& quiz, int editId, const char* typed);

// Grades the text of answer edit editId of pane, a field of host's quiz,
// against the texts it accepts. An unchanged feedback changes nothing else.
void judgeAnswer(const FieldHost& host, ui::WindowHandle pane, int editId);

// Recounts the questions whose result labels all read "BRAVO", writes the
// score and its reward code into the header, then lets the shell run the
// hide-solved pass (host.scoreChanged).
void updateScore(const FieldHost& host, ui::WindowHandle pane);
