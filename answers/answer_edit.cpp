#include "answers/answer_edit.h"

#include "answers/answer_field.h"
#include "answers/feedback.h"
#include "answers/judge.h"
#include "content/progress.h"
#include "shell/layout.h"
#include "shell/player.h"

namespace {

ui::Procedure previousEditProc = nullptr;

QuizState& quizOf(ui::WindowHandle edit) {
    return *playerOf(edit)->state;
}

void judge(ui::WindowHandle edit) {
    judgeAnswer(quizOf(edit), ui::parentOf(edit), ui::controlId(edit));
}

// Up and Page Up page the question pane up, Down and Page Down down: a
// single-line edit has nothing of its own to do with them.
void page(ui::WindowHandle edit, int code) {
    ui::sendEvent(ui::parentOf(edit), ui::Event{ui::EventKind::VScroll, code});
}

// Keys act on release, or on press while Alt is held.
ui::Result onKey(ui::WindowHandle edit, const ui::Event& event) {
    switch (event.code) {
    case ui::keyReturn: judge(edit); return 1;
    // Tab has just brought the focus here: the player sees where they type.
    case ui::keyTab: bringAnswerIntoView(quizOf(edit), edit); break;
    case ui::keyF1: spreadAnswer(edit); break;
    case ui::keyF2: saveProgressTellingFailure(quizOf(edit)); break;
    case ui::keyUp:
    case ui::keyPrior: page(edit, ui::scrollPageUp); break;
    case ui::keyDown:
    case ui::keyNext: page(edit, ui::scrollPageDown); break;
    default: break;
    }
    return ui::callProcedure(previousEditProc, edit, event);
}

} // namespace

void installAnswerEditProc(ui::WindowHandle edit) {
    previousEditProc = ui::subclassControl(edit, answerEditProc);
}

ui::Result answerEditProc(ui::WindowHandle edit, const ui::Event& event) {
    switch (event.kind) {
    case ui::EventKind::SetFocus: ui::setEditSelection(edit, 0, textCapacity); break;
    case ui::EventKind::KillFocus: judge(edit); break;
    case ui::EventKind::Char:
        // Enter and Tab would only make a single-line edit beep.
        if (event.code == 13 || event.code == 9 || event.code == 0)
            return 0;
        break;
    case ui::EventKind::KeyUp:
    case ui::EventKind::SysKeyDown: return onKey(edit, event);
    default: break;
    }
    return ui::callProcedure(previousEditProc, edit, event);
}

// A text goes only where it is right: an answer typed in another field is
// the pupil's own work, and F1 (Help everywhere else) must never undo it.
void spreadAnswer(ui::WindowHandle edit) {
    QuizState& quiz = quizOf(edit);
    ui::WindowHandle pane = ui::parentOf(edit);
    const int ownId = ui::controlId(edit);
    char text[textCapacity];
    ui::getText(edit, text, sizeof text);
    judgeAnswer(quiz, pane, ownId);
    const int edits = answerFieldCount(quiz);
    for (int i = 1; i <= edits; ++i) {
        const int editId = answerEditOfField(i);
        if (editId == ownId || fieldIsRight(pane, editId) ||
            gradeForEdit(quiz, editId, text) != feedback::bravo)
            continue;
        ui::setText(ui::findControl(pane, editId), text);
        judgeAnswer(quiz, pane, editId);
    }
    ui::setFocus(edit);
}
