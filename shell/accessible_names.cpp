/*
 * Gives the question pane's controls spoken names: for each question, its answer edits and their
 * result labels, its picture window in picture mode, and its play and stop buttons in the clip
 * modes. Controls are found by the same identifier arithmetic the pane is built with, so names
 * follow the field numbering.
 */
#include "shell/accessible_names.h"

#include "answers/answer_field.h"
#include "resources/identifiers.h"

#include <string>

namespace {

// Controls the pane does not hold come back null and are skipped.
void name(ui::WindowHandle control, ui::AccessibleRole role, const std::string& text) {
    if (control != nullptr)
        ui::setAccessibleName(control, role, text.c_str());
}

// "Question 3, réponse 1", then ": " and the column label when the answer
// has one; in a list, "Question 3 : " and the question's text.
std::string fieldName(const QuizState& quiz, int question, int answer) {
    const std::string number = "Question " + std::to_string(question);
    if (quiz.quizMode == QuizMode::List) {
        const QuestionEntry* entry = questionAt(quiz, question - 1);
        return number + " : " + (entry ? entry->questionText : "");
    }
    std::string text = number + ", r\xE9ponse " + std::to_string(answer);
    // Answer 1 takes the first column label, any other answer the second.
    const char* column = answer == 1 ? quiz.columnLabel1 : quiz.columnLabel2;
    if (answerCount(quiz) == 2 && column[0] != '\0')
        text += std::string(": ") + column;
    return text;
}

} // namespace

void nameQuestionControls(const QuizState& quiz, ui::WindowHandle pane) {
    const int answers = answerCount(quiz);
    for (int question = 1; question <= quiz.questionCount; ++question) {
        for (int answer = 1; answer <= answers; ++answer) {
            // With two answers, question 3's answer 2 is field 2 × 2 + 2 = 6, edit 4006.
            const int editId = answerEditOf(answers, question, answer);
            const std::string field = fieldName(quiz, question, answer);
            name(ui::findControl(pane, editId), ui::AccessibleRole::TextField, field);
            name(resultLabelOf(pane, editId), ui::AccessibleRole::Status, "R\xE9sultat, " + field);
        }
        const std::string ofQuestion = "la question " + std::to_string(question);
        if (quiz.quizMode == QuizMode::Pictures)
            name(ui::findControl(pane, mediaWindowId(question)), ui::AccessibleRole::Image,
                 "Image de " + ofQuestion);
        if (isClipMode(quiz.quizMode)) {
            // The literal is split because a hex escape takes every hex digit after it, and "c" is
            // one.
            name(ui::findControl(pane, playButtonId(question)), ui::AccessibleRole::Button,
                 "\xC9"
                 "couter " +
                     ofQuestion);
            name(ui::findControl(pane, stopButtonId(question)), ui::AccessibleRole::Button,
                 "Arr\xEAter");
        }
    }
}
