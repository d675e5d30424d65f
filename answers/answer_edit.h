// The keyboard of the answer edits: judging on Enter and on leaving an
// edit, keeping the edit reached with Tab in view, F1 and F2.
#pragma once

#include "answers/answer_field.h"
#include "platform/ui.h"

// Puts answerEditProc on an answer edit, which keeps host as its user data
// (host stays where it is while the edit lives). The procedure it replaces
// goes to the one slot shared by all answer edits.
void installAnswerEditProc(ui::WindowHandle edit, FieldHost& host);

ui::Result answerEditProc(ui::WindowHandle edit, const ui::Event& event);

// F1: judges the edit, then gives its text to every answer not yet right
// that it makes right; every other answer keeps what was typed in it.
void spreadAnswer(ui::WindowHandle edit);
