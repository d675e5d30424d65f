#include "authoring/text_fit.h"

#include "authoring/font_widths.h"
#include "media/picture.h"
#include "platform/codepage.h"
#include "platform/text_lines.h"
#include "platform/tree/window_tree.h"
#include "shell/header_pane.h"
#include "shell/layout.h"
#include "shell/question_pane.h"
#include "shell/startup.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The panes' border, a pixel on each side.
constexpr int paneBorder = 1;

// A label as the player shows it: its text box (inside any border), its
// font, and whether it keeps its text on one line, centred, cutting both
// ends of what is wider.
struct Label {
    LabelFont font;
    int width;
    int height;
    bool oneCentredLine = false;
};

Label headerLabel(int id, LabelFont font) {
    HeaderPlace places[headerPlaceCount];
    headerPlaces(openingHeaderWidth(), places);
    for (const HeaderPlace& place : places)
        if (place.id == id)
            return {font, place.width, place.height};
    return {font, 0, 0};
}

int measureUtf8(LabelFont font, const char* text, size_t length) {
    std::string ansi;
    codepage::fromUtf8(std::string_view(text, length), ansi);
    return ansiTextWidth(font, ansi);
}

// The part of a line wider than the label that a centred label shows:
// the characters wholly inside it.
std::string centredPart(LabelFont font, const std::string& ansi, int width) {
    const int lineWidth = ansiTextWidth(font, ansi);
    const int left = (lineWidth - width) / 2;
    std::string shown;
    int x = 0;
    for (char c : ansi) {
        const int advance = ansiTextWidth(font, std::string_view(&c, 1));
        if (x >= left && x + advance <= left + width)
            shown += c;
        x += advance;
    }
    return shown;
}

// What of the text shows, or nothing when all of it does.
bool shownPart(const Label& label, const std::string& ansi, std::string& shown) {
    if (label.oneCentredLine) {
        if (ansiTextWidth(label.font, ansi) <= label.width)
            return false;
        shown = codepage::toUtf8(centredPart(label.font, ansi, label.width));
        return true;
    }
    const std::string utf8 = codepage::toUtf8(ansi);
    const std::vector<textLines::TextLine> lines =
        textLines::breakLines(utf8, label.width, true, [&](const char* run, size_t length) {
            return measureUtf8(label.font, run, length);
        });
    const size_t visible =
        static_cast<size_t>(std::max(1, label.height / fontWidths(label.font).lineHeight));
    bool cut = lines.size() > visible;
    for (size_t i = 0; i < lines.size() && i < visible; ++i)
        cut = cut || lines[i].width > label.width;
    if (!cut)
        return false;
    shown.clear();
    for (size_t i = 0; i < lines.size() && i < visible; ++i) {
        if (!shown.empty())
            shown += ' ';
        shown += utf8.substr(lines[i].start, lines[i].length);
    }
    return true;
}

// The texts to measure, and where what does not fit is told.
struct FitCheck {
    std::set<std::string> refused; // fields in error
    std::vector<SourceFinding>& warnings;
};

void checkText(const std::string& field, const std::string& ansi, const Label& label,
               FitCheck& check) {
    std::string shown;
    if (ansi.empty() || check.refused.count(field) != 0 || !shownPart(label, ansi, shown))
        return;
    const size_t first = shown.find_first_not_of(' ');
    shown = first == std::string::npos
                ? ""
                : shown.substr(first, shown.find_last_not_of(' ') - first + 1);
    const int lines = std::max(1, label.height / fontWidths(label.font).lineHeight);
    std::string what;
    if (label.oneCentredLine)
        what = "one line of " + std::to_string(label.width) + " px): both ends are cut, and only";
    else
        what = std::to_string(lines) + (lines == 1 ? " line" : " lines") + " of " +
               std::to_string(label.width) + " px): only";
    check.warnings.push_back(
        {field, "does not fit its label (" + what + " \"" + shown +
                    "\" shows (measured in the Linux player's font; the Windows "
                    "player may differ by a few pixels)"});
}

} // namespace

int openingHeaderWidth() {
    const int client = mainWindowWidth - windowTree::frameLeft - windowTree::frameRight;
    return paneWidthIn(client) - 2 * paneBorder;
}

void checkTextsFit(const QuizSource& source, const std::vector<SourceFinding>& refused,
                   std::vector<SourceFinding>& warnings) {
    FitCheck check{{}, warnings};
    for (const SourceFinding& finding : refused)
        check.refused.insert(finding.field);
    checkText("title", source.title, headerLabel(headerTitleId, LabelFont::Title), check);
    checkText("explanation", source.explanation, headerLabel(headerExplanationId, LabelFont::Gui),
              check);
    checkText("author", source.author, headerLabel(headerAuthorId, LabelFont::Gui), check);
    checkText("link", source.linkText, headerLabel(headerLinkId, LabelFont::Link), check);

    const bool list = source.quizMode == QuizMode::List;
    if (!list && source.answersPerQuestion == 2) {
        const Label column = {LabelFont::Gui, columnLabelWidth, columnLabelHeight};
        checkText("column1", source.columnLabel1, column, check);
        checkText("column2", source.columnLabel2, column, check);
    }
    // The list question sits inside a border.
    const Label question = {LabelFont::Answers, listQuestionWidth - 2, listQuestionHeight - 2,
                            true};
    const Label comment = {LabelFont::Gui, pictureBoxSize, commentBandHeight};
    const bool comments = !list && revealCarriesComments(source.revealMode) &&
                          revealHasCommentLine(source.revealMode);
    for (size_t i = 0; i < source.questions.size(); ++i) {
        if (list)
            checkText(questionField(i, "text"), source.questions[i].questionText, question, check);
        if (comments)
            checkText(questionField(i, "comment"), source.questions[i].comment, comment, check);
    }
}
