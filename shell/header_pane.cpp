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

ui::WindowHandle addControl(ui::WindowHandle pane, ui::ControlKind kind, int id, const char* text,
                            uint32_t styleBits, int x, int y, int width, int height) {
    return ui::createControl(pane, kind, id, text, shown | styleBits, x, y, width, height);
}

void setGuiFont(ui::WindowHandle control) {
    ui::setFont(control, ui::stockGuiFont(), true);
}

void buildHeader(ui::WindowHandle pane, HeaderPane& header, const QuizState& quiz) {
    ui::WindowHandle link = addControl(pane, ui::ControlKind::Static, headerLinkId, quiz.linkText,
                                       ui::style::staticNotify, 736, 5, 115, linkLabelHeight);
    header.linkFont = ui::createFont(linkFontRecord());
    ui::setFont(link, header.linkFont, false);
    ui::setHandCursor(link);

    setGuiFont(addControl(pane, ui::ControlKind::Static, headerById, "Par :", ui::style::staticLeft,
                          736, 25, 27, 18));
    setGuiFont(addControl(pane, ui::ControlKind::Static, headerAuthorId, quiz.author,
                          ui::style::staticLeft, 763, 25, 85, 18));
    if (quiz.quizMode == QuizMode::Pictures) {
        // The box reaches under the link; it must not paint over it.
        setGuiFont(addControl(pane, ui::ControlKind::Button, headerHideId, "Cacher",
                              ui::style::buttonAutoCheckBox | ui::style::clipSiblings, 666, 5, 65,
                              18));
    }
    setGuiFont(addControl(pane, ui::ControlKind::Button, headerSaveId, "Sauver",
                          ui::style::buttonPush, 666, 25, 55, 18));
    setGuiFont(addControl(pane, ui::ControlKind::Static, headerExplanationId, quiz.explanation,
                          ui::style::staticLeft, 110, 19, 490, 27));
    ui::WindowHandle title = addControl(pane, ui::ControlKind::Static, headerTitleId, quiz.title,
                                        ui::style::staticLeft, 110, 3, 190, 18);
    ui::setFont(title, quiz.titleFont, false);
    setGuiFont(addControl(pane, ui::ControlKind::Static, headerCodeLabelId,
                          " Code :", ui::style::staticLeft, 7, 29, 36, 15));

    char score[32];
    std::snprintf(score, sizeof score, " 0 / %d", quiz.questionCount);
    ui::WindowHandle scoreLabel = addControl(pane, ui::ControlKind::Static, headerScoreId, score,
                                             ui::style::staticCenter, 10, 1, 80, 20);
    ui::setFont(scoreLabel, quiz.scoreFont, false);
    setGuiFont(addControl(pane, ui::ControlKind::Edit, headerCodeId, "", ui::style::editReadOnly,
                          44, 29, 53, 16));

    addControl(pane, ui::ControlKind::Static, headerScoreSeparatorId, "", ui::style::border, 0, 26,
               100, 1);
    addControl(pane, ui::ControlKind::Static, headerLeftSeparatorId, "", ui::style::border, 100, 0,
               1, 50);
    addControl(pane, ui::ControlKind::Static, headerRightSeparatorId, "", ui::style::border, 730, 0,
               1, 50);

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
