// The application record: everything the quiz holds, the fonts and brushes
// the panes share, the panes themselves and their layout state, and the
// question list. One instance lives from start-up to shutdown.
#pragma once

#include "content/text_fields.h"
#include "platform/ui.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int mediaFolderCapacity = 512;

// The code list, the hide states, the picture rows and the clip table are
// all sized for this many questions.
constexpr int maxQuestions = 96;
constexpr int maxPictureRows = 32;

// What the questions are. Stored in the quiz record as the value + 1.
enum class QuizMode : int32_t {
    List = 0,     // question texts, one answer field each
    Pictures = 1, // a grid of pictures, three to a row
    Audio = 2,    // a grid of sound clips
    Video = 3,    // a grid of video clips
};
constexpr QuizMode lastQuizMode = QuizMode::Video;
constexpr int storedQuizMode(QuizMode mode) {
    return static_cast<int>(mode) + 1;
}

// What a question shows once solved. Stored in the quiz record as is.
enum class RevealMode : int32_t {
    None = 0,
    Picture = 1,           // the answer picture replaces the question's
    Comment = 2,           // the question's comment appears
    CommentAndPicture = 3, // both
    AllComments = 4,       // every comment, once every answer is right
    WordCount = 5,         // no reveal; the comment line tells the answer's word count
};
constexpr RevealMode lastRevealMode = RevealMode::WordCount;

// Where the hide-solved pass has left a question's block.
enum class HideState : int32_t {
    Shown = 0,
    Hidden = 1,    // picture and comment hidden, answers moved up
    RowClosed = 2, // hidden, and the third of a row that closed up
};

// The clip quizzes: a clip window and play and stop buttons in each block.
bool isClipMode(QuizMode mode);
// Reveal modes whose quiz record carries a comment for each question.
bool revealCarriesComments(RevealMode mode);
// Reveal modes whose grid blocks have a comment line under the answers.
bool revealHasCommentLine(RevealMode mode);

struct QuestionEntry {
    char answer1[textCapacity] = {};
    char answer2[textCapacity] = {}; // noSecondAnswer for a question without one
    char questionText[textCapacity] = {};
    char comment[textCapacity] = {};
    int32_t solved = 0;
    QuestionEntry* previous = nullptr;
    QuestionEntry* next = nullptr;
};

struct QuizState {
    // The defaults a quiz starts from; the content loader overwrites them.
    QuizState();
    // Releases the fonts and brushes, then every question entry.
    ~QuizState();
    // The record owns handles and entries: it is never copied.
    QuizState(const QuizState&) = delete;
    QuizState& operator=(const QuizState&) = delete;

    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    QuizMode quizMode = QuizMode::List;
    char title[textCapacity] = {};
    char author[textCapacity] = {};
    char explanation[textCapacity] = {};
    char columnLabel1[textCapacity] = {};
    char columnLabel2[textCapacity] = {};
    int32_t questionCount = 0;
    int32_t answersPerQuestion = 0;
    char codes[maxQuestions][textCapacity] = {}; // entry n - 1: the code for score n
    RevealMode revealMode = RevealMode::None;
    ui::FontHandle answerFont = nullptr; // made by the question pane
    ui::FontHandle scoreFont = nullptr;
    ui::FontHandle titleFont = nullptr;
    int32_t commentsRevealed = 0;
    ui::WindowHandle questionPane = nullptr; // not owned
    int32_t rowHeights[maxPictureRows] = {};
    // The two column labels of each row (two answers per question), kept by
    // the question pane as it makes them: they share one identifier.
    ui::WindowHandle columnLabels[maxPictureRows][2] = {};
    HideState hideState[maxQuestions + 1] = {}; // indexed by question number 1 to 96
    uint8_t backgroundRed = 0;
    uint8_t backgroundBlue = 0;
    uint8_t backgroundGreen = 0;
    ui::BrushHandle backgroundBrush = nullptr;
    ui::BrushHandle redBrush = nullptr;
    ui::BrushHandle orangeBrush = nullptr;
    ui::BrushHandle goldBrush = nullptr;
    ui::BrushHandle lightYellowBrush = nullptr;
    ui::WindowHandle headerPane = nullptr; // not owned
    char mediaFolder[mediaFolderCapacity] = {};
    char linkText[linkTextCapacity] = {};
    char footerText[footerTextCapacity] = {};
    QuestionEntry* firstQuestion = nullptr;
    QuestionEntry* lastQuestion = nullptr;
    // The progress file's lines beyond those this quiz saves, as read at
    // start-up: every save writes them back after its own.
    std::string progressKept;
    // What the progress file held when this player read it or last wrote
    // it: other bytes there at a save are another window's answers.
    std::string progressSeen;
    // The further accepted texts of each answer field, one entry a line of
    // the progress file (answerFieldCount of them, each possibly empty),
    // from the optional alternatives package; empty when the quiz has none.
    std::vector<std::vector<std::string>> alternatives;
};

// The second answer of a question that has none, in a quiz of two answers.
// The question pane puts it in that question's second field, out of sight,
// where it is judged right.
constexpr const char* noSecondAnswer = "-";
bool lacksSecondAnswer(const QuestionEntry& entry);

// The look of the header's title, as every quiz starts with it.
ui::LogicalFont titleFontRecord();

// Answer fields per question: 2 for a quiz of two answers, else 1. The
// question pane, the judge, F1 and the progress file all count with it.
int answerCount(const QuizState& state);
// Answer fields of the whole quiz, answerCount × questionCount: the lines of
// the progress file and the result labels.
int answerFieldCount(const QuizState& state);

// The alternatives of the answer field that progress line `field` (from 1)
// belongs to; empty when it has none.
const std::vector<std::string>& alternativesOf(const QuizState& state, int field);

// Links a new entry with copies of the three texts (each cut to its field)
// after the last one. An entry that cannot be allocated is left out without
// a report: later entries then take its position.
void appendQuestion(QuizState& state, const char* answer1, const char* answer2,
                    const char* questionText);

// The entry at a 0-based position; a position at or past the end gives the
// last entry, and an empty list gives null.
QuestionEntry* questionAt(const QuizState& state, int position);
