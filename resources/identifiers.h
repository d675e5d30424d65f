// The numbers the player's resources and controls are known by, and the
// arithmetic between them: resources are looked up, and controls found in
// their pane, by these numbers on every platform, and a packed quiz stores
// its pictures and clips under them. The resource compiler reads this
// header too (resources/zorbe.rc): it takes the #define lines, which name
// the player's own resources, and skips everything else.
#pragma once

// The player's own resources.
#define ZORBE_QUESTION_PANE_TEMPLATE 1001
#define ZORBE_HEADER_PANE_TEMPLATE 1002
#define ZORBE_HAND_CURSOR 1003 // over the header's link
#define ZORBE_PLAY_ICON 1004   // on the clip blocks' buttons
#define ZORBE_STOP_ICON 1005

constexpr int questionPaneTemplate = ZORBE_QUESTION_PANE_TEMPLATE;
constexpr int headerPaneTemplate = ZORBE_HEADER_PANE_TEMPLATE;
constexpr int handCursorId = ZORBE_HAND_CURSOR;
constexpr int playIconId = ZORBE_PLAY_ICON;
constexpr int stopIconId = ZORBE_STOP_ICON;

// The quiz a program carries. Its content packages: the quiz record and the
// code list (the link block is found by its marker, not by a resource), and
// the optional alternatives: further accepted texts of the answer fields.
constexpr const char* packageResourceType = "PATCH";
constexpr int quizRecordId = 104;
constexpr int codeListId = 105;
constexpr int alternativesId = 106;
// The alternatives package's limits: accepted texts beyond the first, a
// field; they are separated by this byte, which no stored text holds.
constexpr int maxAlternatives = 8;
constexpr char alternativeSeparator = '|';
// Pictures and clips, question j counting from 1: the question's picture or
// clip, and the picture shown once the question is solved.
constexpr const char* mediaResourceType = "IMG";
constexpr int questionMediaBase = 400;
constexpr int answerPictureBase = 10400;
constexpr int questionMediaId(int question) {
    return questionMediaBase + question;
}
constexpr int answerPictureId(int question) {
    return answerPictureBase + question;
}
// Pictures above this identifier (the answer pictures) are stored with the
// two halves of every byte swapped.
constexpr int scrambledPictureAbove = 10000;

// The main window's footer.
constexpr int footerId = 8000;

// The header pane's controls: its labels and buttons, then three lines
// that separate its parts.
constexpr int headerLinkId = 24;
constexpr int headerById = 25;
constexpr int headerAuthorId = 26;
constexpr int headerSaveId = 27;
constexpr int headerExplanationId = 28;
constexpr int headerTitleId = 29;
constexpr int headerCodeId = 30;
constexpr int headerCodeLabelId = 31;
constexpr int headerScoreId = 32;
constexpr int headerHideId = 33;
// The header's brush paints the controls in this range.
constexpr int headerFirstPaintedId = 20;
constexpr int headerLastPaintedId = headerHideId;
constexpr int headerScoreSeparatorId = 120; // under the score
constexpr int headerLeftSeparatorId = 121;  // after the score and code
constexpr int headerRightSeparatorId = 122; // before the link and author

// The question pane's controls; questions count from 1, a question's
// answers from 1 (one or two answers a question).
constexpr int columnLabelId = 156; // every column label of the two-answer quizzes
constexpr int numberLabelBase = 2000;
constexpr int questionLabelId = 3000; // every question text of the list
constexpr int answerEditBase = 4000;
constexpr int firstAnswerEditId = answerEditBase + 1;
constexpr int resultLabelOffset = 1000; // a result label is its answer edit + 1000
constexpr int playButtonBase = 6000;
constexpr int stopButtonBase = 7000;
constexpr int commentLabelBase = 8000;
// The picture window of question j, or in the clip quizzes its clip window.
constexpr int mediaWindowBase = 9900;

// The question pane paints as number labels every identifier from
// numberLabelBase to this one, 240 past its number of answer fields: more
// than its labels take, and kept so, as they have always been painted.
constexpr int numberLabelPaintedBeyond = 240;
constexpr int lastPaintedNumberLabelId(int answerFields) {
    return numberLabelBase + numberLabelPaintedBeyond + answerFields;
}
// The grids' number labels; the list gives every question numberLabelBase.
constexpr int gridNumberLabelId(int question) {
    return numberLabelBase + question;
}
constexpr int playButtonId(int question) {
    return playButtonBase + question;
}
constexpr int stopButtonId(int question) {
    return stopButtonBase + question;
}
constexpr int commentLabelId(int question) {
    return commentLabelBase + question;
}
constexpr int mediaWindowId(int question) {
    return mediaWindowBase + question;
}
constexpr int resultLabelId(int answerEdit) {
    return answerEdit + resultLabelOffset;
}

// The answer edits are numbered from firstAnswerEditId in the order of
// their fields: answer k of question j is field A × (j - 1) + k of a quiz
// of A answers a question, and a progress file holds one line per field in
// that order.
constexpr int answerEditOfField(int field) {
    return firstAnswerEditId + field - 1;
}
constexpr int fieldOfAnswerEdit(int answerEdit) {
    return answerEdit - firstAnswerEditId + 1;
}
constexpr int answerEditOf(int answersPerQuestion, int question, int answer) {
    return answerEditOfField(answersPerQuestion * (question - 1) + answer);
}
struct AnswerField {
    int question;
    int answer;
};
// The inverse of answerEditOf.
constexpr AnswerField answerFieldOf(int answersPerQuestion, int answerEdit) {
    const int field = answerEdit - firstAnswerEditId;
    return {field / answersPerQuestion + 1, field % answersPerQuestion + 1};
}
