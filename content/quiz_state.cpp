/*
 * Sets up and tears down the one application record, and answers the small questions about it that
 * other code shares. The constructor makes the score and title fonts and the background and four
 * colour brushes, and fills in a default list quiz of two questions with one answer each, which
 * the content loader then overwrites. The destructor releases every handle it finds set, including
 * the answer font the question pane makes, then frees the question list. appendQuestion and
 * questionAt keep and walk a doubly linked list through firstQuestion and lastQuestion.
 */
#include "content/quiz_state.h"

#include "platform/text_copy.h"

#include <cstring>
#include <new>

namespace {

// The fonts and colours every quiz starts with.
constexpr int scoreFontHeight = 25; // cell height
constexpr int scoreFontWeight = 400;
constexpr const char* scoreFontFace = "Arial";
constexpr int titleFontHeight = -15; // character height
constexpr int titleFontWeight = 700;

constexpr uint8_t defaultRed = 90;
constexpr uint8_t defaultGreen = 95;
constexpr uint8_t defaultBlue = 150;

constexpr ui::Colour redColour = ui::rgb(255, 0, 0);
constexpr ui::Colour orangeColour = ui::rgb(255, 100, 0);
constexpr ui::Colour goldColour = ui::rgb(255, 203, 38);
constexpr ui::Colour lightYellowColour = ui::rgb(255, 255, 192);

// A handle is deleted only when set and is then nulled, so releasing a brush twice, or one never
// made, does nothing.
void releaseBrush(ui::BrushHandle& brush) {
    if (brush)
        ui::deleteBrush(brush);
    brush = nullptr;
}

void releaseFont(ui::FontHandle& font) {
    if (font)
        ui::deleteFont(font);
    font = nullptr;
}

} // namespace

ui::LogicalFont titleFontRecord() {
    ui::LogicalFont record;
    record.height = titleFontHeight;
    record.weight = titleFontWeight;
    record.italic = true;
    return record;
}

QuizState::QuizState() {
    ui::LogicalFont score;
    score.height = scoreFontHeight;
    score.weight = scoreFontWeight;
    copyText(scoreFontFace, score.faceName, sizeof score.faceName);
    scoreFont = ui::createFont(score);

    titleFont = ui::createFont(titleFontRecord());

    quizMode = QuizMode::List;
    copyText("nom du zorbe", title, textCapacity);
    copyText(" createur", author, textCapacity);

    backgroundRed = defaultRed;
    backgroundGreen = defaultGreen;
    backgroundBlue = defaultBlue;
    // Made from the same three defaults stored just above, so the stored colour and the brush
    // agree until the loader replaces both.
    backgroundBrush = ui::createSolidBrush(ui::rgb(defaultRed, defaultGreen, defaultBlue));

    questionCount = 2;
    revealMode = RevealMode::None;
    answersPerQuestion = 1;
    commentsRevealed = 0;

    redBrush = ui::createSolidBrush(redColour);
    orangeBrush = ui::createSolidBrush(orangeColour);
    goldBrush = ui::createSolidBrush(goldColour);
    lightYellowBrush = ui::createSolidBrush(lightYellowColour);

    mediaFolder[0] = '\0';
}

QuizState::~QuizState() {
    releaseBrush(backgroundBrush);
    releaseBrush(redBrush);
    releaseBrush(orangeBrush);
    releaseBrush(goldBrush);
    releaseBrush(lightYellowBrush);
    releaseFont(titleFont);
    // answerFont is not made here but by the question pane; when the pane never made it, the
    // handle is still null and is skipped.
    releaseFont(answerFont);
    releaseFont(scoreFont);

    QuestionEntry* entry = firstQuestion;
    while (entry) {
        // The next link is taken before the entry is deleted, since it cannot be read afterwards.
        QuestionEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    firstQuestion = nullptr;
    lastQuestion = nullptr;
}

void appendQuestion(QuizState& state, const char* answer1, const char* answer2,
                    const char* questionText) {
    // With nothrow, a failed allocation gives null instead of throwing, and the question is
    // dropped with the list left as it was.
    QuestionEntry* entry = new (std::nothrow) QuestionEntry;
    if (!entry)
        return;
    copyText(answer1, entry->answer1, textCapacity);
    copyText(answer2, entry->answer2, textCapacity);
    copyText(questionText, entry->questionText, textCapacity);
    // The new entry points back at the old last one; on an empty list it also becomes the first.
    entry->previous = state.lastQuestion;
    if (state.lastQuestion)
        state.lastQuestion->next = entry;
    else
        state.firstQuestion = entry;
    state.lastQuestion = entry;
}

bool isClipMode(QuizMode mode) {
    return mode == QuizMode::Audio || mode == QuizMode::Video;
}

bool revealCarriesComments(RevealMode mode) {
    return mode == RevealMode::Comment || mode == RevealMode::CommentAndPicture ||
           mode == RevealMode::AllComments;
}

bool revealHasCommentLine(RevealMode mode) {
    // Every mode past the picture one, as stored: a comment or the hint.
    return mode > RevealMode::Picture;
}

bool lacksSecondAnswer(const QuestionEntry& entry) {
    return std::strcmp(entry.answer2, noSecondAnswer) == 0;
}

int answerCount(const QuizState& state) {
    // Any value but 2, including 0 or a damaged 3, counts as one answer; 2 answers for 10
    // questions give 20 fields.
    return state.answersPerQuestion == 2 ? 2 : 1;
}

int answerFieldCount(const QuizState& state) {
    return answerCount(state) * state.questionCount;
}

const std::vector<std::string>& alternativesOf(const QuizState& state, int field) {
    static const std::vector<std::string> none;
    // Fields count from 1, so field 1 is entry 0. A field of 0, a negative one or one past the end
    // gets the static empty list, which stays valid after the call.
    if (field < 1 || static_cast<size_t>(field) > state.alternatives.size())
        return none;
    return state.alternatives[static_cast<size_t>(field) - 1];
}

QuestionEntry* questionAt(const QuizState& state, int position) {
    QuestionEntry* entry = state.firstQuestion;
    // The walk stops at the last entry: position 5 in a 3-entry list gives the third entry, and a
    // negative position gives the first.
    for (int index = 0; entry && entry->next && index < position; ++index)
        entry = entry->next;
    return entry;
}
