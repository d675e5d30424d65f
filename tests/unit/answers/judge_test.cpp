// Judging answer edits in the running shell: labels, solved questions,
// reveal actions, the score and its reward code.
#include "answers/feedback.h"
#include "answers/judge.h"
#include "shell/header_pane.h"
#include "tests/unit/shell/shell_fixture.h"

namespace {

using JudgeTest = ShellTest;

// Reads the header's score label back through a 64-byte buffer, for comparison with the " n /
// total" strings the steps expect.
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
    // Each step judges one edit and checks its label, the score and the reward code together. For
    // example, the third step drops edit 4002 from BRAVO to Quasiment, so the score falls from 2
    // to 1 and the code goes back to CODE1; the fourth blanks edit 4001, so its label returns to
    // "?", the score is 0 and the code shows six blanks.
    const Step steps[] = {
        {4001, "reponse1", "BRAVO", " 1 / 3", "CODE1"},
        {4002, "REPONSE2 ", "BRAVO", " 2 / 3", "CODE2"},
        {4002, "reponse", "Quasiment", " 1 / 3", "CODE1"},
        {4001, "", "?", " 0 / 3", "      "},
        {4003, "reponse3", "BRAVO", " 1 / 3", "CODE1"},
    };
    for (const Step& s : steps) {
        answer(s.edit, s.typed);
        EXPECT_EQ(textOf(s.edit + 1000), s.feedback) << s.typed;
        EXPECT_EQ(score(*this, header()), s.score) << s.typed;
        EXPECT_EQ(text(ui::findControl(header(), headerCodeId)), s.code) << s.typed;
    }
    // The first question's edit was blanked two steps earlier and the score already counts it out,
    // yet its solved flag stays at 1.
    EXPECT_EQ(player.state->firstQuestion->solved, 1) << "a solved flag is never cleared";
}

TEST_F(JudgeTest, AnUnchangedFeedbackTouchesNothingElse) {
    start(quizOf(QuizMode::List, 2));
    answer(4001, "reponse1");
    // Scribble over the score: an identical judgement must leave it alone.
    ui::setText(ui::findControl(header(), headerScoreId), "untouched");
    // The folded text grades BRAVO again, the same as the label already shows, so the score's
    // scribble must survive; the blanks on 4002 likewise grade "?", which matches its untouched
    // label.
    answer(4001, "REPONSE1");
    EXPECT_EQ(score(*this, header()), "untouched");
    answer(4002, "   ");
    EXPECT_EQ(textOf(5002), "?");
    EXPECT_EQ(score(*this, header()), "untouched");
}

// Comment labels are numbered 8000 plus the question's number. Only the solved question's comment
// shows, and it hides again when the answer turns wrong, while the solved flag stays at 1.
TEST_F(JudgeTest, RevealModeTwoShowsAndHidesTheCommentOfItsQuestion) {
    start(quizOf(QuizMode::Pictures, 3, 1, RevealMode::Comment));
    EXPECT_FALSE(ui::isVisible(control(8002)));
    answer(4002, "reponse2");
    EXPECT_TRUE(ui::isVisible(control(8002)));
    EXPECT_EQ(textOf(8002), "commentaire 2");
    EXPECT_FALSE(ui::isVisible(control(8001)));
    answer(4002, "faux");
    EXPECT_FALSE(ui::isVisible(control(8002)));
    EXPECT_EQ(questionAt(*player.state, 1)->solved, 1);
}

// Comments appear only when all four edits read BRAVO at once, which also sets commentsRevealed. A
// wrong answer afterwards clears that flag but hides only the comment of the question it broke.
TEST_F(JudgeTest, RevealModeFourShowsEveryCommentOnceEveryAnswerIsRight) {
    start(quizOf(QuizMode::Pictures, 2, 2, RevealMode::AllComments));
    answer(4001, "reponse1");
    answer(4002, "seconde1");
    answer(4003, "reponse2");
    EXPECT_FALSE(ui::isVisible(control(8001))) << "one label still reads ?";
    answer(4004, "seconde2");
    EXPECT_TRUE(ui::isVisible(control(8001)));
    EXPECT_TRUE(ui::isVisible(control(8002)));
    EXPECT_EQ(player.state->commentsRevealed, 1);

    answer(4003, "autre");
    EXPECT_EQ(player.state->commentsRevealed, 0);
    EXPECT_FALSE(ui::isVisible(control(8002)));
    EXPECT_TRUE(ui::isVisible(control(8001))) << "only the wrong question's comment goes";
    answer(4003, "reponse2");
    EXPECT_TRUE(ui::isVisible(control(8002)));
}

// In a two-answer quiz, edits 4001 and 4002 belong to the first question, so the score and comment
// wait for the second of them.
TEST_F(JudgeTest, TwoAnswersCountOnlyWhenBothAreRight) {
    start(quizOf(QuizMode::Pictures, 2, 2, RevealMode::Comment));
    answer(4001, "reponse1");
    EXPECT_EQ(score(*this, header()), " 0 / 2");
    EXPECT_FALSE(ui::isVisible(control(8001)));
    answer(4002, "seconde1");
    EXPECT_EQ(score(*this, header()), " 1 / 2");
    EXPECT_TRUE(ui::isVisible(control(8001)));
}

// A two-answer quiz whose first question accepts "la cl\xE9" or "la clef",
// then "la serrure", and whose second accepts "Saint-Exup\xE9ry" or
// "St-Exup\xE9ry" with a second answer of none.
class AlternativesTest : public ShellTest {
protected:
    static QuizSource quizWithAlternatives();
};

// Builds on the two-question, two-answer picture quiz and replaces only the texts that the tests
// below type against.
QuizSource AlternativesTest::quizWithAlternatives() {
    QuizSource source = quizOf(QuizMode::Pictures, 2, 2, RevealMode::Comment);
    source.questions[0].answer1 = "la cl\xE9";
    source.questions[0].alternatives1 = {"la clef"};
    source.questions[0].answer2 = "la serrure";
    source.questions[1].answer1 = "Saint-Exup\xE9ry";
    source.questions[1].alternatives1 = {"St-Exup\xE9ry"};
    source.questions[1].answer2 = "-";
    return source;
}

TEST_F(AlternativesTest, EveryAcceptedTextIsRightAndSolvesItsQuestion) {
    for (const char* variant : {"la cl\xE9", "LA CLEF "}) {
        SCOPED_TRACE(variant);
        // TearDown then SetUp give each variant a fresh player, so the second variant is not
        // judged on the first one's answers. The quiz started last stays open for the checks after
        // the loop.
        TearDown();
        SetUp();
        start(quizWithAlternatives());
        answer(4001, variant);
        answer(4002, "la serrure");
        EXPECT_EQ(textOf(5001), feedback::bravo);
        EXPECT_EQ(score(*this, header()), " 1 / 2");
        EXPECT_TRUE(ui::isVisible(control(8001))) << "the question is solved";
        EXPECT_EQ(questionAt(*player.state, 0)->solved, 1);
    }
    answer(4003, "St-Exup\xE9ry");
    EXPECT_EQ(textOf(5003), feedback::bravo);
    EXPECT_EQ(score(*this, header()), " 2 / 2");
    // A near miss of the alternative, where the first text alone is wrong.
    answer(4003, "St-Exupery");
    EXPECT_EQ(textOf(5003), feedback::quasiment);
    EXPECT_EQ(score(*this, header()), " 1 / 2");
}

// A package the player cannot take whole leaves the quiz as if it had none:
// the first text only, and no message.
TEST_F(AlternativesTest, APackageThatDoesNotFitIsIgnored) {
    QuizSource source = quizWithAlternatives();
    ASSERT_EQ(packQuiz(source, true, packages), PackResult::Ok);
    std::vector<uint8_t> flipped = packages.alternatives;
    // XORing one byte in the middle of the packed alternatives damages them while keeping their
    // length.
    flipped[flipped.size() / 2] ^= 0x5A;
    QuizSource oneQuestion = quizWithAlternatives();
    oneQuestion.questions.pop_back();
    oneQuestion.codes.pop_back();
    QuizPackages other;
    // A package packed from the same quiz less its last question supplies lines that belong to
    // another quiz.
    ASSERT_EQ(packQuiz(oneQuestion, true, other), PackResult::Ok);
    const struct {
        const char* name;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"damaged bytes", flipped},
        {"another quiz's lines", other.alternatives},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The quiz is packed afresh after SetUp, so that only the stored alternatives differ from
        // a good package.
        ASSERT_EQ(packQuiz(source, true, packages), PackResult::Ok);
        packages.alternatives = c.stored;
        startPacked();
        EXPECT_TRUE(memory::messages().empty());
        EXPECT_TRUE(player.state->alternatives.empty());
        answer(4001, "la clef");
        // With the package ignored, only "la cl\xE9" is accepted, so "la clef" falls back to
        // Presque, as in the grading tests.
        EXPECT_EQ(textOf(5001), feedback::presque);
        answer(4001, "la cl\xE9");
        EXPECT_EQ(textOf(5001), feedback::bravo);
    }
}

TEST_F(JudgeTest, EditsBeyondTheListAreJudgedAgainstTheLastEntry) {
    // The sample quiz counts 7 questions over two entries, both "TEST".
    overrideLinkBlock(nullptr);
    // Without a link block the player starts from its built-in sample quiz. Edit 4007 lies beyond
    // that quiz's two entries, yet "test" folds to match the last entry and grades BRAVO.
    ASSERT_TRUE(startPlayer(player));
    ASSERT_EQ(player.state->questionCount, 7);
    answer(4007, "test");
    EXPECT_EQ(textOf(5007), feedback::bravo);
}

} // namespace
