// An answer field: an answer edit of the question pane, the result label
// that shows its judgement, the question it belongs to and the texts it
// accepts. A result label's text is the only record of a judgement; this is
// the one place that reads it back as one, and the one place that decides
// whether a question is solved.
#pragma once

#include "content/quiz_state.h"
#include "platform/ui.h"
#include "resources/identifiers.h"

#include <vector>

// What the answer fields of a pane work with: the quiz they belong to, and
// what the shell does for them, which the shell fills in at start-up. Each
// answer edit keeps it as its user data (installAnswerEditProc).
struct FieldHost {
    QuizState* quiz = nullptr;
    // After a judgement has rewritten the score: the hide-solved pass.
    void (*scoreChanged)(QuizState& quiz) = nullptr;
    // Tab has brought the focus to edit: the pane shows it.
    void (*editReached)(const QuizState& quiz, ui::WindowHandle edit) = nullptr;
};

// The question (from 1) and answer (1 or 2) of answer edit editId. Counted
// by the quiz's answers also in the list, which makes one edit a question:
// a list of two answers (the packer refuses one) reads its edits in pairs.
AnswerField fieldOf(const QuizState& quiz, int editId);

// What answer edit editId accepts: the expected answer as stored (empty when
// the quiz has no question for it), then its alternatives. The texts belong
// to the quiz.
struct AcceptedTexts {
    const char* expected = "";
    std::vector<const char*> alternatives;
};
AcceptedTexts acceptedTexts(const QuizState& quiz, int editId);

ui::WindowHandle resultLabelOf(ui::WindowHandle pane, int editId);

// The judgement a result label shows: its feedback text, as the pointer
// gradeAnswer returns for it; null for a text that is no feedback.
const char* verdictOf(ui::WindowHandle label);
// Whether the result label of answer edit editId reads "BRAVO".
bool fieldIsRight(ui::WindowHandle pane, int editId);

// Whether every answer of question (from 1) is typed, trimmed and folded,
// as one of its accepted texts, folded. Decided on the texts, not on the
// labels: an empty expected answer typed empty is solved while its label
// reads "?".
bool questionSolved(const QuizState& quiz, ui::WindowHandle pane, int question);
