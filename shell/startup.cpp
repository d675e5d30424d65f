#include "shell/startup.h"

#include "content/content_loader.h"
#include "content/progress.h"
#include "media/clip.h"
#include "shell/header_pane.h"
#include "shell/layout.h"
#include "shell/question_pane.h"

namespace {

// The panes and the footer follow the main window's client size.
void layoutMainWindow(ui::WindowHandle window, const QuizState& quiz, int width, int height) {
    ui::moveWindow(quiz.questionPane, 5, 50, paneWidthIn(width), height - 68);
    ui::moveWindow(quiz.headerPane, 5, 2, paneWidthIn(width), 49);
    ui::moveWindow(ui::findControl(window, footerId), width - 145, height - 16, 150, 15);
}

// Places a window in the middle of the desktop; the halves truncate toward
// zero, as integer division does.
void centreOnDesktop(ui::WindowHandle window) {
    ui::Rect desktop = ui::desktopRect();
    ui::Rect frame = ui::windowRect(window);
    int x = desktop.left + (ui::widthOf(desktop) - ui::widthOf(frame)) / 2;
    int y = desktop.top + (ui::heightOf(desktop) - ui::heightOf(frame)) / 2;
    ui::moveWindowTo(window, x, y);
}

// The footer line, in the bottom right-hand corner once the window has its
// size.
void addFooter(ui::WindowHandle window, const QuizState& quiz) {
    ui::Rect client = ui::clientRect(window);
    ui::WindowHandle footer =
        ui::createControl(window, ui::ControlKind::Static, footerId, quiz.footerText,
                          ui::style::child | ui::style::visible, 720, client.bottom - 16, 140, 15);
    ui::setFont(footer, ui::stockGuiFont(), true);
}

} // namespace

ui::Result mainWindowProc(ui::WindowHandle window, const ui::Event& event) {
    if (event.kind == ui::EventKind::Create) {
        ui::setLargeIcon(window, ui::StockIcon::Question);
        return 0;
    }
    // The window leads to its player from right after its creation (the
    // footer is made then) until shutdown.
    const Player* player = playerOf(window);
    if (player == nullptr)
        return ui::defaultProcedure(window, event);
    QuizState& quiz = *player->state;
    switch (event.kind) {
    case ui::EventKind::Size:
        if (event.code != ui::sizeMinimized)
            layoutMainWindow(window, quiz, event.width, event.height);
        return 0;
    case ui::EventKind::Close:
        // The answer edits still exist here: save before the pane goes. The
        // main window itself stays until the process ends. A player whose
        // answers could not be saved may keep the window, and the answers.
        if (!saveProgressBeforeClosing(quiz))
            return 0;
        [[fallthrough]];
    case ui::EventKind::Destroy:
        ui::destroyWindow(quiz.questionPane);
        ui::postQuit(0);
        return 0;
    case ui::EventKind::KeepState: return saveProgressQuietly(quiz) ? 1 : 0;
    case ui::EventKind::ColourStatic:
        if (event.id != footerId)
            return 0;
        event.colour->brush = player->footerBrush;
        return 1;
    // A turn anywhere in the window scrolls the questions.
    case ui::EventKind::MouseWheel: return wheelInQuestionPane(quiz.questionPane, event);
    default: return ui::defaultProcedure(window, event);
    }
}

bool startPlayer(Player& player) {
    if (!ui::registerWindowClass(mainWindowClass, mainWindowProc)) {
        ui::messageBox("Erreur dans la cr\xE9"
                       "ation de la fen\xEA"
                       "tre principale",
                       "Zorbe", ui::MessageIcon::Information);
        return false;
    }
    player.footerBrush = ui::createSolidBrush(ui::faceColour);
    player.state = new QuizState;
    QuizState& quiz = *player.state;
    loadContent(quiz);
    mediaStartup(quiz);
    player.fields = FieldHost{&quiz, applyHideSolved, bringAnswerIntoView};

    ui::WindowHandle window =
        ui::createMainWindow(mainWindowClass, quiz.title, mainWindowWidth, mainWindowHeight);
    player.mainWindow = window;
    // Every window of the player reaches the quiz through this one.
    ui::setUserData(window, &player);
    addFooter(window, quiz);
    centreOnDesktop(window);

    quiz.headerPane = ui::createPane(window, headerPaneTemplate, headerPaneProc, 0);
    ui::showWindow(quiz.headerPane, true);
    // The questions scroll both ways when they outgrow the pane.
    quiz.questionPane = ui::createPane(window, questionPaneTemplate, questionPaneProc,
                                       ui::style::vScroll | ui::style::hScroll);

    warnWhenClipsCannotPlay(quiz);

    ui::showWindow(window, true);
    ui::showWindow(quiz.questionPane, true);
    ui::sendEvent(quiz.questionPane, ui::Event{ui::EventKind::VScroll, ui::scrollTop});
    return true;
}

void shutDownPlayer(Player& player) {
    ui::destroyWindow(player.state->questionPane);
    ui::destroyWindow(player.state->headerPane);
    // In the clip modes this also takes the main window, before the media
    // host goes.
    mediaShutdown(*player.state, player.mainWindow);
    ui::setUserData(player.mainWindow, nullptr);
    ui::deleteBrush(player.footerBrush);
    delete player.state;
    player = Player{};
}

int runPlayer() {
    // Where the message loop runs on after this returns (a web page), the
    // player outlives the call; it goes when the loop ends.
    Player* player = new Player;
    if (!startPlayer(*player)) {
        delete player;
        return 0;
    }
    const ui::LoopEnded ended = [](int, void* context) {
        Player* done = static_cast<Player*>(context);
        shutDownPlayer(*done);
        delete done;
    };
    return ui::runMessageLoop(player->state->questionPane, ended, player);
}
