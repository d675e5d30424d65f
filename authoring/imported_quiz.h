// What an importer reads out of a teacher's list (a spreadsheet's CSV,
// flash cards, note exports, GIFT question banks) before it is written as a
// quiz source: plain records, every text in UTF-8 as the source means it,
// every finding tied to the source's line. Each importer fills one of these
// from a text already decoded to UTF-8; writing the quiz source, and mending
// what check would refuse, are done once for all of them.
#pragma once

#include <string>
#include <vector>

struct ImportedQuestion {
    int line = 0; // where the question starts in the source, from 1
    std::string text;
    // The accepted texts of each answer field, the answer itself first; an
    // empty answers2 is no second answer.
    std::vector<std::string> answers1;
    std::vector<std::string> answers2;
    std::string picture; // as the source names them, relative to its folder
    std::string clip;
    std::string comment;
};

struct ImportFinding {
    int line = 0; // 0: about the whole source
    std::string text;
};

struct ImportedQuiz {
    std::vector<ImportedQuestion> questions;
    std::vector<ImportFinding> warnings; // imported anyway, said
    std::vector<ImportFinding> errors;   // nothing is written
};

// GIFT question banks: short-answer questions become questions, every other
// kind is reported as skipped with its line. text is the whole source in
// UTF-8. False, with the reason in quiz.errors, when nothing can be read.
bool importGift(const std::string& text, ImportedQuiz& quiz);

// One short-answer question as GIFT writes it, blank line included, which
// importGift reads back as this text and these accepted texts (UTF-8): a
// text without line breaks, runs of blanks or blanks at its ends, accepted
// texts likewise, not empty and without "->" (GIFT has no escape for it,
// and reads it as a matching question's).
std::string giftQuestion(const std::string& text, const std::vector<std::string>& accepted);
