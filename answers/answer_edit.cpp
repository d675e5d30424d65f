#include "answers/answer_edit.h"

#include "answers/answer_field.h"
#include "answers/feedback.h"
#include "answers/judge.h"
#include "content/progress.h"

namespace {

ui::Procedure previousEditProc = nullptr;

// Enter's carriage return, Tab's tab and the null character: a single-line
// edit would only beep at them.
bool onlyBeeps(int character) {
    return character == '\r' || character == '\t' || character == '\0';
}

const FieldHost* hostOf(ui::WindowHandle edit) {
    return static_cast<const FieldHost*>(ui::userData(edit));
}

void judge(const FieldHost& host, ui::WindowHandle edit) {
    judgeAnswer(host, ui::parentOf(edit), ui::controlId(edit));
}

// Up and Page Up page the question pane up, Down and Page Down down: a
// single-line edit has nothing of its own to do with them.
void page(ui::WindowHandle edit, int code) {
    ui::sendEvent(ui::parentOf(edit), ui::Event{ui::EventKind::VScroll, code});
}

// Keys act on release, or on press while Alt is held.
ui::Result onKey(const FieldHost& host, ui::WindowHandle edit, const ui::Event& event) {
    switch (event.code) {
    case ui::keyReturn: judge(host, edit); return 1;
    // Tab has just brought the focus here: the player sees where they type.
    case ui::keyTab:
        if (host.editReached != nullptr)
            host.editReached(*host.quiz, edit);
        break;
    case ui::keyF1: spreadAnswer(edit); break;
    case ui::keyF2: saveProgressTellingFailure(*host.quiz); break;
    case ui::keyUp:
    case ui::keyPrior: page(edit, ui::scrollPageUp); break;
    case ui::keyDown:
    case ui::keyNext: page(edit, ui::scrollPageDown); break;
    default: break;
    }
    return ui::callProcedure(previousEditProc, edit, event);
}

} // namespace

void installAnswerEditProc(ui::WindowHandle edit, FieldHost& host) {
    ui::setUserData(edit, &host);
    previousEditProc = ui::subclassControl(edit, answerEditProc);
}

ui::Result answerEditProc(ui::WindowHandle edit, const ui::Event& event) {
    const FieldHost* host = hostOf(edit);
    if (host == nullptr)
        return ui::callProcedure(previousEditProc, edit, event);
    switch (event.kind) {
    case ui::EventKind::SetFocus: ui::setEditSelection(edit, 0, textCapacity); break;
    case ui::EventKind::KillFocus: judge(*host, edit); break;
    case ui::EventKind::Char:
        if (onlyBeeps(event.code))
            return 0;
        break;
    case ui::EventKind::KeyUp:
    case ui::EventKind::SysKeyDown: return onKey(*host, edit, event);
    default: break;
    }
    return ui::callProcedure(previousEditProc, edit, event);
}

// A text goes only where it is right: an answer typed in another field is
// the pupil's own work, and F1 (Help everywhere else) must never undo it.
void spreadAnswer(ui::WindowHandle edit) {
    const FieldHost* host = hostOf(edit);
    if (host == nullptr)
        return;
    const QuizState& quiz = *host->quiz;
    ui::WindowHandle pane = ui::parentOf(edit);
    const int ownId = ui::controlId(edit);
    char text[textCapacity];
    ui::getText(edit, text, sizeof text);
    judgeAnswer(*host, pane, ownId);
    const int edits = answerFieldCount(quiz);
    for (int i = 1; i <= edits; ++i) {
        const int editId = answerEditOfField(i);
        if (editId == ownId || fieldIsRight(pane, editId) ||
            gradeForEdit(quiz, editId, text) != feedback::bravo)
            continue;
        ui::setText(ui::findControl(pane, editId), text);
        judgeAnswer(*host, pane, editId);
    }
    ui::setFocus(edit);
}
