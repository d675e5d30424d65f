#include "shell/layout.h"

#include "answers/answer_field.h"

#include <algorithm>

int scrollTarget = 0;

namespace {

// Moves the pane's children by the change of both positions that the last
// range update caused.
struct Positions {
    int horizontal;
    int vertical;
};

Positions readPositions(ui::WindowHandle pane) {
    return {ui::scrollPosition(pane, ui::ScrollBar::Horizontal),
            ui::scrollPosition(pane, ui::ScrollBar::Vertical)};
}

void refreshRangesAndFollow(const QuizState& quiz, ui::WindowHandle pane) {
    Positions before = readPositions(pane);
    updateScrollRanges(quiz, pane);
    Positions after = readPositions(pane);
    if (before.horizontal != after.horizontal || before.vertical != after.vertical)
        ui::scrollWindow(pane, before.horizontal - after.horizontal,
                         before.vertical - after.vertical);
}

// Clamps to the range, lets the bar clamp to its own limit, and moves the
// contents by what the bar actually moved.
void scrollTo(ui::WindowHandle pane, ui::ScrollBar bar, const ui::ScrollInfo& info, int position) {
    position = std::clamp(position, info.minimum, std::max(info.minimum, info.maximum));
    int now = ui::setScrollPosition(pane, bar, position, true);
    int moved = info.position - now;
    if (moved == 0)
        return;
    if (bar == ui::ScrollBar::Vertical)
        ui::scrollWindow(pane, 0, moved);
    else
        ui::scrollWindow(pane, moved, 0);
}

// A control's rectangle in its pane's client coordinates (as scrolled);
// without a pane, in screen coordinates.
ui::Rect placeInPane(ui::WindowHandle pane, ui::WindowHandle control) {
    ui::Rect r = ui::windowRect(control);
    ui::screenToClient(pane, r.left, r.top);
    ui::screenToClient(pane, r.right, r.bottom);
    return r;
}

int rowHeight(const QuizState& quiz, int row) {
    return row >= 0 && row < maxPictureRows ? quiz.rowHeights[row] : 0;
}

// A closing row takes its comment band with it when blocks have one.
int rowBand(const QuizState& quiz, int row) {
    return rowHeight(quiz, row) + (revealHasCommentLine(quiz.revealMode) ? commentBandHeight : 0);
}

} // namespace

int numberLabelId(const QuizState& quiz, int question) {
    return quiz.quizMode == QuizMode::List ? numberLabelBase : gridNumberLabelId(question);
}

// The list has one field a question whatever the quiz's answer count.
int answerEditId(const QuizState& quiz, int question, int answer) {
    if (quiz.quizMode == QuizMode::List)
        return answerEditOf(1, question, 1);
    return answerEditOf(answerCount(quiz), question, answer);
}

void updateScrollRanges(const QuizState& quiz, ui::WindowHandle pane) {
    if (pane == nullptr)
        return;
    ui::Rect client = ui::clientRect(pane);
    int clientWidth = client.right;
    int clientHeight = client.bottom;
    if (quiz.contentWidth <= clientWidth) {
        clientWidth = quiz.contentWidth;
        ui::setScrollPosition(pane, ui::ScrollBar::Horizontal, 0, false);
    }
    if (quiz.contentHeight <= clientHeight) {
        clientHeight = quiz.contentHeight;
        ui::setScrollPosition(pane, ui::ScrollBar::Vertical, 0, false);
    }
    ui::setScrollRange(pane, ui::ScrollBar::Horizontal, 0, quiz.contentWidth - 2, clientWidth - 1,
                       true);
    ui::setScrollRange(pane, ui::ScrollBar::Vertical, 0, quiz.contentHeight - 2, clientHeight - 1,
                       true);
}

ui::Result scrollVertically(ui::WindowHandle pane, const ui::Event& event) {
    ui::ScrollInfo info = ui::scrollInfo(pane, ui::ScrollBar::Vertical);
    int position = info.position;
    switch (event.code) {
    case ui::scrollLineUp: position -= scrollLineStep; break;
    case ui::scrollLineDown: position += scrollLineStep; break;
    case ui::scrollPageUp: position -= info.page; break;
    case ui::scrollPageDown: position += info.page; break;
    case ui::scrollThumbTrack: position = info.trackPosition; break;
    case ui::scrollTop: position = 0; break;
    case ui::scrollBottom: position = info.maximum; break;
    case scrollWheelDown: position += scrollWheelStep; break;
    case scrollWheelUp: position -= scrollWheelStep; break;
    case scrollToTarget: position = scrollTarget; break;
    default: break;
    }
    scrollTo(pane, ui::ScrollBar::Vertical, info, position);
    return 0;
}

ui::Result scrollHorizontally(ui::WindowHandle pane, const ui::Event& event) {
    ui::ScrollInfo info = ui::scrollInfo(pane, ui::ScrollBar::Horizontal);
    int position = info.position;
    switch (event.code) {
    case ui::scrollLineUp: position -= 1; break;
    case ui::scrollLineDown: position += 1; break;
    case ui::scrollPageUp: position -= info.page; break;
    case ui::scrollPageDown: position += info.page; break;
    case ui::scrollThumbTrack: position = info.trackPosition; break;
    default: break;
    }
    scrollTo(pane, ui::ScrollBar::Horizontal, info, position);
    return 0;
}

ui::Result resizeQuestionPane(const QuizState& quiz, ui::WindowHandle pane) {
    refreshRangesAndFollow(quiz, pane);
    return 0;
}

ui::Result wheelInQuestionPane(ui::WindowHandle pane, const ui::Event& event) {
    // Only single notches scroll; faster or finer wheels do nothing.
    ui::Event scroll{ui::EventKind::VScroll};
    if (event.code == ui::wheelNotch)
        scroll.code = scrollWheelUp;
    else if (event.code == -ui::wheelNotch)
        scroll.code = scrollWheelDown;
    else
        return 0;
    ui::postEvent(pane, scroll);
    return 0;
}

void bringAnswerIntoView(const QuizState& quiz, ui::WindowHandle edit) {
    // A margin above the block, or below it when it is taller than the pane.
    constexpr int margin = 5;
    ui::WindowHandle pane = ui::parentOf(edit);
    if (pane == nullptr)
        return;
    const int editId = ui::controlId(edit);
    const int clientHeight = ui::clientRect(pane).bottom;
    ui::Rect editPlace = placeInPane(pane, edit);
    int bottom = editPlace.bottom;
    if (ui::WindowHandle label = resultLabelOf(pane, editId))
        bottom = placeInPane(pane, label).bottom;
    if (editPlace.top >= 0 && bottom <= clientHeight)
        return;
    // The block starts at its picture while that shows (a solved picture
    // may be hidden), else at the edit itself; list mode has no picture.
    int top = editPlace.top;
    ui::WindowHandle picture = ui::findControl(pane, mediaWindowId(fieldOf(quiz, editId).question));
    if (picture != nullptr && ui::isVisible(picture))
        top = std::min(top, placeInPane(pane, picture).top);
    int target = top - margin;
    if (bottom - top > clientHeight)
        target = bottom - clientHeight + margin;
    // The pane keeps the target within its range.
    scrollTarget = ui::scrollPosition(pane, ui::ScrollBar::Vertical) + target;
    ui::sendEvent(pane, ui::Event{ui::EventKind::VScroll, scrollToTarget});
}

void moveControlBy(ui::WindowHandle control, int amount) {
    if (control == nullptr)
        return;
    ui::Rect place = placeInPane(ui::parentOf(control), control);
    ui::moveWindowTo(control, place.left, place.top + amount);
}

void shiftBlock(const QuizState& quiz, BlockShift kind, int amount, int sign, int question) {
    ui::WindowHandle pane = quiz.questionPane;
    ui::WindowHandle picture = ui::findControl(pane, mediaWindowId(question));
    int move = amount * sign;
    switch (kind) {
    case BlockShift::Hide:
    case BlockShift::Show:
    case BlockShift::ShowLast: {
        bool show = kind != BlockShift::Hide;
        ui::showWindow(picture, show);
        ui::showWindow(ui::findControl(pane, commentLabelId(question)), show);
        break;
    }
    case BlockShift::CloseRow:
    case BlockShift::OpenRow:
        // The whole block follows a row that closes or opens above it,
        // hidden comments included, so that nothing floats over the rows.
        moveControlBy(picture, move);
        moveControlBy(ui::findControl(pane, commentLabelId(question)), move);
        break;
    }
    // The column labels name the fields of the row's first block and go
    // where its answers go.
    const int row = (question - 1) / 3;
    if ((question - 1) % 3 == 0 && row < maxPictureRows) {
        for (ui::WindowHandle label : quiz.columnLabels[row])
            moveControlBy(label, move);
    }
    int first = answerEditId(quiz, question, 1);
    moveControlBy(ui::findControl(pane, first), move);
    moveControlBy(resultLabelOf(pane, first), move);
    moveControlBy(ui::findControl(pane, numberLabelId(quiz, question)), move);
    if (answerCount(quiz) == 2) {
        int second = answerEditId(quiz, question, 2);
        moveControlBy(ui::findControl(pane, second), move);
        moveControlBy(resultLabelOf(pane, second), move);
    }
}

void applyHideSolved(QuizState& quiz) {
    // Outside picture mode the box does not exist, which reads as unticked.
    bool ticked = ui::isChecked(ui::findControl(quiz.headerPane, headerHideId));
    int count = std::min(quiz.questionCount, maxQuestions);
    int row = 0;
    if (ticked) {
        int hiddenInRow = 0;
        for (int j = 1; j <= count; ++j) {
            HideState state = quiz.hideState[j];
            if (state == HideState::Hidden)
                ++hiddenInRow;
            const QuestionEntry* entry = questionAt(quiz, j - 1);
            if (entry != nullptr && entry->solved != 0 && state == HideState::Shown) {
                shiftBlock(quiz, BlockShift::Hide, rowHeight(quiz, row), -1, j);
                ++hiddenInRow;
                quiz.hideState[j] = HideState::Hidden;
            }
            if (j % 3 != 0)
                continue;
            // A closed row's third question is RowClosed and does not count,
            // so a row closes once.
            if (hiddenInRow == 3) {
                int band = rowBand(quiz, row);
                for (int k = j + 1; k <= count; ++k)
                    shiftBlock(quiz, BlockShift::CloseRow, band, -1, k);
                quiz.contentHeight -= band;
                quiz.hideState[j] = HideState::RowClosed;
            }
            ++row;
            hiddenInRow = 0;
        }
    } else {
        for (int j = 1; j <= count; ++j) {
            if (quiz.hideState[j] == HideState::Hidden) {
                shiftBlock(quiz, BlockShift::Show, rowHeight(quiz, row), 1, j);
            } else if (quiz.hideState[j] == HideState::RowClosed) {
                shiftBlock(quiz, BlockShift::ShowLast, rowHeight(quiz, row), 1, j);
                int band = rowBand(quiz, row);
                quiz.contentHeight += band;
                for (int k = j + 1; k <= count; ++k)
                    shiftBlock(quiz, BlockShift::OpenRow, band, 1, k);
            }
            quiz.hideState[j] = HideState::Shown;
            if (j % 3 == 0)
                ++row;
        }
    }
    refreshRangesAndFollow(quiz, quiz.questionPane);
    // Hidden pictures left holes and moved controls left copies behind.
    if (quiz.questionPane != nullptr)
        ui::repaintAll(quiz.questionPane);
}
