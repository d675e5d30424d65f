/*
 * Judges one answer edit and carries out what follows from the judgement. judgeAnswer grades the
 * edit's text, writes the feedback into its result label, and on a change hides or reveals
 * comments and pictures, then calls updateScore. updateScore rebuilds the score from the label
 * texts alone, so it must run after the label has been written. Two records outlive a call:
 * entry->solved, set once a whole question is solved, and quiz.commentsRevealed, which lets the
 * all-comments pass run once until an answer turns wrong.
 */
#include "answers/judge.h"

#include "answers/answer_field.h"
#include "answers/feedback.h"
#include "media/picture.h"

#include <cstdio>

namespace {

// The answer picture takes the place of the question's picture; without
// one the question picture stays.
void showAnswerPicture(ui::WindowHandle pane, int question) {
    // The answer picture is loaded at the square picture-box size; when none loads, the question
    // picture stays.
    ui::BitmapHandle picture =
        loadPicture(answerPictureId(question), mediaResourceType, pictureBoxSize, pictureBoxSize);
    if (picture == nullptr)
        return;
    ui::WindowHandle window = ui::findControl(pane, mediaWindowId(question));
    if (window == nullptr) {
        // No window takes the bitmap, so it is freed here, since nothing else holds it.
        ui::deleteBitmap(picture);
        return;
    }
    // The window takes the answer picture, and the bitmap that setStaticBitmap hands back is
    // deleted.
    ui::deleteBitmap(ui::setStaticBitmap(window, picture));
}

void reveal(const QuizState& quiz, ui::WindowHandle pane, int question) {
    ui::WindowHandle comment = ui::findControl(pane, commentLabelId(question));
    // Each reveal mode not named here shows nothing for a single solved question.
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
    // A set flag skips the pass. judgeAnswer clears it on every non-BRAVO grade, which lets the
    // pass run again.
    if (quiz.commentsRevealed != 0)
        return;
    const int labels = answerFieldCount(quiz);
    for (int i = 1; i <= labels; ++i) {
        // A single label that does not read BRAVO ends the pass and leaves the flag at 0.
        if (!fieldIsRight(pane, answerEditOfField(i)))
            return;
    }
    quiz.commentsRevealed = 1;
    for (int question = 1; question <= quiz.questionCount; ++question)
        ui::showWindow(ui::findControl(pane, commentLabelId(question)), true);
}

} // namespace

const char* gradeForEdit(const QuizState& quiz, int editId, const char* typed) {
    const AcceptedTexts accepted = acceptedTexts(quiz, editId);
    return gradeAgainstAll(accepted.expected, accepted.alternatives.data(),
                           accepted.alternatives.size(), typed);
}

void judgeAnswer(const FieldHost& host, ui::WindowHandle pane, int editId) {
    QuizState& quiz = *host.quiz;
    ui::WindowHandle label = resultLabelOf(pane, editId);
    // The previous verdict is read before the label is rewritten; it is null when the label holds
    // no feedback text.
    const char* previous = verdictOf(label);

    char typed[textCapacity];
    ui::getText(ui::findControl(pane, editId), typed, sizeof typed);
    const char* grade = gradeForEdit(quiz, editId, typed);
    const int question = fieldOf(quiz, editId).question;
    QuestionEntry* entry = questionAt(quiz, question - 1);
    // Grades and verdicts are both feedback constants, so this is a pointer comparison. An
    // unchanged grade returns before the label, the reveals or the score are touched.
    if (grade == previous)
        return;
    ui::setText(label, grade);

    // A wrong answer hides its question's comment in every mode except WordCount, and it clears
    // commentsRevealed.
    if (grade != feedback::bravo) {
        if (quiz.revealMode != RevealMode::WordCount)
            ui::showWindow(ui::findControl(pane, commentLabelId(question)), false);
        quiz.commentsRevealed = 0;
    } else if (entry != nullptr && questionSolved(quiz, pane, question)) {
        entry->solved = 1;
        reveal(quiz, pane, question);
    }
    if (quiz.revealMode == RevealMode::AllComments)
        revealAllComments(quiz, pane);
    // Runs last so that the recount reads the label written above.
    updateScore(host, pane);
}

void updateScore(const FieldHost& host, ui::WindowHandle pane) {
    QuizState& quiz = *host.quiz;
    const int answers = answerCount(quiz);
    int score = 0;
    for (int question = 1; question <= quiz.questionCount; ++question) {
        int right = 0;
        for (int k = 1; k <= answers; ++k) {
            if (fieldIsRight(pane, answerEditOf(answers, question, k)))
                ++right;
        }
        // A question scores only when all its labels read BRAVO. For example, with two answers and
        // one of them right, right is 1 and the question does not count.
        if (right == answers)
            ++score;
    }
    char text[32];
    // For example, 3 solved out of 10 gives " 3 / 10".
    std::snprintf(text, sizeof text, " %d / %d", score, quiz.questionCount);
    ui::setText(ui::findControl(quiz.headerPane, headerScoreId), text);
    // The reward code for score s is codes[s - 1], so a score of 1 shows codes[0]. A score of 0
    // shows six blanks.
    const char* code = score >= 1 && score <= maxQuestions ? quiz.codes[score - 1] : "      ";
    ui::setText(ui::findControl(quiz.headerPane, headerCodeId), code);
    if (host.scoreChanged != nullptr)
        host.scoreChanged(quiz);
}
