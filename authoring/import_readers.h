// The readers of teachers' lists that are plain text: spreadsheets' CSV,
// flash cards (a term and its definition a line) and note exports (fields
// a line, after header lines). Each fills an ImportedQuiz from a text
// already decoded by decodeImportedText; the GIFT reader is importGift
// (authoring/imported_quiz.h).
#pragma once

#include "authoring/imported_quiz.h"

#include <string>
#include <vector>

// A file's bytes as UTF-8 text: UTF-8 (its byte-order mark dropped), UTF-16
// after its mark, and otherwise, when the bytes are not UTF-8, Windows-1252.
// Lines end with a line feed alone in the result, whichever of CR LF, LF
// and CR ended them, so that a reader counts the source's lines by counting
// line feeds. encoding names what was found ("UTF-8", "UTF-16LE"...).
std::string decodeImportedText(const std::vector<unsigned char>& bytes, std::string& encoding);

enum class ImportFormat { Unknown, Csv, Cards, Notes, Gift };

struct ImportFormatName {
    ImportFormat format;
    const char* name; // as --format takes it
};
inline constexpr ImportFormatName importFormatNames[] = {
    {ImportFormat::Csv, "csv"},
    {ImportFormat::Cards, "cards"},
    {ImportFormat::Notes, "notes"},
    {ImportFormat::Gift, "gift"},
};

// The format of a file from its name's extension and, for a text that
// names none (.txt, .tsv), from its decoded contents: header lines of a
// note export, a header row naming columns between tabs (a spreadsheet's
// "Unicode text"), tabs of flash cards. Unknown when neither tells.
ImportFormat importFormatOf(const std::string& fileName, const std::string& text);

struct ImportOptions {
    // Between the fields of a line; 0: the reader's own (CSV: ',', ';' or
    // a tab found by reading the file; cards: a tab; notes: its #separator
    // line).
    char separator = 0;
    // Splits each answer cell into its accepted texts; empty: none.
    std::string alternatives;
    // Flash cards: the term is typed, the definition shown (the default:
    // a card's term is what a pupil learns to give), or the other way.
    bool typeTerm = true;
};

// False, with the reasons in quiz.errors, when the text cannot be read;
// rows in error are reported with their line and reading goes on, so that
// one run tells everything.
bool importCsv(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz);
bool importCards(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz);
bool importNotes(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz);

// Helpers the readers share.
namespace importText {

// The text with A to Z in lower case.
std::string lowerAscii(std::string text);

// The text without the blanks (spaces, tabs, line breaks) around it.
std::string trimmed(const std::string& text);

// An answer cell's accepted texts: split at separator (when not empty),
// each trimmed, empty ones dropped.
std::vector<std::string> acceptedTexts(const std::string& cell, const std::string& separator);

// The text of a line: [start, end of line); next is where the next begins.
std::string lineAt(const std::string& text, size_t start, size_t& next);

// A separator as a header line or the command line names it: "tab",
// "comma", "semicolon", "pipe", "space", "colon" (any case), or the
// character itself. 0 when it is neither.
char separatorNamed(const std::string& value);

// Whether a line split at separator names a column of a CSV header.
bool namesCsvColumns(const std::string& line, char separator);

// One record of fields between separators, RFC 4180's way: a field
// starting with a quote runs to the next lone quote, separators and line
// breaks included, and "" inside it is one quote.
struct Record {
    int line = 0; // where it starts, from 1
    std::vector<std::string> fields;
};

// The records of text, at most limit of them (0: all). False when a quote
// is never closed; the line it opened on is then in openLine.
bool readRecords(const std::string& text, char separator, size_t limit,
                 std::vector<Record>& records, int& openLine);

} // namespace importText
