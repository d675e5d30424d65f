#include "answers/judge.h"

#include "answers/feedback.h"
#include "answers/text_match.h"
#include "media/picture.h"
#include "shell/header_pane.h"
#include "shell/layout.h"
#include "shell/question_pane.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every text comparison here is a byte comparison: the feedback texts are
// fixed, and answers must match as typed (see gradeAnswer).
bool sameText(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

bool labelReadsBravo(ui::WindowHandle pane, int labelId) {
    char text[255];
    ui::getText(ui::findControl(pane, labelId), text, sizeof text);
    return sameText(text, feedback::bravo);
}

// Whether typed (trimmed and folded) is accepted text as stored, folded.
bool typedAs(const char* typed, const char* accepted) {
    char folded[textCapacity];
    copyText(accepted, folded, textCapacity);
    upperCaseAnsi(folded);
    return sameText(typed, folded);
}

// All answers of question q (from 0) typed as one of their accepted texts,
// after trimming and case folding; accepted texts are folded but not
// trimmed.
bool questionSolved(const QuizState& quiz, ui::WindowHandle pane, const QuestionEntry& entry,
                    int q) {
    const int answers = answerCount(quiz);
    int right = 0;
    for (int k = 1; k <= answers; ++k) {
        const int edit = answerEditOf(answers, q + 1, k);
        char typed[textCapacity];
        ui::getText(ui::findControl(pane, edit), typed, sizeof typed);
        trimSpaces(typed);
        upperCaseAnsi(typed);
        bool accepted = typedAs(typed, k == 1 ? entry.answer1 : entry.answer2);
        for (const std::string& alternative : alternativesOf(quiz, fieldOfAnswerEdit(edit)))
            accepted = accepted || typedAs(typed, alternative.c_str());
        if (accepted)
            ++right;
    }
    return right == answers;
}

// The answer picture takes the place of the question's picture; without
// one the question picture stays.
void showAnswerPicture(ui::WindowHandle pane, int question) {
    ui::BitmapHandle picture =
        loadPicture(answerPictureId(question), mediaResourceType, pictureBoxSize, pictureBoxSize);
    if (picture == nullptr)
        return;
    ui::WindowHandle window = ui::findControl(pane, mediaWindowId(question));
    if (window == nullptr) {
        ui::deleteBitmap(picture);
        return;
    }
    ui::deleteBitmap(ui::setStaticBitmap(window, picture));
}

void reveal(const QuizState& quiz, ui::WindowHandle pane, int question) {
    ui::WindowHandle comment = ui::findControl(pane, commentLabelId(question));
    switch (quiz.revealMode) {
    case RevealMode::Picture: showAnswerPicture(pane, question); break;
    case RevealMode::Comment: ui::showWindow(comment, true); break;
    case RevealMode::CommentAndPicture:
        ui::showWindow(comment, true);
        showAnswerPicture(pane, question);
        break;
    default: break;
    }
}

// Every comment appears once every label reads "BRAVO".
void revealAllComments(QuizState& quiz, ui::WindowHandle pane) {
    if (quiz.commentsRevealed != 0)
        return;
    const int labels = answerFieldCount(quiz);
    for (int i = 1; i <= labels; ++i) {
        if (!labelReadsBravo(pane, resultLabelId(answerEditOfField(i))))
            return;
    }
    quiz.commentsRevealed = 1;
    for (int question = 1; question <= quiz.questionCount; ++question)
        ui::showWindow(ui::findControl(pane, commentLabelId(question)), true);
}

} // namespace

const char* gradeForEdit(const QuizState& quiz, int editId, const char* typed) {
    // Counted by the quiz's answers, also in the list, which has one field
    // a question: a list of two answers reads its fields in pairs.
    const AnswerField field = answerFieldOf(answerCount(quiz), editId);
    const QuestionEntry* entry = questionAt(quiz, field.question - 1);
    const char* expected = "";
    if (entry != nullptr)
        expected = field.answer == 2 ? entry->answer2 : entry->answer1;
    std::vector<const char*> alternatives;
    for (const std::string& alternative : alternativesOf(quiz, fieldOfAnswerEdit(editId)))
        alternatives.push_back(alternative.c_str());
    return gradeAgainstAll(expected, alternatives.data(), alternatives.size(), typed);
}

void judgeAnswer(QuizState& quiz, ui::WindowHandle pane, int editId) {
    ui::WindowHandle label = ui::findControl(pane, resultLabelId(editId));
    char previous[textCapacity];
    ui::getText(label, previous, sizeof previous);

    char typed[textCapacity];
    ui::getText(ui::findControl(pane, editId), typed, sizeof typed);
    const char* grade = gradeForEdit(quiz, editId, typed);
    const int q = answerFieldOf(answerCount(quiz), editId).question - 1;
    QuestionEntry* entry = questionAt(quiz, q);
    if (sameText(grade, previous))
        return;
    ui::setText(label, grade);

    if (!sameText(grade, feedback::bravo)) {
        if (quiz.revealMode != RevealMode::WordCount)
            ui::showWindow(ui::findControl(pane, commentLabelId(q + 1)), false);
        quiz.commentsRevealed = 0;
    } else if (entry != nullptr && questionSolved(quiz, pane, *entry, q)) {
        entry->solved = 1;
        reveal(quiz, pane, q + 1);
    }
    if (quiz.revealMode == RevealMode::AllComments)
        revealAllComments(quiz, pane);
    updateScore(quiz, pane);
}

void updateScore(QuizState& quiz, ui::WindowHandle pane) {
    const int answers = answerCount(quiz);
    int score = 0;
    for (int question = 1; question <= quiz.questionCount; ++question) {
        int right = 0;
        for (int k = 1; k <= answers; ++k) {
            if (labelReadsBravo(pane, resultLabelId(answerEditOf(answers, question, k))))
                ++right;
        }
        if (right == answers)
            ++score;
    }
    char text[32];
    std::snprintf(text, sizeof text, " %d / %d", score, quiz.questionCount);
    ui::setText(ui::findControl(quiz.headerPane, headerScoreId), text);
    const char* code = score >= 1 && score <= maxQuestions ? quiz.codes[score - 1] : "      ";
    ui::setText(ui::findControl(quiz.headerPane, headerCodeId), code);
    applyHideSolved(quiz);
}
