// Writing the three content packages of a quiz, for the authoring tool: the
// decoded records, their code streams, and the checks that keep everything
// the loader would refuse, cut or misread out of a package.
#pragma once

#include "content/link_block.h"
#include "content/quiz_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One question; texts are Windows-1252 bytes.
struct SourceQuestion {
    std::string answer1;
    std::string answer2; // two answers per question only; "-" for none
    std::string questionText;
    std::string comment; // the reveal modes that carry comments only
    // Further accepted texts of each answer, stored in the alternatives
    // package; at most maxAlternatives each.
    std::vector<std::string> alternatives1 = {};
    std::vector<std::string> alternatives2 = {};
};

// A whole quiz as the author gives it.
struct QuizSource {
    std::string linkText;
    std::string footerText;
    QuizMode quizMode = QuizMode::List;
    int answersPerQuestion = 1; // 1 or 2
    RevealMode revealMode = RevealMode::None;
    std::string title;
    std::string author;
    std::string explanation;
    std::string columnLabel1;
    std::string columnLabel2;
    std::vector<SourceQuestion> questions;
    std::vector<std::string> codes; // code for score 1, 2, ...; at most one per question
    uint8_t backgroundRed = 90;
    uint8_t backgroundGreen = 95;
    uint8_t backgroundBlue = 150;
};

// A finding about one field of the source: field names the place as the
// author wrote it ("title", "question[3].answer1", "codes[2]"; questions and
// codes count from 1).
struct SourceFinding {
    std::string field;
    std::string reason;
};

// A Windows-1252 text as the judge compares it: its outer blanks dropped,
// its case folded. Two accepted texts of one field with the same form are
// one text to the judge.
std::string judgedForm(const std::string& text);

// The field name of a question's key, question index from 0: "question[1].answer1".
std::string questionField(size_t index, const char* name);

// Everything that cannot be stored faithfully goes to errors; answers the
// player can never judge a success, or that are easy to miss, go to warnings.
void checkQuizSource(const QuizSource& source, std::vector<SourceFinding>& errors,
                     std::vector<SourceFinding>& warnings);
// What keeps one reward code out of the stored code list (a line break, a
// text too long), given as field.
void checkCode(const std::string& code, const std::string& field,
               std::vector<SourceFinding>& errors);

// The decoded records, as the loader reads them back. The source must have
// passed checkQuizSource without errors.
std::vector<uint8_t> linkRecord(const QuizSource& source);
std::vector<uint8_t> quizRecord(const QuizSource& source);
std::vector<uint8_t> codeListRecord(const QuizSource& source);
// One line a progress-file line: the field's alternatives separated by "|",
// each line ended by CR LF. Empty when no answer has an alternative.
std::vector<uint8_t> alternativesRecord(const QuizSource& source);

struct QuizPackages {
    uint8_t linkBlock[linkBlockSize] = {};
    std::vector<uint8_t> quizRecord;
    std::vector<uint8_t> codeList;
    std::vector<uint8_t> alternatives; // empty: the quiz has none, and stores no package
};

enum class PackResult : int {
    Ok = 0,
    InvalidSource = -1,       // checkQuizSource finds errors
    LinkBlockTooLong = -2,    // link and footer do not fit the 70 bytes once encoded
    RecordTooLong = -3,       // a package's stream exceeds what the player decodes
    EncodingFailed = -4,      // no stream that the player reads back as it was written
    AlternativesTooLong = -5, // the alternatives exceed what the player decodes
};

inline const char* packResultText(PackResult result) {
    switch (result) {
    case PackResult::Ok: return "packed";
    case PackResult::InvalidSource: return "the quiz has errors";
    case PackResult::LinkBlockTooLong: return "link and footer do not fit the 70-byte link block";
    case PackResult::RecordTooLong:
        return "the quiz is too large for the player's content packages";
    case PackResult::EncodingFailed: return "no stored form of the quiz reads back as written";
    case PackResult::AlternativesTooLong:
        return "the alternative answers are too many for their package: give fewer or shorter "
               "ones";
    }
    return "packing failed";
}

// Encodes the three records, and the alternatives when there are any,
// scrambled or plain. Scrambled packages are
// written so that the loader's first, plain decoding fails on each of them;
// every package is checked to decode back to its record.
PackResult packQuiz(const QuizSource& source, bool scrambled, QuizPackages& packages);

enum class LinkBlockSearch : int {
    Found = 0,
    Missing = -1,        // no marker: not a player
    Ambiguous = -2,      // the marker twice: the block cannot be told apart
    Cut = -3,            // the marker too close to the end for a whole block
    WindowsProgram = -4, // a Windows executable, whose quiz is in its resources
};

// What a search result means, for messages.
inline const char* linkBlockSearchText(LinkBlockSearch result) {
    switch (result) {
    case LinkBlockSearch::Found: return "link block found";
    case LinkBlockSearch::Missing: return "no link block: not a Zorbe player";
    case LinkBlockSearch::Ambiguous: return "the link block marker occurs more than once";
    case LinkBlockSearch::Cut: return "the link block is cut short";
    case LinkBlockSearch::WindowsProgram:
        return "a Windows player: its quiz lives in the executable's resources, not after "
               "the program";
    }
    return "link block search failed";
}

// Whether a file is a Windows program, told from its first bytes.
inline bool isWindowsProgram(const uint8_t* file, size_t size) {
    return size >= 2 && file[0] == 'M' && file[1] == 'Z';
}

// Finds the link block of a player file (size bytes from its start, its
// resource archive left out) by the marker before it: offset is then where
// the 70 bytes begin.
LinkBlockSearch findLinkBlock(const uint8_t* file, size_t size, size_t& offset);

// The marker search alone, whatever the bytes begin with: never
// WindowsProgram.
LinkBlockSearch findLinkBlockMarker(const uint8_t* file, size_t size, size_t& offset);
