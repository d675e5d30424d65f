#include "shell/question_pane.h"

#include "shell/accessible_names.h"

#include "answers/answer_edit.h"
#include "answers/answer_field.h"
#include "answers/feedback.h"
#include "answers/judge.h"
#include "answers/text_match.h"
#include "content/progress.h"
#include "media/clip.h"
#include "media/picture.h"
#include "shell/layout.h"
#include "shell/player.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr uint32_t shown = ui::style::child | ui::style::visible;
constexpr uint32_t answerEditStyle =
    ui::style::border | ui::style::tabStop | ui::style::editCenter | ui::style::editAutoHScroll;
constexpr uint32_t resultLabelStyle =
    ui::style::border | ui::style::staticCenter | ui::style::staticCenterImage;

// Number labels, right-aligned before their block, sit a little below the
// top of its first line.
constexpr int numberLabelDrop = 2;
constexpr int numberLabelHeight = 17;

// Geometry of the list: one row of number, question, edit and result.
constexpr int listRowHeight = 25;
constexpr int listContentWidth = 880;
constexpr int listNumberLeft = 26;
constexpr int listNumberWidth = 19;
constexpr int listQuestionLeft = 50;
constexpr int listAnswerLeft = 610;
constexpr int listAnswerWidth = 170;
constexpr int listResultLeft = 790;
constexpr int listResultWidth = 100;

// Geometry of the grids: three blocks to a row, each a picture or clip
// window at the block's left (x0) with the answers under it.
constexpr int gridColumnWidth = 290;
constexpr int gridContentWidth = 890;
// From a column's left to its block's: room for the number label, and for
// the column labels when there are two answers.
constexpr int gridIndentOneAnswer = 46;
constexpr int gridIndentTwoAnswers = 106;
// A block's number label ends a pixel before the block.
constexpr int gridNumberWidth = 27;
constexpr int gridNumberLeftOfBlock = gridNumberWidth + 1;
// The answers sit under the picture, or under a video window.
constexpr int answersBelowPicture = 10;
constexpr int answersBelowVideo = 210;
// The clip blocks' play and stop buttons take the left of the answer lines.
constexpr int clipButtonSize = 20;
constexpr int answerLineHeight = 20;
// The second answer line overlaps the first by a pixel, as do the results.
constexpr int answerLineStep = 19;
constexpr int twoAnswerResultWidth = 60;
// The comment line (a reveal, or the word count) under the answers.
constexpr int commentTopBelowAnswers = 46;
// Bottom of a grid row below its answer line, without and with comments.
constexpr int gridRowBottom = 60;
constexpr int gridRowBottomWithComment = 140;

// What the pane owns, kept as its user data from its initialisation to its
// destruction. It is open from the building of its blocks to its closing,
// which lets go of what it owns.
struct QuestionPane {
    bool open = false;
    ui::BrushHandle successBrush = nullptr;
};

QuestionPane* questionPaneOf(ui::WindowHandle pane) {
    return static_cast<QuestionPane*>(ui::userData(pane));
}

// While the blocks are built: what the answer edits keep, the progress
// file, the row top, and the pictures of the current row of three (kept
// until each is placed).
struct PaneBuild {
    FieldHost* fields = nullptr;
    ProgressReader progress;
    int rowTop = 5;
    ui::BitmapHandle rowPictures[3] = {nullptr, nullptr, nullptr};
    int rowHeight = 0;
};

ui::WindowHandle addControl(ui::WindowHandle pane, ui::ControlKind kind, int id, const char* text,
                            uint32_t styleBits, int x, int y, int width, int height) {
    return ui::createControl(pane, kind, id, text, shown | styleBits, x, y, width, height);
}

// An answer edit filled with the next progress line, limited like a typed
// answer. Judging and the keyboard procedure come once its label exists.
ui::WindowHandle addAnswerEdit(ui::WindowHandle pane, PaneBuild& build, const QuizState& quiz,
                               int id, int x, int y, int width) {
    char line[answerFieldLimit + 1];
    readProgressLine(build.progress, line);
    ui::WindowHandle edit = addControl(pane, ui::ControlKind::Edit, id, line, answerEditStyle, x, y,
                                       width, answerLineHeight);
    ui::setFont(edit, quiz.answerFont, false);
    ui::setEditLimit(edit, answerFieldLimit);
    return edit;
}

void judgeNewEdit(ui::WindowHandle pane, PaneBuild& build, ui::WindowHandle edit) {
    installAnswerEditProc(edit, *build.fields);
    judgeAnswer(*build.fields, pane, ui::controlId(edit));
}

void buildListBlock(ui::WindowHandle pane, PaneBuild& build, QuizState& quiz, int question) {
    const QuestionEntry* entry = questionAt(quiz, question - 1);
    int y = build.rowTop;
    char number[16];
    std::snprintf(number, sizeof number, "%d.", question);
    addControl(pane, ui::ControlKind::Static, numberLabelId(quiz, question), number,
               ui::style::staticRight, listNumberLeft, y + numberLabelDrop, listNumberWidth,
               numberLabelHeight);
    ui::WindowHandle label =
        addControl(pane, ui::ControlKind::Static, questionLabelId, entry ? entry->questionText : "",
                   resultLabelStyle, listQuestionLeft, y, listQuestionWidth, listQuestionHeight);
    ui::setFont(label, quiz.answerFont, false);
    const int editId = answerEditId(quiz, question, 1);
    ui::WindowHandle edit =
        addAnswerEdit(pane, build, quiz, editId, listAnswerLeft, y, listAnswerWidth);
    addControl(pane, ui::ControlKind::Static, resultLabelId(editId), feedback::unanswered,
               resultLabelStyle, listResultLeft, y, listResultWidth, answerLineHeight);
    judgeNewEdit(pane, build, edit);
    build.rowTop = y + listRowHeight;
    quiz.contentWidth = listContentWidth;
    quiz.contentHeight = build.rowTop;
}

// "en N mot(s)": the number of words of the first answer, as a hint.
void formatWordCount(const char* answer, char* text, size_t capacity) {
    int words = countWords(answer);
    std::snprintf(text, capacity, "en %d mot%s", words, words == 1 ? "" : "s");
}

// The pictures of a row are asked for together so that the row takes the
// height of its tallest one.
void loadRowPictures(PaneBuild& build, int firstQuestion) {
    build.rowHeight = 0;
    for (int i = 0; i < 3; ++i) {
        build.rowPictures[i] = loadPicture(questionMediaId(firstQuestion + i), mediaResourceType,
                                           pictureBoxSize, pictureBoxSize);
        int width = pictureBoxSize, height = 0;
        ui::bitmapSize(build.rowPictures[i], width, height);
        build.rowHeight = std::max(build.rowHeight, height);
    }
}

// Where one grid block goes.
struct GridBlock {
    int question;
    const QuestionEntry* entry; // null when the list has no entry for it
    int column;                 // 0 to 2
    int row;
    int x0;        // left of the picture or clip window
    int top;       // top of the row
    int answerTop; // top of the first answer line
};

// The question's picture window, centred in the row's box; its picture is
// set once the answers are restored (showRowPicture). Returns the top of the
// answers.
int addPictureWindow(ui::WindowHandle pane, PaneBuild& build, QuizState& quiz,
                     const GridBlock& block) {
    if (block.column == 0) {
        loadRowPictures(build, block.question);
        if (block.row < maxPictureRows)
            quiz.rowHeights[block.row] = build.rowHeight;
    }
    int pictureWidth = pictureBoxSize, pictureHeight = 0;
    ui::bitmapSize(build.rowPictures[block.column], pictureWidth, pictureHeight);
    addControl(pane, ui::ControlKind::Static, mediaWindowId(block.question), "",
               ui::style::border | ui::style::staticBitmap | ui::style::staticCenterImage,
               block.x0 + (pictureBoxSize - pictureWidth) / 2,
               block.top + (build.rowHeight - pictureHeight) / 2, pictureWidth, pictureHeight);
    return block.top + build.rowHeight + answersBelowPicture;
}

// What the content's width gains once every block is built.
constexpr int contentMarginOneAnswer = 20;
constexpr int contentMarginTwoAnswers = 80;

// Where the labels naming the two answer lines stand, left of a row's first
// block: x in the pane, y below the answer line's top.
constexpr struct { int x, belowAnswerTop; } columnLabelPlaces[2] = {{4, 2}, {3, 22}};

void addColumnLabels(ui::WindowHandle pane, QuizState& quiz, const GridBlock& block) {
    const char* texts[2] = {quiz.columnLabel1, quiz.columnLabel2};
    ui::WindowHandle labels[2];
    for (int k = 0; k < 2; ++k)
        labels[k] = addControl(pane, ui::ControlKind::Static, columnLabelId, texts[k],
                               ui::style::staticLeft, columnLabelPlaces[k].x,
                               block.answerTop + columnLabelPlaces[k].belowAnswerTop,
                               columnLabelWidth, columnLabelHeight);
    for (int k = 0; k < 2; ++k) {
        ui::setFont(labels[k], ui::stockGuiFont(), true);
        if (block.row < maxPictureRows)
            quiz.columnLabels[block.row][k] = labels[k];
    }
}

void addNumberLabel(ui::WindowHandle pane, const QuizState& quiz, const GridBlock& block) {
    char number[16];
    std::snprintf(number, sizeof number, "%d.", block.question);
    addControl(pane, ui::ControlKind::Static, numberLabelId(quiz, block.question), number,
               ui::style::staticRight, block.x0 - gridNumberLeftOfBlock,
               block.answerTop + numberLabelDrop, gridNumberWidth, numberLabelHeight);
}

// The comment, hidden until revealed; in the word-count mode the hint,
// shown at once.
void addCommentLine(ui::WindowHandle pane, const QuizState& quiz, const GridBlock& block) {
    ui::WindowHandle comment =
        addControl(pane, ui::ControlKind::Static, commentLabelId(block.question),
                   block.entry ? block.entry->comment : "", ui::style::staticCenter, block.x0,
                   block.answerTop + commentTopBelowAnswers, pictureBoxSize, commentBandHeight);
    ui::setFont(comment, ui::stockGuiFont(), true);
    if (quiz.revealMode == RevealMode::WordCount) {
        char hint[32];
        formatWordCount(block.entry ? block.entry->answer1 : "", hint, sizeof hint);
        ui::setText(comment, hint);
        ui::showWindow(comment, true);
    } else {
        ui::showWindow(comment, false);
    }
}

// One answer: the edit over its result, both as wide as the block's
// answer area.
void addOneAnswer(ui::WindowHandle pane, PaneBuild& build, QuizState& quiz, const GridBlock& block,
                  int left, int width) {
    int id = answerEditId(quiz, block.question, 1);
    ui::WindowHandle edit = addAnswerEdit(pane, build, quiz, id, left, block.answerTop, width);
    ui::WindowHandle result = addControl(pane, ui::ControlKind::Static, resultLabelId(id),
                                         feedback::unanswered, resultLabelStyle, left,
                                         block.answerTop + answerLineStep, width, answerLineHeight);
    judgeNewEdit(pane, build, edit);
    ui::setFocus(result);
}

// Two answer lines, each an edit with its result at its right.
void addTwoAnswers(ui::WindowHandle pane, PaneBuild& build, QuizState& quiz, const GridBlock& block,
                   int left, int width) {
    for (int k = 1; k <= 2; ++k) {
        int id = answerEditId(quiz, block.question, k);
        int top = block.answerTop + answerLineStep * (k - 1);
        ui::WindowHandle edit =
            addAnswerEdit(pane, build, quiz, id, left, top, width - twoAnswerResultWidth + 1);
        ui::WindowHandle result =
            addControl(pane, ui::ControlKind::Static, resultLabelId(id), feedback::unanswered,
                       resultLabelStyle, left + width - twoAnswerResultWidth, top,
                       twoAnswerResultWidth, answerLineHeight);
        ui::setFont(result, ui::stockGuiFont(), true);
        // A question without a second answer: that edit holds the mark, is
        // judged right, and is out of sight.
        if (k == 2 && block.entry != nullptr && lacksSecondAnswer(*block.entry)) {
            ui::setText(edit, noSecondAnswer);
            ui::showWindow(edit, false);
            ui::showWindow(result, false);
        }
        judgeNewEdit(pane, build, edit);
    }
}

void addClipButtons(ui::WindowHandle pane, const GridBlock& block) {
    constexpr uint32_t style =
        ui::style::tabStop | ui::style::buttonIcon | ui::style::buttonDefPush;
    ui::WindowHandle play =
        addControl(pane, ui::ControlKind::Button, playButtonId(block.question), "", style, block.x0,
                   block.answerTop, clipButtonSize, clipButtonSize);
    ui::setButtonIcon(play, playIconId);
    ui::WindowHandle stop =
        addControl(pane, ui::ControlKind::Button, stopButtonId(block.question), "", style, block.x0,
                   block.answerTop + clipButtonSize, clipButtonSize, clipButtonSize - 1);
    ui::setButtonIcon(stop, stopIconId);
}

// The row's picture goes into its window, unless a restored answer has put
// the answer picture there already.
void showRowPicture(ui::WindowHandle pane, PaneBuild& build, const GridBlock& block) {
    ui::WindowHandle picture = ui::findControl(pane, mediaWindowId(block.question));
    if (ui::staticBitmap(picture) == nullptr)
        ui::setStaticBitmap(picture, build.rowPictures[block.column]);
    else
        ui::deleteBitmap(build.rowPictures[block.column]);
    build.rowPictures[block.column] = nullptr;
}

// False when the block's player cannot be made: the pane then ends with
// this block, its clip window the last thing built.
bool buildGridBlock(ui::WindowHandle pane, PaneBuild& build, QuizState& quiz, int question) {
    const int answers = answerCount(quiz);
    GridBlock block;
    block.question = question;
    block.entry = questionAt(quiz, question - 1);
    block.column = (question - 1) % 3;
    block.row = (question - 1) / 3;
    block.x0 = gridColumnWidth * block.column +
               (answers == 2 ? gridIndentTwoAnswers : gridIndentOneAnswer);
    block.top = build.rowTop;
    block.answerTop = block.top;

    const bool pictures = quiz.quizMode == QuizMode::Pictures;
    if (pictures) {
        block.answerTop = addPictureWindow(pane, build, quiz, block);
    } else {
        // The clip window (none to see for audio) and its player.
        if (!createClipHost(quiz, pane, question, block.x0, block.top))
            return false;
        if (quiz.quizMode == QuizMode::Video)
            block.answerTop = block.top + answersBelowVideo;
    }

    if (answers == 2 && block.column == 0)
        addColumnLabels(pane, quiz, block);
    addNumberLabel(pane, quiz, block);
    if (revealHasCommentLine(quiz.revealMode))
        addCommentLine(pane, quiz, block);

    // Clip blocks keep the answers' left for their buttons.
    const int answerLeft = pictures ? block.x0 : block.x0 + clipButtonSize;
    const int answerWidth = pictures ? pictureBoxSize : pictureBoxSize - clipButtonSize;
    if (answers == 1)
        addOneAnswer(pane, build, quiz, block, answerLeft, answerWidth);
    else
        addTwoAnswers(pane, build, quiz, block, answerLeft, answerWidth);

    if (isClipMode(quiz.quizMode))
        addClipButtons(pane, block);
    if (pictures)
        showRowPicture(pane, build, block);

    int bottom = block.answerTop +
                 (revealHasCommentLine(quiz.revealMode) ? gridRowBottomWithComment : gridRowBottom);
    if (block.column == 0) {
        quiz.contentWidth = gridContentWidth;
        quiz.contentHeight = bottom;
    }
    if (block.column == 2)
        build.rowTop = bottom;
    return true;
}

} // namespace

ui::LogicalFont answerFontRecord() {
    ui::LogicalFont record;
    record.height = 15;
    record.weight = 100;
    return record;
}

ui::Colour paneLabelColour(int backgroundRed, int backgroundGreen) {
    const bool light = backgroundRed > darkBackgroundLimit || backgroundGreen > darkBackgroundLimit;
    return light ? ui::rgb(0, 0, 0) : ui::rgb(255, 255, 255);
}

namespace {

void buildBlocks(ui::WindowHandle pane, QuestionPane& state, QuizState& quiz, FieldHost& fields) {
    state.successBrush = ui::createSolidBrush(ui::rgb(0, 255, 0));
    state.open = true;
    quiz.contentWidth = 0;
    quiz.contentHeight = 0;

    PaneBuild build;
    build.fields = &fields;
    openProgress(build.progress);
    quiz.answerFont = ui::createFont(answerFontRecord());

    for (int question = 1; question <= quiz.questionCount; ++question) {
        if (quiz.quizMode == QuizMode::List) {
            buildListBlock(pane, build, quiz, question);
        } else if (quiz.quizMode > QuizMode::List && quiz.quizMode <= lastQuizMode) {
            // Without a player for this block, the questions after it get
            // none; what was built is still finished off below, so the
            // progress file is let go and the built blocks scroll.
            if (!buildGridBlock(pane, build, quiz, question))
                break;
        }
    }
    quiz.contentWidth += answerCount(quiz) == 2 ? contentMarginTwoAnswers : contentMarginOneAnswer;

    // Pictures of a last row beyond the questions were never placed.
    for (ui::BitmapHandle& unused : build.rowPictures) {
        ui::deleteBitmap(unused);
        unused = nullptr;
    }
    keepUnsavedLines(quiz, build.progress);
    rememberProgressRead(quiz, build.progress);
    closeProgress(build.progress);
    nameQuestionControls(quiz, pane);
    updateScrollRanges(quiz, pane);
}

// The label colours: the pane's own labels on the quiz background, in a
// text colour that stays readable on it; result labels by their feedback.
ui::Result colourPaneLabel(const QuizState& quiz, const QuestionPane& state,
                           ui::WindowHandle control, const ui::Event& event) {
    const int edits = answerFieldCount(quiz);
    const int id = event.id;
    ui::ColourReply& reply = *event.colour;
    if ((id >= numberLabelBase && id <= lastPaintedNumberLabelId(edits)) || id == columnLabelId ||
        (id >= commentLabelId(1) && id <= commentLabelId(edits))) {
        reply.transparentText = true;
        reply.hasTextColour = true;
        reply.textColour = paneLabelColour(quiz.backgroundRed, quiz.backgroundGreen);
        reply.brush = quiz.backgroundBrush;
        return 1;
    }
    if (id >= resultLabelId(answerEditOfField(1)) &&
        id <= resultLabelId(answerEditOfField(edits))) {
        const char* verdict = verdictOf(control);
        if (verdict == feedback::unanswered)
            return 0;
        if (verdict == feedback::bravo)
            reply.brush = state.successBrush;
        else if (verdict == feedback::faux)
            reply.brush = quiz.redBrush;
        else if (verdict == feedback::anagramme)
            reply.brush = quiz.orangeBrush;
        else
            reply.brush = quiz.goldBrush;
        return 1;
    }
    if (id == questionLabelId) {
        reply.brush = quiz.lightYellowBrush;
        return 1;
    }
    return 0;
}

void closePane(ui::WindowHandle pane, QuestionPane& state, const QuizState& quiz) {
    state.open = false;
    ui::deleteBrush(state.successBrush);
    state.successBrush = nullptr;
    // The pictures shown belong to their windows, which go with the pane.
    for (int question = 1; question <= quiz.questionCount; ++question) {
        ui::WindowHandle picture = ui::findControl(pane, mediaWindowId(question));
        ui::deleteBitmap(ui::setStaticBitmap(picture, nullptr));
    }
    // The clip file written last is the pane's to remove.
    deleteLastClipFile();
}

// The pane's blocks and what it owns, kept with the pane.
ui::Result openPane(ui::WindowHandle pane, Player& player) {
    QuestionPane* state = new (std::nothrow) QuestionPane;
    if (state == nullptr)
        return 1;
    ui::setUserData(pane, state);
    buildBlocks(pane, *state, *player.state, player.fields);
    return 1;
}

// The play and stop buttons of the clip blocks (clicks only), and the
// clip windows whose media host could not play their clip.
ui::Result clipButton(const QuizState& quiz, const ui::Event& event) {
    if (!isClipMode(quiz.quizMode))
        return 0;
    if (event.code == ui::notifyClipFailed && event.id >= mediaWindowId(1) &&
        event.id <= mediaWindowId(maxQuestions)) {
        clipRefused(quiz, event.id - mediaWindowBase);
        return 0;
    }
    if (event.code != ui::notifyClicked)
        return 0;
    if (event.id >= playButtonId(1) && event.id <= playButtonId(maxQuestions))
        playQuestionClip(quiz, event.id - playButtonBase);
    else if (event.id >= stopButtonId(1) && event.id <= stopButtonId(maxQuestions))
        stopCurrentClip();
    return 0;
}

} // namespace

ui::Result questionPaneProc(ui::WindowHandle pane, const ui::Event& event) {
    Player* player = playerOf(pane);
    QuestionPane* state = questionPaneOf(pane);
    if (player == nullptr || (state == nullptr && event.kind != ui::EventKind::InitDialog))
        return ui::defaultProcedure(pane, event);
    QuizState& quiz = *player->state;
    switch (event.kind) {
    case ui::EventKind::InitDialog: return openPane(pane, *player);
    case ui::EventKind::ColourStatic: return colourPaneLabel(quiz, *state, event.control, event);
    case ui::EventKind::ColourDialog: event.colour->brush = quiz.backgroundBrush; return 1;
    case ui::EventKind::Size: return resizeQuestionPane(quiz, pane);
    case ui::EventKind::VScroll: return scrollVertically(pane, event);
    case ui::EventKind::HScroll: return scrollHorizontally(pane, event);
    case ui::EventKind::MouseWheel: return wheelInQuestionPane(pane, event);
    case ui::EventKind::Command: return clipButton(quiz, event);
    case ui::EventKind::Close:
        if (state->open)
            closePane(pane, *state, quiz);
        return 0;
    case ui::EventKind::Destroy:
        if (state->open)
            closePane(pane, *state, quiz);
        ui::setUserData(pane, nullptr);
        delete state;
        return 0;
    default: return ui::defaultProcedure(pane, event);
    }
}
