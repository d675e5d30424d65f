// Scrolling the question pane and hiding solved pictures.
#include "shell/header_pane.h"
#include "shell/layout.h"
#include "shell_fixture.h"

#include "tests/unit/picture_test_support.h"

namespace {

using LayoutTest = ShellTest;

// Sends a vertical-scroll event with the given code straight to the pane, as its scroll bar would.
void scroll(ui::WindowHandle pane, int code) {
    ui::sendEvent(pane, ui::Event{ui::EventKind::VScroll, code});
}

TEST_F(LayoutTest, RangesFollowTheContentAndAFittingContentDisablesItsBar) {
    start(quizOf(QuizMode::List, 3));
    player.state->contentWidth = 500;
    player.state->contentHeight = 1000;
    resizePane(700, 400);
    // With 1000 of content, the bar runs 0..998 with a page of 399, so the furthest position is
    // 998 - 399 + 1 = 600, which scrollBottom reaches below.
    ui::ScrollInfo vertical = ui::scrollInfo(pane(), ui::ScrollBar::Vertical);
    EXPECT_EQ(vertical.minimum, 0);
    EXPECT_EQ(vertical.maximum, 998);
    EXPECT_EQ(vertical.page, 399);
    ui::ScrollInfo horizontal = ui::scrollInfo(pane(), ui::ScrollBar::Horizontal);
    EXPECT_EQ(horizontal.position, 0);
    EXPECT_LE(horizontal.maximum - horizontal.page + 1, 0) << "narrower content cannot scroll";

    scroll(pane(), ui::scrollBottom);
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Vertical), 600);
}

TEST_F(LayoutTest, ScrollCodesMoveTheContentsByWhatTheBarMoved) {
    start(quizOf(QuizMode::List, 40)); // 40 rows of 25: content height 1005
    resizePane(900, 300);
    const int top = memory::placementOf(control(4001)).top;
    struct ScrollCase {
        int code;
        int expected; // position afterwards
    };
    // Line steps move 310 here (0, 310, 620), wheel notches 50 (395 - 50 = 345) and pages 299 (395
    // - 299 = 96). Positions are clamped to 0..705, 705 being 1005 - 300: the third line down
    // stops at 705 instead of 930, a page up from 0 stays at 0, and scrollEnd and
    // scrollThumbPosition leave 705 unchanged.
    const ScrollCase cases[] = {
        {ui::scrollLineDown, 310},      {ui::scrollLineDown, 620}, {ui::scrollLineDown, 705},
        {ui::scrollLineUp, 395},        {scrollWheelUp, 345},      {scrollWheelDown, 395},
        {ui::scrollPageUp, 96},         {ui::scrollPageDown, 395}, {ui::scrollTop, 0},
        {ui::scrollPageUp, 0},          {ui::scrollBottom, 705},   {ui::scrollEnd, 705},
        {ui::scrollThumbPosition, 705},
    };
    for (const ScrollCase& c : cases) {
        scroll(pane(), c.code);
        int position = ui::scrollPosition(pane(), ui::ScrollBar::Vertical);
        EXPECT_EQ(position, c.expected) << "code " << c.code;
        // The first answer edit must sit exactly as far above its starting place as the bar moved,
        // so the contents and the bar never drift apart.
        EXPECT_EQ(memory::placementOf(control(4001)).top, top - position) << "code " << c.code;
    }
    scrollTarget = 123;
    scroll(pane(), scrollToTarget);
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Vertical), 123);
}

TEST_F(LayoutTest, HorizontalStepsAreOnePixel) {
    start(quizOf(QuizMode::List, 3));
    resizePane(850, 300); // content width 900
    const int left = memory::placementOf(control(4001)).left;
    ui::sendEvent(pane(), ui::Event{ui::EventKind::HScroll, ui::scrollLineDown});
    // A horizontal line moves one pixel; a page from 1 overshoots and stops at the end, 900 - 850
    // = 50.
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Horizontal), 1);
    ui::sendEvent(pane(), ui::Event{ui::EventKind::HScroll, ui::scrollPageDown});
    EXPECT_EQ(ui::scrollPosition(pane(), ui::ScrollBar::Horizontal), 50);
    EXPECT_EQ(memory::placementOf(control(4001)).left, left - 50);
}

TEST_F(LayoutTest, WheelInThePanePostsOnlySingleNotches) {
    start(quizOf(QuizMode::List, 3));
    // Clears what start-up posted, so only the wheel's own posts are counted.
    memory::dispatchPosted();
    const int deltas[] = {-120, 120, 240, 60};
    for (int delta : deltas)
        ui::sendEvent(pane(), ui::Event{ui::EventKind::MouseWheel, delta});
    std::vector<ui::Event> posted = memory::postedTo(pane());
    // Only the two single notches post: -120 becomes wheelDown and 120 wheelUp, in that order,
    // while 240 and 60 post nothing.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, scrollWheelDown);
    EXPECT_EQ(posted[1].code, scrollWheelUp);
}

// Control ids for question j: 4000 + j is the answer edit, 2000 + j its number label, 8000 + j its
// comment and 9900 + j its picture. Rows hold three questions, so the seventh sits alone in a last
// row.
class HidePassTest : public ShellTest {
protected:
    // Seven picture questions in three rows, row heights set as pictures
    // of those heights would.
    void startPictureQuiz(RevealMode reveal) {
        start(quizOf(QuizMode::Pictures, 7, 1, reveal));
        // Overwrites the row heights, so hidden blocks move by 200, 150 and 100 whatever the
        // pictures measure.
        player.state->rowHeights[0] = 200;
        player.state->rowHeights[1] = 150;
        player.state->rowHeights[2] = 100;
        hideBox = ui::findControl(header(), headerHideId);
        ASSERT_NE(hideBox, nullptr);
        for (int j = 1; j <= 7; ++j)
            before[j] = memory::placementOf(control(4000 + j)).top;
        contentHeight = player.state->contentHeight;
    }

    void tick(bool ticked) {
        // Sets the box first, then sends the clicked command a real click would, so the header
        // pane acts on the new check state.
        memory::setChecked(hideBox, ticked);
        ui::sendEvent(header(), ui::Event{ui::EventKind::Command, ui::notifyClicked, headerHideId});
    }

    int editTop(int j) { return memory::placementOf(control(4000 + j)).top; }

    ui::WindowHandle hideBox = nullptr;
    int before[8] = {};
    int contentHeight = 0;
};

TEST_F(HidePassTest, SolvedPicturesHideAndFullRowsCloseUpThenReopen) {
    startPictureQuiz(RevealMode::Comment);
    tick(true);
    answer(4002, "reponse2");
    EXPECT_FALSE(ui::isVisible(control(9902)));
    EXPECT_FALSE(ui::isVisible(control(8002)));
    // Solving question 2 lifts only its own block, by row 0's 200, and its number label, 2 below
    // the edit, goes with it.
    EXPECT_EQ(editTop(2), before[2] - 200);
    EXPECT_EQ(memory::placementOf(control(2002)).top + 200, before[2] + 2)
        << "the number label moves with its answers";
    EXPECT_EQ(editTop(1), before[1]) << "the rest of the row stays";
    EXPECT_EQ(player.state->hideState[2], HideState::Hidden);

    answer(4001, "reponse1");
    answer(4003, "reponse3");
    // Row 0 closed: every later block moves up by 200 + 65.
    EXPECT_EQ(player.state->hideState[3], HideState::RowClosed);
    EXPECT_EQ(player.state->contentHeight, contentHeight - 265);
    for (int j = 4; j <= 7; ++j)
        EXPECT_EQ(editTop(j), before[j] - 265) << j;

    // A partial row: solving question 5 moves only its own block.
    answer(4005, "reponse5");
    // Question 5 is lifted by row 1's 150 on top of the 265, while question 4, unsolved, moved by
    // the 265 alone.
    EXPECT_EQ(editTop(5), before[5] - 265 - 150);
    EXPECT_EQ(editTop(4), before[4] - 265);

    // Unticking undoes every move exactly and shows every picture again, but a comment shows only
    // for a solved question.
    tick(false);
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(editTop(j), before[j]) << j;
        EXPECT_EQ(player.state->hideState[j], HideState::Shown);
        EXPECT_TRUE(ui::isVisible(control(9900 + j)));
    }
    EXPECT_EQ(player.state->contentHeight, contentHeight);
    EXPECT_FALSE(ui::isVisible(control(8004))) << "an unsolved comment stays hidden";
}

TEST_F(HidePassTest, RowsBelowAClosedRowMoveWholeAndComeBackExactly) {
    // Pictures 200 high; two answers with column labels; comment bands.
    for (int j = 1; j <= 9; ++j)
        installResource("IMG", 400 + j, picturetest::solidBmp(260, 200, {0, 90, 0}));
    start(quizOf(QuizMode::Pictures, 9, 2, RevealMode::Comment));
    hideBox = ui::findControl(header(), headerHideId);
    std::vector<ui::WindowHandle> children = memory::childrenOf(pane());
    std::vector<ui::Rect> places;
    for (ui::WindowHandle child : children)
        places.push_back(memory::placementOf(child));
    // Picture 9904 opens the second row; its starting top splits the children into the first row
    // and those below.
    const int secondRowTop = memory::placementOf(control(9904)).top;

    tick(true);
    for (int j = 1; j <= 3; ++j) {
        // Question j's two edits are 4000 + 2j - 1 and 4000 + 2j: j = 2 answers 4003 and 4004.
        answer(4000 + 2 * j - 1, ("reponse" + std::to_string(j)).c_str());
        answer(4000 + 2 * j, ("seconde" + std::to_string(j)).c_str());
    }
    ASSERT_EQ(player.state->hideState[3], HideState::RowClosed) << "the first row closed";
    // Everything of the later rows, hidden comments and the column labels
    // (which all share one identifier) included, moved up by the row and
    // its comment band; what belongs to the closed row floats over nothing
    // below it.
    int movedLabels = 0;
    // places[i] pairs with children[i] by position, taken from the snapshot made before ticking.
    for (size_t i = 0; i < children.size(); ++i) {
        ui::Rect now = memory::placementOf(children[i]);
        int id = ui::controlId(children[i]);
        if (places[i].top >= secondRowTop) {
            EXPECT_EQ(now.top, places[i].top - 265) << "control " << id;
            // Every column label shares id 156, so the labels are counted rather than looked up.
            movedLabels += id == 156;
        } else if (ui::isVisible(children[i])) {
            EXPECT_LT(now.bottom, secondRowTop - 265) << "control " << id;
        }
    }
    EXPECT_EQ(movedLabels, 4) << "both column labels of both later rows";

    tick(false);
    for (size_t i = 0; i < children.size(); ++i) {
        ui::Rect now = memory::placementOf(children[i]);
        EXPECT_EQ(now.top, places[i].top) << "control " << ui::controlId(children[i]);
        EXPECT_EQ(now.left, places[i].left) << "control " << ui::controlId(children[i]);
    }
}

TEST_F(HidePassTest, AClosedRowIsNotClosedAgainAndTheLastPartialRowNeverCloses) {
    startPictureQuiz(RevealMode::None);
    for (int j = 1; j <= 3; ++j)
        answer(4000 + j, ("reponse" + std::to_string(j)).c_str());
    // Questions 1 to 3 were solved before ticking, so the first tick closes row 0 at once; with
    // RevealMode::None there is no comment band, and only the row's 200 goes.
    tick(true);
    EXPECT_EQ(player.state->contentHeight, contentHeight - 200);
    // A second tick finds the row already closed and takes nothing more off.
    tick(true);
    EXPECT_EQ(player.state->contentHeight, contentHeight - 200);
    // Question 7, alone in the last row, is hidden, yet its row does not close, so the height
    // stays.
    answer(4007, "reponse7");
    EXPECT_EQ(player.state->hideState[7], HideState::Hidden);
    EXPECT_EQ(player.state->contentHeight, contentHeight - 200);
}

} // namespace
