#include "shell/header_pane.h"

#include "content/progress.h"
#include "shell/layout.h"
#include "shell/player.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

namespace {

constexpr uint32_t shown = ui::style::child | ui::style::visible;

// The link label's text colour on the header brush.
constexpr ui::Colour linkColour = ui::rgb(50, 50, 255);
constexpr ui::Colour headerColour = ui::rgb(128, 128, 255);

// What the pane owns, from its initialisation to its destruction; the pane
// keeps it as its user data.
struct HeaderPane {
    ui::BrushHandle brush = nullptr;
    ui::FontHandle linkFont = nullptr;
};

HeaderPane* headerOf(ui::WindowHandle pane) {
    return static_cast<HeaderPane*>(ui::userData(pane));
}

// Which font a header control is given when it is made.
enum class HeaderFont { None, Gui, Link, Title, Score };

// The header's controls in the order they are made (their stacking order),
// with their places at creation; Size then moves them to the pane's width.
struct HeaderControl {
    ui::ControlKind kind;
    int id;
    uint32_t style;
    int x, y, width, height;
    HeaderFont font;
};

constexpr HeaderControl headerControls[] = {
    {ui::ControlKind::Static, headerLinkId, ui::style::staticNotify, 736, 5, 115, linkLabelHeight,
     HeaderFont::Link},
    {ui::ControlKind::Static, headerById, ui::style::staticLeft, 736, 25, 27, 18, HeaderFont::Gui},
    {ui::ControlKind::Static, headerAuthorId, ui::style::staticLeft, 763, 25, 85, 18,
     HeaderFont::Gui},
    // The box reaches under the link; it must not paint over it.
    {ui::ControlKind::Button, headerHideId, ui::style::buttonAutoCheckBox | ui::style::clipSiblings,
     666, 5, 65, 18, HeaderFont::Gui},
    {ui::ControlKind::Button, headerSaveId, ui::style::buttonPush, 666, 25, 55, 18,
     HeaderFont::Gui},
    {ui::ControlKind::Static, headerExplanationId, ui::style::staticLeft, 110, 19, 490, 27,
     HeaderFont::Gui},
    {ui::ControlKind::Static, headerTitleId, ui::style::staticLeft, 110, 3, 190, 18,
     HeaderFont::Title},
    {ui::ControlKind::Static, headerCodeLabelId, ui::style::staticLeft, 7, 29, 36, 15,
     HeaderFont::Gui},
    {ui::ControlKind::Static, headerScoreId, ui::style::staticCenter, 10, 1, 80, 20,
     HeaderFont::Score},
    {ui::ControlKind::Edit, headerCodeId, ui::style::editReadOnly, 44, 29, 53, 16, HeaderFont::Gui},
    {ui::ControlKind::Static, headerScoreSeparatorId, ui::style::border, 0, 26, 100, 1,
     HeaderFont::None},
    {ui::ControlKind::Static, headerLeftSeparatorId, ui::style::border, 100, 0, 1, 50,
     HeaderFont::None},
    {ui::ControlKind::Static, headerRightSeparatorId, ui::style::border, 730, 0, 1, 50,
     HeaderFont::None},
};

// A control's text when it is made; score holds the score's.
const char* headerText(int id, const QuizState& quiz, const char* score) {
    switch (id) {
    case headerLinkId: return quiz.linkText;
    case headerById: return "Par :";
    case headerAuthorId: return quiz.author;
    case headerHideId: return "Cacher";
    case headerSaveId: return "Sauver";
    case headerExplanationId: return quiz.explanation;
    case headerTitleId: return quiz.title;
    case headerCodeLabelId: return " Code :";
    case headerScoreId: return score;
    default: return "";
    }
}

void setHeaderFont(ui::WindowHandle control, HeaderFont font, const HeaderPane& header,
                   const QuizState& quiz) {
    switch (font) {
    case HeaderFont::None: return;
    case HeaderFont::Gui: ui::setFont(control, ui::stockGuiFont(), true); return;
    case HeaderFont::Link: ui::setFont(control, header.linkFont, false); return;
    case HeaderFont::Title: ui::setFont(control, quiz.titleFont, false); return;
    case HeaderFont::Score: ui::setFont(control, quiz.scoreFont, false); return;
    }
}

void buildHeader(ui::WindowHandle pane, HeaderPane& header, const QuizState& quiz) {
    header.linkFont = ui::createFont(linkFontRecord());
    char score[32];
    std::snprintf(score, sizeof score, " 0 / %d", quiz.questionCount);
    for (const HeaderControl& c : headerControls) {
        // "Cacher" hides solved pictures: other quizzes have none.
        if (c.id == headerHideId && quiz.quizMode != QuizMode::Pictures)
            continue;
        ui::WindowHandle control =
            ui::createControl(pane, c.kind, c.id, headerText(c.id, quiz, score), shown | c.style,
                              c.x, c.y, c.width, c.height);
        setHeaderFont(control, c.font, header, quiz);
        if (c.id == headerLinkId)
            ui::setHandCursor(control);
        // A screen reader says the new score as it says a new verdict.
        if (c.id == headerScoreId)
            ui::setAccessibleName(control, ui::AccessibleRole::Status, "Score");
        if (c.id == headerCodeId)
            ui::setAccessibleName(control, ui::AccessibleRole::TextField, "Code");
    }
    header.brush = ui::createSolidBrush(headerColour);
}

void layoutHeader(ui::WindowHandle pane, int width) {
    HeaderPlace places[headerPlaceCount];
    headerPlaces(width, places);
    for (const HeaderPlace& place : places) {
        ui::WindowHandle control = ui::findControl(pane, place.id);
        if (control == nullptr)
            continue;
        ui::moveWindow(control, place.x, place.y, place.width, place.height);
        if (place.repaint)
            ui::invalidate(control);
    }
    // Placed last, the "Cacher" box came above the link, whose first
    // characters it covers: the link must read whole.
    ui::raiseWindow(ui::findControl(pane, headerLinkId));
}

ui::Result colourHeaderLabel(const HeaderPane& header, const ui::Event& event) {
    switch (event.id) {
    case headerLinkId:
        event.colour->transparentText = true;
        event.colour->hasTextColour = true;
        event.colour->textColour = linkColour;
        event.colour->brush = header.brush;
        return 1;
    default:
        // The labels, the read-only code edit and the "Cacher" box.
        if (event.id < headerFirstPaintedId || event.id > headerLastPaintedId)
            return 0;
        event.colour->transparentText = true;
        event.colour->brush = header.brush;
        return 1;
    }
}

// The pane's controls and what it owns, kept with the pane.
ui::Result openHeader(ui::WindowHandle pane, const QuizState& quiz) {
    HeaderPane* header = new (std::nothrow) HeaderPane;
    if (header == nullptr)
        return 1;
    ui::setUserData(pane, header);
    buildHeader(pane, *header, quiz);
    return 1;
}

void closeHeader(ui::WindowHandle pane, HeaderPane* header) {
    ui::setUserData(pane, nullptr);
    ui::deleteBrush(header->brush);
    ui::deleteFont(header->linkFont);
    delete header;
}

} // namespace

void headerPlaces(int width, HeaderPlace (&places)[headerPlaceCount]) {
    const HeaderPlace all[headerPlaceCount] = {
        {headerTitleId, 110, 3, width - 350, 18, false},
        {headerLinkId, width - 134, 0, 115, linkLabelHeight, false},
        {headerById, width - 134, 25, 26, 18, false},
        {headerAuthorId, width - 107, 25, 105, 18, true},
        {headerSaveId, width - 204, 25, 55, 18, true},
        {headerExplanationId, 110, 19, width - 324, 28, true},
        {headerRightSeparatorId, width - 145, 0, 1, 50, true},
        {headerHideId, width - 204, 0, 85, 18, true},
    };
    std::copy(std::begin(all), std::end(all), std::begin(places));
}

// Three quarters of the label's height, as a character height.
ui::LogicalFont linkFontRecord() {
    ui::LogicalFont record;
    record.height = -(linkLabelHeight * 3 / 4);
    record.weight = 400;
    record.underline = true;
    return record;
}

ui::Result headerPaneProc(ui::WindowHandle pane, const ui::Event& event) {
    const Player* player = playerOf(pane);
    HeaderPane* header = headerOf(pane);
    if (player == nullptr || (header == nullptr && event.kind != ui::EventKind::InitDialog))
        return ui::defaultProcedure(pane, event);
    QuizState& quiz = *player->state;
    switch (event.kind) {
    case ui::EventKind::InitDialog: return openHeader(pane, quiz);
    case ui::EventKind::Size: layoutHeader(pane, event.width); return 0;
    case ui::EventKind::Command:
        if (event.code != ui::notifyClicked)
            return 0;
        switch (event.id) {
        case headerLinkId: ui::openWithShell(quiz.linkText); return 0;
        case headerSaveId: saveProgressTellingFailure(quiz); return 0;
        case headerHideId: applyHideSolved(quiz); return 0;
        default: return 0;
        }
    case ui::EventKind::ColourStatic: return colourHeaderLabel(*header, event);
    case ui::EventKind::ColourDialog: event.colour->brush = header->brush; return 1;
    case ui::EventKind::Destroy: closeHeader(pane, header); return 0;
    // What the header does not handle (a wheel turn among them) goes on as
    // the platform takes it, up to the main window.
    default: return ui::defaultProcedure(pane, event);
    }
}
