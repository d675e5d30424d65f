// The answer edits' keyboard: Enter and focus loss judge, Tab keeps the
// reached edit in view, F1 spreads an answer, F2 saves.
#include "answers/feedback.h"
#include "shell/layout.h"
#include "tests/unit/shell/shell_fixture.h"

#include "tests/unit/picture_test_support.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using AnswerEditTest = ShellTest;

TEST_F(AnswerEditTest, EnterJudgesWithoutTypingAndKeepsTheFocus) {
    start(quizOf(QuizMode::List, 2));
    ui::WindowHandle edit = control(4001);
    ui::setFocus(edit);
    ui::setText(edit, "reponse1");
    for (ui::EventKind kind : {ui::EventKind::KeyUp, ui::EventKind::SysKeyDown}) {
        ui::setText(control(5001), "?");
        EXPECT_EQ(ui::sendEvent(edit, ui::Event{kind, ui::keyReturn}), 1);
        EXPECT_EQ(textOf(5001), feedback::bravo);
    }
    for (int character : {13, 9, 0})
        EXPECT_EQ(ui::sendEvent(edit, ui::Event{ui::EventKind::Char, character}), 0);
    EXPECT_EQ(textOf(4001), "reponse1") << "Enter and Tab insert nothing";
    ui::sendEvent(edit, ui::Event{ui::EventKind::Char, 'x'});
    EXPECT_EQ(textOf(4001), "reponse1x") << "other characters reach the edit";
    EXPECT_EQ(ui::focusedWindow(), edit);
}

TEST_F(AnswerEditTest, LeavingAnEditJudgesItAndEnteringOneSelectsItsText) {
    start(quizOf(QuizMode::List, 2));
    ui::setFocus(control(4001));
    ui::setText(control(4001), "reponse");
    ui::setText(control(4002), "reponse2");
    ui::setFocus(control(4002));
    EXPECT_EQ(textOf(5001), feedback::quasiment);
    EXPECT_EQ(textOf(5002), "?") << "judged only when it is left";
    EXPECT_EQ(memory::selectionOf(control(4002)), std::make_pair(0, 8));
}

// F1 gives its text only to the answers it makes right: what was typed
// anywhere else stays, and so does its verdict.
TEST_F(AnswerEditTest, SpreadingFillsOnlyTheAnswersItMakesRightAndKeepsEveryOther) {
    start(quizOf(QuizMode::List, 4, 1, RevealMode::Comment));
    answer(4001, "nimporte");
    answer(4002, "reponse2");
    answer(4004, "repons");
    ASSERT_EQ(textOf(5001), feedback::faux);
    ASSERT_EQ(textOf(5002), feedback::bravo);
    ASSERT_EQ(textOf(5003), "?");
    ASSERT_EQ(textOf(5004), feedback::presque);
    ui::setFocus(control(4003));
    ui::setText(control(4003), "reponse4");
    ui::sendEvent(control(4003), ui::Event{ui::EventKind::KeyUp, ui::keyF1});
    EXPECT_EQ(textOf(4001), "nimporte");
    EXPECT_EQ(textOf(5001), feedback::faux) << "a wrong answer keeps its verdict";
    EXPECT_EQ(textOf(4002), "reponse2");
    EXPECT_EQ(textOf(5003), feedback::quasiment) << "the F1 field itself is judged";
    EXPECT_EQ(textOf(4004), "reponse4");
    EXPECT_EQ(textOf(5004), feedback::bravo);
    EXPECT_TRUE(ui::isVisible(control(8004))) << "the solved question reveals its comment";
    EXPECT_EQ(text(ui::findControl(header(), headerScoreId)), " 2 / 4");
    EXPECT_EQ(ui::focusedWindow(), control(4003));
    ui::sendEvent(control(4003), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    EXPECT_EQ(readProgress(), "nimporte\r\nreponse2\r\nreponse4\r\nreponse4\r\n");
}

// Grading for F1 is the field's own: an accepted spelling counts, a near
// miss does not, and a text right nowhere changes no other field.
TEST_F(AnswerEditTest, SpreadingGradesEachFieldAgainstItsAcceptedTexts) {
    QuizSource source = quizOf(QuizMode::Pictures, 3, 2);
    source.questions[0].alternatives2 = {"la clef"};
    source.questions[2].answer1 = "la cl\xE9";
    source.questions[2].alternatives1 = {"la clef"};
    start(source);
    answer(4002, "la cle");
    answer(4005, "la cl");
    ui::setFocus(control(4003));
    ui::setText(control(4003), "LA CLEF");
    ui::sendEvent(control(4003), ui::Event{ui::EventKind::KeyUp, ui::keyF1});
    EXPECT_EQ(textOf(4002), "LA CLEF");
    EXPECT_EQ(textOf(5002), feedback::bravo);
    EXPECT_EQ(textOf(4005), "LA CLEF");
    EXPECT_EQ(textOf(5005), feedback::bravo);
    for (int edit : {4001, 4004, 4006})
        EXPECT_EQ(textOf(edit), "") << edit;
    EXPECT_EQ(textOf(5003), feedback::faux);

    ui::setText(control(4003), "reponse");
    ui::sendEvent(control(4003), ui::Event{ui::EventKind::KeyUp, ui::keyF1});
    for (int edit : {4001, 4004, 4006})
        EXPECT_EQ(textOf(edit), "") << "a near miss is no reason to write over " << edit;
    EXPECT_EQ(textOf(5001), "?");
    EXPECT_EQ(textOf(5003), feedback::quasiment);
}

TEST_F(AnswerEditTest, F2SavesAtOnce) {
    start(quizOf(QuizMode::List, 2));
    ui::setText(control(4002), "la mer");
    ui::sendEvent(control(4002), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    EXPECT_EQ(readProgress(), "\r\nla mer\r\n");
}

// Tab through every field and back again: each reached field and its
// result label are in the pane's client area, and the view moves only for
// a field that was not.
struct TabCase {
    const char* what;
    QuizMode mode;
    int questions, answers;
    RevealMode reveal;
    int paneHeight;
};

void PrintTo(const TabCase& c, std::ostream* out) {
    *out << c.what;
}

class TabViewTest : public ShellTest, public ::testing::WithParamInterface<TabCase> {
protected:
    // Top of the edit and bottom of its result label, in the pane's client
    // coordinates.
    std::pair<int, int> extentOf(ui::WindowHandle edit) {
        ui::Rect label = memory::placementOf(control(ui::controlId(edit) + 1000));
        return {memory::placementOf(edit).top, label.bottom};
    }
    int position() { return ui::scrollPosition(pane(), ui::ScrollBar::Vertical); }
};

TEST_P(TabViewTest, EveryReachedFieldAndItsLabelShowAndAShownFieldNeverScrolls) {
    const TabCase& c = GetParam();
    // Photographs 260 high: rows as tall as a picture quiz's can be.
    for (int j = 1; j <= c.questions + 2 && c.mode == QuizMode::Pictures; ++j)
        installResource("IMG", 400 + j, picturetest::solidBmp(260, 260, {0, 90, 0}));
    start(quizOf(c.mode, c.questions, c.answers, c.reveal));
    resizePane(880, c.paneHeight);
    // Clip blocks have their play and stop buttons among the tab stops.
    const int fields = c.mode == QuizMode::List ? c.questions : c.questions * c.answers;
    const int stops = fields + (isClipMode(c.mode) ? 2 * c.questions : 0);
    ui::setFocus(control(4001));
    int edits = 0;
    for (int press = 0; press < 2 * stops; ++press) {
        const bool backward = press >= stops;
        const int before = position();
        memory::pressTab(pane(), backward);
        ui::WindowHandle reached = ui::focusedWindow();
        if (memory::kindOf(reached) != ui::ControlKind::Edit)
            continue;
        ++edits;
        const int id = ui::controlId(reached);
        auto [top, bottom] = extentOf(reached);
        EXPECT_GE(top, 0) << "field " << id;
        EXPECT_LE(bottom, c.paneHeight) << "label of field " << id;
        if (position() != before) {
            // Where it was before the view moved: somewhere out of sight.
            int shift = position() - before;
            EXPECT_TRUE(top + shift < 0 || bottom + shift > c.paneHeight)
                << "field " << id << " was in view, yet the pane scrolled";
        }
    }
    EXPECT_EQ(edits, 2 * fields) << "every field is reached both ways";
}

INSTANTIATE_TEST_SUITE_P(
    Quizzes, TabViewTest,
    ::testing::Values(
        TabCase{"list of texts", QuizMode::List, 40, 1, RevealMode::None, 300},
        TabCase{"pictures with comments", QuizMode::Pictures, 30, 1, RevealMode::Comment, 400},
        TabCase{"pictures, two answers each", QuizMode::Pictures, 30, 2, RevealMode::None, 400},
        TabCase{"blocks taller than the pane", QuizMode::Pictures, 12, 1, RevealMode::Comment, 200},
        TabCase{"video clips", QuizMode::Video, 12, 1, RevealMode::None, 300}),
    [](const ::testing::TestParamInfo<TabCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(AnswerEditTest, TabShowsTheReachedBlockFromItsPicture) {
    for (int j = 1; j <= 12; ++j)
        installResource("IMG", 400 + j, picturetest::solidBmp(260, 200, {0, 90, 0}));
    start(quizOf(QuizMode::Pictures, 12));
    resizePane(880, 300);
    // The fourth field is in the second row, below the pane: the view starts
    // 5 pixels above its picture.
    ui::setFocus(control(4003));
    memory::pressTab(pane());
    ASSERT_EQ(ui::focusedWindow(), control(4004));
    EXPECT_EQ(memory::placementOf(control(9904)).top, 5);
    // A solved picture hidden by "Cacher" no longer counts: the edit leads.
    ui::WindowHandle hide = ui::findControl(header(), 33);
    memory::setChecked(hide, true);
    answer(4007, "reponse7");
    ui::sendEvent(header(), ui::Event{ui::EventKind::Command, ui::notifyClicked, 33});
    ASSERT_FALSE(ui::isVisible(control(9907)));
    ui::sendEvent(pane(), ui::Event{ui::EventKind::VScroll, ui::scrollTop});
    ui::setFocus(control(4006));
    memory::pressTab(pane());
    ASSERT_EQ(ui::focusedWindow(), control(4007));
    EXPECT_EQ(memory::placementOf(control(4007)).top, 5);
}

TEST_F(AnswerEditTest, PageKeysPageTheQuestionPane) {
    start(quizOf(QuizMode::List, 40));
    ui::Rect frame = memory::placementOf(pane());
    ui::moveWindow(pane(), frame.left, frame.top, ui::widthOf(frame), 300);
    int page = ui::scrollInfo(pane(), ui::ScrollBar::Vertical).page;
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyNext});
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Vertical), page);
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyDown});
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Vertical), 2 * page);
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyUp});
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Vertical), page);
}

} // namespace
