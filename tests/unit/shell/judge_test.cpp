// Judging answer edits in the running shell: labels, solved questions,
// reveal actions, the score and its reward code.
#include "answers/feedback.h"
#include "answers/judge.h"
#include "shell/header_pane.h"
#include "shell_fixture.h"

namespace {

using JudgeTest = ShellTest;

// Copies the header's score text through a 64-byte buffer; scores are compared whole, leading
// space included, as in " 1 / 3".
std::string score(const ShellTest& test, ui::WindowHandle header) {
    (void)test;
    char buffer[64];
    ui::getText(ui::findControl(header, headerScoreId), buffer, sizeof buffer);
    return buffer;
}

TEST_F(JudgeTest, ScoreAndCodeFollowEveryLabelChange) {
    start(quizOf(QuizMode::List, 3));
    struct Step {
        int edit;
        const char* typed;
        const char* feedback;
        const char* score;
        const char* code;
    };
    const Step steps[] = {
        {4001, "reponse1", "BRAVO", " 1 / 3", "CODE1"},
        {4002, "REPONSE2 ", "BRAVO", " 2 / 3", "CODE2"},
        {4002, "reponse", "Quasiment", " 1 / 3", "CODE1"},
        {4001, "", "?", " 0 / 3", "      "},
        {4003, "reponse3", "BRAVO", " 1 / 3", "CODE1"},
    };
    // Each step retypes one answer, then checks its label, which sits 1000 above the edit (4002 ->
    // 5002), the score and the reward code. "REPONSE2 " still reads BRAVO, so case and the
    // trailing space do not count; "reponse" then reads "Quasiment" and takes the score from 2
    // back to 1. The code follows the count, not the question: CODE1 again at 1 / 3, six blanks at
    // 0 / 3.
    for (const Step& s : steps) {
        answer(s.edit, s.typed);
        EXPECT_EQ(textOf(s.edit + 1000), s.feedback) << s.typed;
        EXPECT_EQ(score(*this, header()), s.score) << s.typed;
        EXPECT_EQ(text(ui::findControl(header(), headerCodeId)), s.code) << s.typed;
    }
    // Question 1 was emptied at the fourth step, yet its flag still reads 1.
    EXPECT_EQ(player.state->firstQuestion->solved, 1) << "a solved flag is never cleared";
}

TEST_F(JudgeTest, AnUnchangedFeedbackTouchesNothingElse) {
    start(quizOf(QuizMode::List, 2));
    answer(4001, "reponse1");
    // Scribble over the score: an identical judgement must leave it alone.
    ui::setText(ui::findControl(header(), headerScoreId), "untouched");
    answer(4001, "REPONSE1");
    EXPECT_EQ(score(*this, header()), "untouched");
    // Question 2 was never answered, so blanks keep its "?"; the label does not change, and the
    // scribbled score must survive this too.
    answer(4002, "   ");
    EXPECT_EQ(textOf(5002), "?");
    EXPECT_EQ(score(*this, header()), "untouched");
}

TEST_F(JudgeTest, RevealModeTwoShowsAndHidesTheCommentOfItsQuestion) {
    start(quizOf(QuizMode::Pictures, 3, 1, RevealMode::Comment));
    EXPECT_FALSE(ui::isVisible(control(8002)));
    answer(4002, "reponse2");
    EXPECT_TRUE(ui::isVisible(control(8002)));
    EXPECT_EQ(textOf(8002), "commentaire 2");
    EXPECT_FALSE(ui::isVisible(control(8001)));
    answer(4002, "faux");
    EXPECT_FALSE(ui::isVisible(control(8002)));
    // Index 1 is question 2: the wrong answer hid its comment but left it counted as solved.
    EXPECT_EQ(questionAt(*player.state, 1)->solved, 1);
}

TEST_F(JudgeTest, RevealModeFourShowsEveryCommentOnceEveryAnswerIsRight) {
    start(quizOf(QuizMode::Pictures, 2, 2, RevealMode::AllComments));
    // Edits come in pairs here: 4001 and 4002 answer question 1, and 4003 and 4004 answer question
    // 2.
    answer(4001, "reponse1");
    answer(4002, "seconde1");
    answer(4003, "reponse2");
    EXPECT_FALSE(ui::isVisible(control(8001))) << "one label still reads ?";
    answer(4004, "seconde2");
    EXPECT_TRUE(ui::isVisible(control(8001)));
    EXPECT_TRUE(ui::isVisible(control(8002)));
    EXPECT_EQ(player.state->commentsRevealed, 1);

    // Breaking question 2 clears the all-solved flag but takes away only comment 8002.
    answer(4003, "autre");
    EXPECT_EQ(player.state->commentsRevealed, 0);
    EXPECT_FALSE(ui::isVisible(control(8002)));
    EXPECT_TRUE(ui::isVisible(control(8001))) << "only the wrong question's comment goes";
    answer(4003, "reponse2");
    EXPECT_TRUE(ui::isVisible(control(8002)));
}

TEST_F(JudgeTest, TwoAnswersCountOnlyWhenBothAreRight) {
    start(quizOf(QuizMode::Pictures, 2, 2, RevealMode::Comment));
    // With one of its two answers right, the question neither scores nor shows comment 8001.
    answer(4001, "reponse1");
    EXPECT_EQ(score(*this, header()), " 0 / 2");
    EXPECT_FALSE(ui::isVisible(control(8001)));
    answer(4002, "seconde1");
    EXPECT_EQ(score(*this, header()), " 1 / 2");
    EXPECT_TRUE(ui::isVisible(control(8001)));
}

TEST_F(JudgeTest, EditsBeyondTheListAreJudgedAgainstTheLastEntry) {
    // The sample quiz counts 7 questions over two entries, both "TEST".
    overrideLinkBlock(nullptr);
    ASSERT_TRUE(startPlayer(player));
    ASSERT_EQ(player.state->questionCount, 7);
    // Edit 4007 lies past the second entry, so it is judged against "TEST"; lowercase still reads
    // BRAVO.
    answer(4007, "test");
    EXPECT_EQ(textOf(5007), feedback::bravo);
}

} // namespace
