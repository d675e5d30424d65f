/*
 * Reads the answer fields of a question pane back as judgements and decides when a question is
 * solved. fieldOf and acceptedTexts turn an edit id into its question, answer and accepted texts,
 * all taken from the quiz. verdictOf and fieldIsRight read a result label's text back as a
 * feedback pointer. questionSolved ignores the labels and compares each typed text of the
 * question, trimmed and folded, with the folded accepted texts.
 */
#include "answers/answer_field.h"

#include "answers/feedback.h"
#include "answers/text_match.h"
#include "platform/text_copy.h"

#include <cstring>
#include <string>

namespace {

// Whether typed (trimmed and folded) is accepted as stored, folded. Texts
// compare as bytes: answers must match as typed (see gradeAnswer).
bool typedAs(const char* typed, const char* accepted) {
    // Only a local copy is folded, so the quiz's stored text stays as it is.
    char folded[textCapacity];
    copyText(accepted, folded, textCapacity);
    upperCaseAnsi(folded);
    return std::strcmp(typed, folded) == 0;
}

bool fieldSolved(const QuizState& quiz, ui::WindowHandle pane, int editId) {
    char typed[textCapacity];
    ui::getText(ui::findControl(pane, editId), typed, sizeof typed);
    // The typed text is trimmed and folded once here, before any comparison; the accepted texts
    // are folded for each comparison.
    trimSpaces(typed);
    upperCaseAnsi(typed);
    const AcceptedTexts accepted = acceptedTexts(quiz, editId);
    if (typedAs(typed, accepted.expected))
        return true;
    for (const char* alternative : accepted.alternatives) {
        if (typedAs(typed, alternative))
            return true;
    }
    return false;
}

} // namespace

AnswerField fieldOf(const QuizState& quiz, int editId) {
    return answerFieldOf(answerCount(quiz), editId);
}

AcceptedTexts acceptedTexts(const QuizState& quiz, int editId) {
    AcceptedTexts texts;
    const AnswerField field = fieldOf(quiz, editId);
    if (const QuestionEntry* entry = questionAt(quiz, field.question - 1))
        texts.expected = field.answer == 2 ? entry->answer2 : entry->answer1;
    for (const std::string& alternative : alternativesOf(quiz, fieldOfAnswerEdit(editId)))
        texts.alternatives.push_back(alternative.c_str());
    return texts;
}

ui::WindowHandle resultLabelOf(ui::WindowHandle pane, int editId) {
    return ui::findControl(pane, resultLabelId(editId));
}

const char* verdictOf(ui::WindowHandle label) {
    char text[textCapacity];
    ui::getText(label, text, sizeof text);
    // asFeedback returns one of the feedback constants, never this local buffer, so the result
    // outlives text.
    return asFeedback(text);
}

bool fieldIsRight(ui::WindowHandle pane, int editId) {
    // A pointer comparison is enough because verdictOf returns the address of feedback::bravo
    // itself.
    return verdictOf(resultLabelOf(pane, editId)) == feedback::bravo;
}

bool questionSolved(const QuizState& quiz, ui::WindowHandle pane, int question) {
    const int answers = answerCount(quiz);
    for (int k = 1; k <= answers; ++k) {
        // The first unsolved answer ends the search; answers are numbered from 1 within the
        // question.
        if (!fieldSolved(quiz, pane, answerEditOf(answers, question, k)))
            return false;
    }
    return true;
}
