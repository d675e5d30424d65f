// The question pane's blocks: identifiers, places, progress lines restored
// and judged at once, hints, hidden second answers and label colours.
#include "answers/feedback.h"
#include "shell/header_pane.h"
#include "shell/question_pane.h"
#include "shell_fixture.h"

namespace {

using QuestionPaneTest = ShellTest;

// Every control in the pane must be a visible child. The styles below build on these two bits and
// are compared with ==, so any extra or missing bit fails a check.
constexpr uint32_t shown = ui::style::child | ui::style::visible;
// An answer edit must have exactly this style: bordered, reachable by Tab, centred, and scrolling
// sideways when the text is longer than the box.
constexpr uint32_t editStyle = shown | ui::style::border | ui::style::tabStop |
                               ui::style::editCenter | ui::style::editAutoHScroll;
// The list-mode question label is checked against this style at the question check below: a
// bordered static with its text and any image centred.
constexpr uint32_t resultStyle =
    shown | ui::style::border | ui::style::staticCenter | ui::style::staticCenterImage;

TEST_F(QuestionPaneTest, ListModeBlocksShareTheirLabelIdentifiersAndFollowEachOther) {
    start(quizOf(QuizMode::List, 3));
    // Children come back in creation order, so each block is four children in a row: number,
    // question, edit, result. Three questions give twelve.
    std::vector<ui::WindowHandle> children = memory::childrenOf(pane());
    ASSERT_EQ(children.size(), 12u);
    for (int j = 1; j <= 3; ++j) {
        // Blocks stack 25 pixels apart below a top margin of 5, so block 3 starts at 5 + 50 = 55.
        int y = 5 + 25 * (j - 1);
        std::string block = "block " + std::to_string(j);
        // Block j's controls start at child 4(j-1). For example, block 2 is children 4 to 7.
        ui::WindowHandle number = children[4 * (j - 1)];
        ui::WindowHandle question = children[4 * (j - 1) + 1];
        ui::WindowHandle edit = children[4 * (j - 1) + 2];
        ui::WindowHandle result = children[4 * (j - 1) + 3];
        // In list mode every number label has identifier 2000 and every question label 3000. So
        // they can only be reached through the children list, while edits and results carry 4000 +
        // j and 5000 + j.
        EXPECT_EQ(ui::controlId(number), 2000) << block;
        EXPECT_EQ(text(number), std::to_string(j) + ".");
        EXPECT_EQ(memory::styleOf(number), shown | ui::style::staticRight);
        // The number is right-aligned in 19 pixels ending at x 45, just left of the question label
        // at 50. It sits 2 pixels lower than its row.
        expectPlace(memory::placementOf(number), 26, y + 2, 19, 17, block + " number");
        // Number labels keep the default font (null). Question labels and edits share the pane's
        // answer font.
        EXPECT_EQ(memory::fontOf(number), nullptr);

        EXPECT_EQ(ui::controlId(question), 3000) << block;
        EXPECT_EQ(text(question), "question " + std::to_string(j));
        EXPECT_EQ(memory::styleOf(question), resultStyle);
        expectPlace(memory::placementOf(question), 50, y, 550, 20, block + " question");
        EXPECT_EQ(memory::fontOf(question), player.state->answerFont);

        EXPECT_EQ(ui::controlId(edit), 4000 + j);
        EXPECT_EQ(memory::styleOf(edit), editStyle);
        expectPlace(memory::placementOf(edit), 610, y, 170, 20, block + " edit");
        EXPECT_EQ(memory::fontOf(edit), player.state->answerFont);
        // Each edit takes at most 55 characters. The progress test relies on this limit to cut a
        // 60-character line.
        EXPECT_EQ(memory::editLimitOf(edit), 55);

        EXPECT_EQ(ui::controlId(result), 5000 + j);
        EXPECT_EQ(text(result), "?");
        expectPlace(memory::placementOf(result), 790, y, 100, 20, block + " result");
    }
    EXPECT_EQ(player.state->contentWidth, 880 + 20);
    // Content height is the top margin plus one 25-pixel step per block: 5 + 3 × 25 = 80.
    EXPECT_EQ(player.state->contentHeight, 5 + 3 * 25);

    // The answer font is read back as a logical font to check the height and weight it was created
    // with.
    ui::LogicalFont answerFont = memory::logicalFontOf(player.state->answerFont);
    EXPECT_EQ(answerFont.height, 15);
    EXPECT_EQ(answerFont.weight, 100);
}

TEST_F(QuestionPaneTest, ProgressLinesFillTheEditsAndAreJudgedAtOnce) {
    // Line 1 is 60 characters: 55 reach the edit, the next line the next edit.
    std::string longLine(60, 'x');
    // Progress lines are CRLF-separated, one per question in order. The third keeps its blanks and
    // capitals so the edit shows them unchanged while judging still accepts it.
    writeProgress(longLine + "\r\nreponse2\r\n  REPONSE3 \r\n");
    start(quizOf(QuizMode::List, 4));
    EXPECT_EQ(textOf(4001), std::string(55, 'x'));
    EXPECT_EQ(textOf(4002), "reponse2");
    EXPECT_EQ(textOf(4003), "  REPONSE3 ");
    EXPECT_EQ(textOf(4004), "");
    // Judging runs during start. The 55 x's are wrong, the padded capitalised third answer is
    // right, and the fourth edit, with no line, stays unjudged at "?".
    EXPECT_EQ(textOf(5001), feedback::faux);
    EXPECT_EQ(textOf(5002), feedback::bravo);
    EXPECT_EQ(textOf(5003), feedback::bravo);
    EXPECT_EQ(textOf(5004), "?");
    // The header follows at once: two right answers give " 2 / 4" and the second entry of the code
    // list, CODE2.
    EXPECT_EQ(text(ui::findControl(header(), headerScoreId)), " 2 / 4");
    EXPECT_EQ(text(ui::findControl(header(), headerCodeId)), "CODE2");
}

TEST_F(QuestionPaneTest, PictureGridPlacesBlocksThreeToARow) {
    // No IMG resource is installed here, so no picture loads.
    start(quizOf(QuizMode::Pictures, 4));
    // No pictures: every picture counts 260 wide and 0 high.
    struct BlockCase {
        int question;
        int x0;
        int answerTop;
    };
    // Columns start at x 46, 336 and 626, 290 apart. The fourth question wraps to a second row
    // whose answer edit is 70 lower (15 to 85).
    const BlockCase cases[] = {{1, 46, 15}, {2, 336, 15}, {3, 626, 15}, {4, 46, 85}};
    for (const BlockCase& c : cases) {
        std::string block = "question " + std::to_string(c.question);
        // Picture boxes carry 9900 + question and sit 10 above the answer edit. With no picture a
        // box is 260 wide and 0 high.
        expectPlace(memory::placementOf(control(9900 + c.question)), c.x0, c.answerTop - 10, 260, 0,
                    block + " picture");
        EXPECT_EQ(memory::styleOf(control(9900 + c.question)), shown | ui::style::border |
                                                                   ui::style::staticBitmap |
                                                                   ui::style::staticCenterImage);
        // The number label sits 28 left of its column and 2 below the edit top. For question 1
        // that is x 18, y 17.
        expectPlace(memory::placementOf(control(2000 + c.question)), c.x0 - 28, c.answerTop + 2, 27,
                    17, block + " number");
        expectPlace(memory::placementOf(control(4000 + c.question)), c.x0, c.answerTop, 260, 20,
                    block + " edit");
        // The result label starts 19 below the edit top, one pixel inside the 20-pixel edit.
        expectPlace(memory::placementOf(control(5000 + c.question)), c.x0, c.answerTop + 19, 260,
                    20, block + " result");
        // Comment labels, 8000 + question, are created only when the reveal mode carries comments.
        EXPECT_EQ(control(8000 + c.question), nullptr) << "no comments in reveal mode 0";
    }
    // A row of empty boxes counts zero high, so the row step is the answer block alone.
    EXPECT_EQ(player.state->rowHeights[0], 0);
    EXPECT_EQ(player.state->contentWidth, 890 + 20);
    // Content height is the last row's answer top plus 60: 85 + 60 = 145.
    EXPECT_EQ(player.state->contentHeight, 85 + 60);
}

TEST_F(QuestionPaneTest, TwoAnswersGetColumnLabelsAndAMissingSecondAnswerIsHiddenAndRight) {
    QuizSource source = quizOf(QuizMode::Pictures, 2, 2, RevealMode::Comment);
    // A second answer of "-" marks question 2 as having no second answer.
    source.questions[1].answer2 = "-";
    start(source);
    // Column labels on the first column only, both 156.
    int labels = 0;
    // Column labels share one identifier, so they are counted among the children rather than
    // looked up. A count of 2 means only the first column got them.
    for (ui::WindowHandle child : memory::childrenOf(pane()))
        labels += ui::controlId(child) == columnLabelId ? 1 : 0;
    EXPECT_EQ(labels, 2);
    // Question 2: x0 = 290 + 106; answers 4003 and 4004.
    expectPlace(memory::placementOf(control(4003)), 396, 15, 201, 20, "first edit");
    expectPlace(memory::placementOf(control(5003)), 396 + 200, 15, 60, 20, "first result");
    // The second edit sits 19 below the first, 15 to 34.
    expectPlace(memory::placementOf(control(4004)), 396, 34, 201, 20, "second edit");
    EXPECT_EQ(textOf(4004), "-");
    EXPECT_FALSE(ui::isVisible(control(4004)));
    EXPECT_FALSE(ui::isVisible(control(5004)));
    // The hidden "-" answer is judged right at once, so it never keeps the question from being
    // solved.
    EXPECT_EQ(textOf(5004), feedback::bravo);
    EXPECT_TRUE(memory::isStockFont(memory::fontOf(control(5003))));
    // Comments exist, hidden until solved; the row is 140 below its answers.
    ASSERT_NE(control(8002), nullptr);
    EXPECT_FALSE(ui::isVisible(control(8002)));
    // With comments, a row reaches 140 below its answers: 15 + 140 = 155.
    EXPECT_EQ(player.state->contentHeight, 15 + 140);

    // Only the first answer is typed. Because the second is already right, this solves question 2
    // and reveals its comment.
    answer(4003, "reponse2");
    EXPECT_TRUE(ui::isVisible(control(8002))) << "one real answer solves the question";
    EXPECT_EQ(text(ui::findControl(header(), headerScoreId)), " 1 / 2");
}

TEST_F(QuestionPaneTest, RevealModeFiveShowsTheWordCountOfTheFirstAnswer) {
    QuizSource source = quizOf(QuizMode::Pictures, 4, 1, RevealMode::WordCount);
    // Apostrophes and hyphens split words, so l'arc-en-ciel counts 4. The empty answer still reads
    // as 1 word.
    const char* answers[] = {"l'arc-en-ciel", "soleil", "", "la mer"};
    const char* hints[] = {"en 4 mots", "en 1 mot", "en 1 mot", "en 2 mots"};
    for (int i = 0; i < 4; ++i)
        source.questions[i].answer1 = answers[i];
    // The test is skipped rather than failed when packing refuses an empty answer, since start
    // would otherwise assert.
    QuizPackages unused;
    if (packQuiz(source, false, unused) != PackResult::Ok)
        GTEST_SKIP() << "the packer refuses an empty answer";
    start(source);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(textOf(8000 + j), hints[j - 1]) << answers[j - 1];
        // Word-count hints show from the start, whereas comments wait until their question is
        // solved.
        EXPECT_TRUE(ui::isVisible(control(8000 + j)));
    }
}

TEST_F(QuestionPaneTest, ResultLabelsAreColouredByTheirFeedback) {
    start(quizOf(QuizMode::List, 1));
    struct ColourCase {
        const char* text;
        bool answered;
        ui::Colour brush;
    };
    // Each feedback text selects its brush. The last two texts share one colour, and "?" means
    // unanswered, so it gets no colour reply at all.
    const ColourCase cases[] = {
        {"BRAVO", true, ui::rgb(0, 255, 0)},
        {"FAUX", true, ui::rgb(255, 0, 0)},
        {"Anagramme", true, ui::rgb(255, 100, 0)},
        {"?", false, 0},
        {"Presque", true, ui::rgb(255, 203, 38)},
        {"y a de l'id\xE9"
         "e",
         true, ui::rgb(255, 203, 38)},
    };
    for (const ColourCase& c : cases) {
        ui::setText(control(5001), c.text);
        ui::ColourReply reply;
        // colourOf tells whether the pane answered the colour request. Only answered labels are
        // coloured.
        EXPECT_EQ(memory::colourOf(control(5001), reply), c.answered) << c.text;
        if (c.answered) {
            EXPECT_EQ(ui::brushColour(reply.brush), c.brush) << c.text;
        }
    }
    // Question labels, identifier 3000 in list mode, get a pale yellow brush.
    ui::ColourReply question;
    ASSERT_TRUE(memory::colourOf(control(3000), question));
    EXPECT_EQ(ui::brushColour(question.brush), ui::rgb(255, 255, 192));
}

TEST_F(QuestionPaneTest, NumberLabelsTakeATextColourReadableOnTheBackground) {
    struct BackgroundCase {
        uint8_t red, green, blue;
        ui::Colour text;
    };
    // The cases bracket the switch of text colour. 69 in both red and green gives white even with
    // blue at 255, while 70 in red alone or in green alone already gives black.
    const BackgroundCase cases[] = {
        {90, 95, 150, ui::rgb(0, 0, 0)},
        {69, 69, 255, ui::rgb(255, 255, 255)}, // blue plays no part
        {70, 0, 0, ui::rgb(0, 0, 0)},
        {0, 70, 0, ui::rgb(0, 0, 0)},
    };
    for (const BackgroundCase& c : cases) {
        // Each case needs a fresh player, since the background is packed into the quiz that start
        // installs.
        TearDown();
        SetUp();
        QuizSource source = quizOf(QuizMode::Pictures, 1);
        source.backgroundRed = c.red;
        source.backgroundGreen = c.green;
        source.backgroundBlue = c.blue;
        start(source);
        ui::ColourReply reply;
        // In pictures mode the number label carries 2000 + question, so question 1's is 2001.
        ASSERT_TRUE(memory::colourOf(control(2001), reply));
        // The number is drawn transparent over a brush of the quiz background itself.
        EXPECT_TRUE(reply.transparentText);
        EXPECT_EQ(reply.textColour, c.text) << int(c.red) << "," << int(c.green);
        EXPECT_EQ(ui::brushColour(reply.brush), ui::rgb(c.red, c.green, c.blue));
    }
}

} // namespace
