// The numbers every named identifier and mode stands for. Stored quizzes,
// progress files and the program's own resources hold these numbers, so a
// name must never drift from its number: each is written here as a literal.
#include "content/quiz_state.h"
#include "resources/identifiers.h"
#include "shell/layout.h"

#include <gtest/gtest.h>

#include <cstring>

// Each row holds a name, the value the code gives it and the literal it must equal, so a changed
// constant fails here under its own name.
TEST(Identifiers, EachNameStandsForItsNumber) {
    // Some rows show rules of their own. headerLastPaintedId equals headerHideId at 33, and the
    // painted range starts at 20. storedQuizMode(List) is 1 while QuizMode::List is 0, so the
    // stored number is not the enum value. resultLabelId(4001) is 5001, and question 3's play,
    // stop, comment and media ids are 6003, 7003, 8003 and 9903.
    const struct {
        const char* name;
        int value;
        int expected;
    } cases[] = {
        {"questionPaneTemplate", questionPaneTemplate, 1001},
        {"headerPaneTemplate", headerPaneTemplate, 1002},
        {"handCursorId", handCursorId, 1003},
        {"playIconId", playIconId, 1004},
        {"stopIconId", stopIconId, 1005},
        {"quizRecordId", quizRecordId, 104},
        {"codeListId", codeListId, 105},
        {"questionMediaId(1)", questionMediaId(1), 401},
        {"questionMediaId(96)", questionMediaId(96), 496},
        {"answerPictureId(1)", answerPictureId(1), 10401},
        {"scrambledPictureAbove", scrambledPictureAbove, 10000},
        {"footerId", footerId, 8000},
        {"headerLinkId", headerLinkId, 24},
        {"headerById", headerById, 25},
        {"headerAuthorId", headerAuthorId, 26},
        {"headerSaveId", headerSaveId, 27},
        {"headerExplanationId", headerExplanationId, 28},
        {"headerTitleId", headerTitleId, 29},
        {"headerCodeId", headerCodeId, 30},
        {"headerCodeLabelId", headerCodeLabelId, 31},
        {"headerScoreId", headerScoreId, 32},
        {"headerHideId", headerHideId, 33},
        {"headerFirstPaintedId", headerFirstPaintedId, 20},
        {"headerLastPaintedId", headerLastPaintedId, 33},
        {"headerScoreSeparatorId", headerScoreSeparatorId, 120},
        {"headerLeftSeparatorId", headerLeftSeparatorId, 121},
        {"headerRightSeparatorId", headerRightSeparatorId, 122},
        {"columnLabelId", columnLabelId, 156},
        {"numberLabelBase", numberLabelBase, 2000},
        {"gridNumberLabelId(5)", gridNumberLabelId(5), 2005},
        {"lastPaintedNumberLabelId(4)", lastPaintedNumberLabelId(4), 2244},
        {"questionLabelId", questionLabelId, 3000},
        {"firstAnswerEditId", firstAnswerEditId, 4001},
        {"resultLabelId(4001)", resultLabelId(4001), 5001},
        {"playButtonId(3)", playButtonId(3), 6003},
        {"stopButtonId(3)", stopButtonId(3), 7003},
        {"commentLabelId(3)", commentLabelId(3), 8003},
        {"mediaWindowId(3)", mediaWindowId(3), 9903},
        {"scrollWheelDown", scrollWheelDown, 500},
        {"scrollWheelUp", scrollWheelUp, 501},
        {"scrollToTarget", scrollToTarget, 502},
        {"textCapacity", textCapacity, 260},
        {"linkTextCapacity", linkTextCapacity, 25},
        {"footerTextCapacity", footerTextCapacity, 43},
        {"answerFieldLimit", answerFieldLimit, 55},
        {"QuizMode::List", static_cast<int>(QuizMode::List), 0},
        {"QuizMode::Pictures", static_cast<int>(QuizMode::Pictures), 1},
        {"QuizMode::Audio", static_cast<int>(QuizMode::Audio), 2},
        {"QuizMode::Video", static_cast<int>(QuizMode::Video), 3},
        {"storedQuizMode(List)", storedQuizMode(QuizMode::List), 1},
        {"RevealMode::None", static_cast<int>(RevealMode::None), 0},
        {"RevealMode::Picture", static_cast<int>(RevealMode::Picture), 1},
        {"RevealMode::Comment", static_cast<int>(RevealMode::Comment), 2},
        {"RevealMode::CommentAndPicture", static_cast<int>(RevealMode::CommentAndPicture), 3},
        {"RevealMode::AllComments", static_cast<int>(RevealMode::AllComments), 4},
        {"RevealMode::WordCount", static_cast<int>(RevealMode::WordCount), 5},
        {"HideState::Shown", static_cast<int>(HideState::Shown), 0},
        {"HideState::Hidden", static_cast<int>(HideState::Hidden), 1},
        {"HideState::RowClosed", static_cast<int>(HideState::RowClosed), 2},
    };
    // EXPECT rather than ASSERT, so every row is checked and each mismatch is reported by name.
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    // Resource types are compared as text, not numbers.
    EXPECT_STREQ(packageResourceType, "PATCH");
    EXPECT_STREQ(mediaResourceType, "IMG");
}

// Answer k of question j of a quiz of A answers a question, and back.
TEST(Identifiers, AnswerEditsNumberTheFieldsInOrder) {
    // The rows fit edit = 4000 + (question - 1) * answers + answer. Two answers, question 2,
    // answer 1 gives 4000 + 2 + 1 = 4003; question 96, answer 2 gives 4000 + 190 + 2 = 4192.
    const struct {
        int answers, question, answer, edit;
    } cases[] = {
        {1, 1, 1, 4001}, {1, 96, 1, 4096}, {2, 1, 1, 4001},
        {2, 1, 2, 4002}, {2, 2, 1, 4003},  {2, 96, 2, 4192},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerEditOf(c.answers, c.question, c.answer), c.edit) << c.edit;
        // answerFieldOf turns the edit back into its question and answer, so each row checks both
        // directions.
        const AnswerField field = answerFieldOf(c.answers, c.edit);
        EXPECT_EQ(field.question, c.question) << c.edit;
        EXPECT_EQ(field.answer, c.answer) << c.edit;
    }
    // answerEditOfField counts fields from 1 across the whole quiz, so field 192, the last of 96
    // questions with two answers, is the same 4192.
    EXPECT_EQ(answerEditOfField(1), 4001);
    EXPECT_EQ(answerEditOfField(192), 4192);
}
