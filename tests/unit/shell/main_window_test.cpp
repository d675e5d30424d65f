// The main window on the in-memory backend: start-up order, geometry, the
// footer, the wheel, closing and shutdown.
#include "authoring/text_fit.h"
#include "shell_fixture.h"

namespace {

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, StartUpBuildsTheCentredMainWindowWithItsPanesAndFooter) {
    memory::setDesktop({0, 0, 1280, 1024});
    ASSERT_TRUE(startPlayer(player));
    ui::WindowHandle window = player.mainWindow;

    char caption[260];
    ui::getText(window, caption, sizeof caption);
    EXPECT_STREQ(caption, player.state->title);

    // Outer size 930 × 600, centred: (1280 - 930) / 2 and (1024 - 600) / 2.
    ui::Rect frame = ui::windowRect(window);
    expectPlace(frame, 175, 212, 930, 600, "main window");
    EXPECT_TRUE(ui::isVisible(window));
    EXPECT_EQ(memory::largeIconOf(window), ui::StockIcon::Question);

    // Panes exist, the header before the question pane, both shown and laid
    // out from the first size notification.
    ui::Rect client = ui::clientRect(window);
    int w = client.right, h = client.bottom;
    ASSERT_NE(player.state->headerPane, nullptr);
    ASSERT_NE(player.state->questionPane, nullptr);
    EXPECT_EQ(memory::templateOf(player.state->headerPane), 1002);
    EXPECT_EQ(memory::templateOf(player.state->questionPane), 1001);
    std::vector<ui::WindowHandle> children = memory::childrenOf(window);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1], player.state->headerPane);
    EXPECT_EQ(children[2], player.state->questionPane);
    EXPECT_TRUE(ui::isVisible(player.state->headerPane));
    EXPECT_TRUE(ui::isVisible(player.state->questionPane));
    expectPlace(memory::placementOf(player.state->questionPane), 5, 50, w - 11, h - 68,
                "question pane");
    expectPlace(memory::placementOf(player.state->headerPane), 5, 2, w - 11, 49, "header pane");
    // The packer's warnings of texts too wide measure the header as it
    // opens here, on the Linux player's frames.
    EXPECT_EQ(ui::clientRect(player.state->headerPane).right, openingHeaderWidth());

    ui::WindowHandle footer = ui::findControl(window, footerId);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(children[0], footer);
    char footerText[64];
    ui::getText(footer, footerText, sizeof footerText);
    EXPECT_STREQ(footerText, player.state->footerText);
    EXPECT_TRUE(memory::isStockFont(memory::fontOf(footer)));
    expectPlace(memory::placementOf(footer), w - 145, h - 16, 150, 15, "footer");
}

TEST_F(MainWindowTest, SizeLaysOutPanesAndFooterUnlessMinimised) {
    ASSERT_TRUE(startPlayer(player));
    ui::WindowHandle window = player.mainWindow;
    ui::Event size{ui::EventKind::Size, ui::sizeRestored};
    size.width = 800;
    size.height = 500;
    ui::sendEvent(window, size);
    expectPlace(memory::placementOf(player.state->questionPane), 5, 50, 789, 432, "question pane");
    expectPlace(memory::placementOf(player.state->headerPane), 5, 2, 789, 49, "header pane");
    expectPlace(memory::placementOf(ui::findControl(window, footerId)), 655, 484, 150, 15,
                "footer");

    ui::Event minimised{ui::EventKind::Size, ui::sizeMinimized};
    minimised.width = 0;
    minimised.height = 0;
    ui::sendEvent(window, minimised);
    expectPlace(memory::placementOf(player.state->questionPane), 5, 50, 789, 432,
                "after minimising");
}

TEST_F(MainWindowTest, OnlySingleWheelNotchesBecomeScrollRequests) {
    ASSERT_TRUE(startPlayer(player));
    struct WheelCase {
        int delta;
        int posted; // scroll code posted to the question pane, or -1
    };
    const WheelCase cases[] = {
        {120, 501}, {-120, 500}, {240, -1}, {-240, -1}, {30, -1}, {0, -1},
    };
    for (const WheelCase& c : cases) {
        memory::dispatchPosted();
        ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::MouseWheel, c.delta});
        std::vector<ui::Event> posted = memory::postedTo(player.state->questionPane);
        if (c.posted < 0) {
            EXPECT_TRUE(posted.empty()) << "delta " << c.delta;
            continue;
        }
        ASSERT_EQ(posted.size(), 1u) << "delta " << c.delta;
        EXPECT_EQ(posted[0].kind, ui::EventKind::VScroll);
        EXPECT_EQ(posted[0].code, c.posted);
    }
}

TEST_F(MainWindowTest, FooterIsPaintedWithTheFooterBrushAndOtherStaticsAreNot) {
    ASSERT_TRUE(startPlayer(player));
    ui::ColourReply reply;
    ASSERT_TRUE(memory::colourOf(ui::findControl(player.mainWindow, footerId), reply));
    EXPECT_EQ(ui::brushColour(reply.brush), ui::rgb(212, 208, 200));
    EXPECT_FALSE(reply.transparentText);

    ui::WindowHandle other = ui::createControl(player.mainWindow, ui::ControlKind::Static, 77, "",
                                               ui::style::child, 0, 0, 1, 1);
    EXPECT_FALSE(memory::colourOf(other, reply));
}

TEST_F(MainWindowTest, ClosingSavesWhileTheAnswerEditsStillExistThenEndsTheLoop) {
    ASSERT_TRUE(startPlayer(player));
    ui::WindowHandle pane = player.state->questionPane;
    ui::setText(ui::findControl(pane, 4001), "la mer");

    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    EXPECT_FALSE(memory::isLive(pane));
    EXPECT_TRUE(memory::isLive(player.mainWindow)) << "closing does not destroy the main window";
    EXPECT_EQ(ui::runMessageLoop(pane, nullptr, nullptr), 0);

    std::ifstream saved("Quiz.txt", std::ios::binary);
    ASSERT_TRUE(saved) << "the progress file is written in the current directory";
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(0, 8), "la mer\r\n");
}

TEST_F(MainWindowTest, AFailedSaveIsToldAndClosingAsksWhetherToLoseTheAnswers) {
    start(quizOf(QuizMode::List, 2));
    ui::setText(control(4001), "la mer");
    failReplaceStepForTesting(ReplaceStep::Create);
    const std::string failure = "Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9"
                                "es dans Quiz.txt.";

    ui::sendEvent(header(), ui::Event{ui::EventKind::Command, ui::notifyClicked, 27});
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    ASSERT_EQ(memory::messages().size(), 2u) << "Sauver and F2 each tell it";
    for (const memory::MessageRecord& told : memory::messages()) {
        EXPECT_EQ(told.text, failure);
        EXPECT_EQ(told.caption, "Zorbe");
        EXPECT_EQ(told.icon, ui::MessageIcon::Error);
        EXPECT_FALSE(told.yesNo);
    }

    // No: the window stays open, with every answer.
    memory::answerQuestionsWith(false);
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    ASSERT_EQ(memory::messages().size(), 3u);
    const memory::MessageRecord& asked = memory::messages().back();
    EXPECT_EQ(asked.text, failure + "\nFermer sans enregistrer ?");
    EXPECT_EQ(asked.icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(asked.yesNo);
    ASSERT_TRUE(memory::isLive(pane()));
    EXPECT_EQ(textOf(4001), "la mer");
    EXPECT_TRUE(memory::postedTo(nullptr).empty()) << "no quit was posted";

    // Once the save works again, closing saves and asks nothing.
    failReplaceStepForTesting(ReplaceStep::None);
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    EXPECT_EQ(memory::messages().size(), 3u);
    EXPECT_FALSE(memory::isLive(pane()));
    EXPECT_EQ(readProgress(), "la mer\r\n\r\n");
}

// Another window saved since this one read the file: every save asks
// before replacing its answers. No saves nothing; closing then asks whether
// to close without saving.
TEST_F(MainWindowTest, AnswersAnotherWindowSavedAreReplacedOnlyWhenThePlayerSaysSo) {
    writeProgress("alpha\r\n\r\n");
    start(quizOf(QuizMode::List, 2));
    ui::setText(control(4002), "beta");
    ui::sendEvent(control(4002), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    EXPECT_TRUE(memory::messages().empty()) << "the file is as this window read it";
    EXPECT_EQ(readProgress(), "alpha\r\nbeta\r\n");

    // The other window, which read the file before, saves its own answers.
    writeProgress("gamma\r\n\r\n");
    const std::string question = "Les r\xE9ponses de Quiz.txt ont \xE9t\xE9 modifi\xE9"
                                 "es par une autre fen\xEAtre depuis leur ouverture.\n"
                                 "Les remplacer par celles de cette fen\xEAtre ?";
    memory::answerQuestionsWith(false);
    ui::sendEvent(header(), ui::Event{ui::EventKind::Command, ui::notifyClicked, 27});
    ui::sendEvent(control(4002), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    ASSERT_EQ(memory::messages().size(), 2u) << "Sauver and F2 each ask";
    for (const memory::MessageRecord& asked : memory::messages()) {
        EXPECT_EQ(asked.text, question);
        EXPECT_EQ(asked.caption, "Zorbe");
        EXPECT_EQ(asked.icon, ui::MessageIcon::Warning);
        EXPECT_TRUE(asked.yesNo);
    }
    EXPECT_EQ(readProgress(), "gamma\r\n\r\n") << "No saves nothing";

    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    ASSERT_EQ(memory::messages().size(), 4u);
    EXPECT_EQ(memory::messages()[2].text, question);
    EXPECT_EQ(memory::messages()[3].text, "Fermer sans enregistrer ?");
    EXPECT_TRUE(memory::messages()[3].yesNo);
    ASSERT_TRUE(memory::isLive(pane())) << "No to both keeps the window";
    EXPECT_EQ(readProgress(), "gamma\r\n\r\n");

    // Yes replaces them; the file is then this window's, and the next save
    // asks nothing.
    memory::answerQuestionsWith(true);
    ui::sendEvent(control(4002), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    EXPECT_EQ(memory::messages().size(), 5u);
    EXPECT_EQ(readProgress(), "alpha\r\nbeta\r\n");
    ui::setText(control(4001), "delta");
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    EXPECT_EQ(memory::messages().size(), 5u);
    EXPECT_FALSE(memory::isLive(pane()));
    EXPECT_EQ(readProgress(), "delta\r\nbeta\r\n");
}

// Nothing is lost by writing over a file that is gone or empty, nor over
// one this window wrote itself: no question then.
TEST_F(MainWindowTest, NoQuestionWhereNoOtherAnswersWouldBeLost) {
    start(quizOf(QuizMode::List, 1));
    for (const char* other : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        if (other != nullptr)
            writeProgress(other);
        else
            std::filesystem::remove(directory / "Quiz.txt");
        ui::setText(control(4001), "la mer");
        ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
        EXPECT_EQ(readProgress(), "la mer\r\n");
    }
    EXPECT_TRUE(memory::messages().empty());
}

TEST_F(MainWindowTest, YesClosesWithoutSaving) {
    start(quizOf(QuizMode::List, 1));
    failReplaceStepForTesting(ReplaceStep::Rename);
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    failReplaceStepForTesting(ReplaceStep::None);
    ASSERT_EQ(memory::messages().size(), 1u);
    EXPECT_TRUE(memory::messages()[0].yesNo);
    EXPECT_FALSE(memory::isLive(pane())) << "Yes, the default answer here, closes";
}

TEST_F(MainWindowTest, APlayerShowingFewerFieldsThanTheFileKeepsTheRestOfIt) {
    // A damaged player shows the sample quiz: its save must leave the
    // answers of the quiz the file belongs to.
    std::string file;
    for (int i = 1; i <= 30; ++i)
        file += "reponse " + std::to_string(i) + "\r\n";
    writeProgress(file);
    ASSERT_TRUE(startPlayer(player));
    const int shown = player.state->questionCount;
    ASSERT_LT(shown, 30);
    ui::setText(control(4001), "nouveau");
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    std::string expected = "nouveau\r\n";
    for (int i = 2; i <= 30; ++i)
        expected += "reponse " + std::to_string(i) + "\r\n";
    EXPECT_EQ(readProgress(), expected);
}

TEST_F(MainWindowTest, ShutdownReleasesEveryFontAndBrush) {
    ASSERT_TRUE(startPlayer(player));
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    ui::runMessageLoop(player.state->questionPane, nullptr, nullptr);
    const ui::WindowHandle window = player.mainWindow;
    shutDownPlayer(player);
    EXPECT_EQ(playerOf(window), nullptr);
    EXPECT_EQ(memory::liveBrushes(), 0);
    EXPECT_EQ(memory::liveFonts(), 0);
}

TEST_F(MainWindowTest, ARefusedWindowClassIsToldAndNothingIsBuilt) {
    memory::failNextRegistration();
    EXPECT_FALSE(startPlayer(player));
    ASSERT_EQ(memory::messages().size(), 1u);
    EXPECT_EQ(memory::messages()[0].text, "Erreur dans la cr\xE9"
                                          "ation de la fen\xEA"
                                          "tre principale");
    EXPECT_EQ(memory::messages()[0].caption, "Zorbe");
    EXPECT_EQ(memory::messages()[0].icon, ui::MessageIcon::Information);
    EXPECT_TRUE(memory::topLevelWindows().empty());
    EXPECT_EQ(memory::liveBrushes(), 0);
    memory::failNextRegistration();
    EXPECT_EQ(runPlayer(), 0);
}

// Every save the player makes tells the platform why: the user's "Sauver"
// and F2, or closing. A save declined or failed tells nothing.
TEST_F(MainWindowTest, EachSaveTellsThePlatformWhyItWasMade) {
    start(quizOf(QuizMode::List, 2));
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    ui::sendEvent(header(), ui::Event{ui::EventKind::Command, ui::notifyClicked, 27});
    writeProgress("ailleurs\r\n\r\n");
    memory::answerQuestionsWith(false);
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    failReplaceStepForTesting(ReplaceStep::Create);
    memory::answerQuestionsWith(true);
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    failReplaceStepForTesting(ReplaceStep::None);
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});

    const std::vector<memory::SaveRecord>& saves = memory::progressSaves();
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].reason, ui::SaveReason::UserAsked);
    EXPECT_EQ(saves[1].reason, ui::SaveReason::UserAsked);
    EXPECT_EQ(saves[2].reason, ui::SaveReason::Closing);
    for (const memory::SaveRecord& save : saves)
        EXPECT_EQ(save.path, "Quiz.txt");
}

// A platform that learns it could not keep a save (a page whose storage is
// refused) makes it a failed save: told, asked about on closing, and never
// reported as kept.
TEST_F(MainWindowTest, ASaveThePlatformCouldNotKeepHasFailed) {
    start(quizOf(QuizMode::List, 2));
    ui::setText(control(4001), "la mer");
    memory::keepProgressSaves(false);
    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    const std::string failure = "Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9"
                                "es dans Quiz.txt.";
    ASSERT_EQ(memory::messages().size(), 1u);
    EXPECT_EQ(memory::messages()[0].text, failure);
    EXPECT_EQ(memory::messages()[0].icon, ui::MessageIcon::Error);
    ui::setText(control(4001), "le ciel");
    EXPECT_EQ(ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::KeepState}), 0);
    EXPECT_EQ(memory::messages().size(), 1u) << "a quiet save tells nothing";

    memory::answerQuestionsWith(false);
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    ASSERT_EQ(memory::messages().size(), 2u);
    EXPECT_EQ(memory::messages()[1].text, failure + "\nFermer sans enregistrer ?");
    EXPECT_TRUE(memory::isLive(pane()));

    memory::keepProgressSaves(true);
    EXPECT_EQ(ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::KeepState}), 1);
    EXPECT_EQ(readProgress(), "le ciel\r\n\r\n");
}

// The save a platform asks for when it may end the player unannounced shows
// and asks nothing: it saves this window's answers, but never over those
// another window saved since; the user's next save asks as ever.
TEST_F(MainWindowTest, AQuietSaveNeverReplacesAnotherWindowsAnswers) {
    start(quizOf(QuizMode::List, 2));
    const ui::Event keep{ui::EventKind::KeepState};
    ui::setText(control(4001), "alpha");
    EXPECT_EQ(ui::sendEvent(player.mainWindow, keep), 1);
    EXPECT_EQ(readProgress(), "alpha\r\n\r\n");

    // Another window saves: with nothing new here, nothing is lost.
    writeProgress("ailleurs\r\n\r\n");
    EXPECT_EQ(ui::sendEvent(player.mainWindow, keep), 1);
    EXPECT_EQ(readProgress(), "ailleurs\r\n\r\n");
    // New answers here are not kept, and the other window's stay.
    ui::setText(control(4002), "beta");
    EXPECT_EQ(ui::sendEvent(player.mainWindow, keep), 0);
    EXPECT_EQ(readProgress(), "ailleurs\r\n\r\n");
    EXPECT_TRUE(memory::messages().empty());

    ui::sendEvent(control(4001), ui::Event{ui::EventKind::KeyUp, ui::keyF2});
    ASSERT_EQ(memory::messages().size(), 1u);
    EXPECT_TRUE(memory::messages()[0].yesNo);
    EXPECT_EQ(readProgress(), "alpha\r\nbeta\r\n");
    ui::setText(control(4002), "gamma");
    EXPECT_EQ(ui::sendEvent(player.mainWindow, keep), 1);
    EXPECT_EQ(readProgress(), "alpha\r\ngamma\r\n");

    const std::vector<memory::SaveRecord>& saves = memory::progressSaves();
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].reason, ui::SaveReason::Quiet);
    EXPECT_EQ(saves[1].reason, ui::SaveReason::UserAsked);
    EXPECT_EQ(saves[2].reason, ui::SaveReason::Quiet);
}

// What follows the message loop runs once it has ended, with its exit code:
// on the desktop before runMessageLoop returns.
TEST_F(MainWindowTest, WhatFollowsTheLoopRunsOnceWithItsExitCode) {
    start(quizOf(QuizMode::List, 2));
    ui::sendEvent(player.mainWindow, ui::Event{ui::EventKind::Close});
    std::vector<int> ended;
    const ui::LoopEnded note = [](int exitCode, void* context) {
        static_cast<std::vector<int>*>(context)->push_back(exitCode);
    };
    EXPECT_EQ(ui::runMessageLoop(pane(), note, &ended), 0);
    EXPECT_EQ(ended, std::vector<int>{0});
}

} // namespace
