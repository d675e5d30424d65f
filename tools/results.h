// What the files of zorbe-tool results share: a graded answer field, and
// how texts reach the teacher's terminal and spreadsheet.
#pragma once

#include <string>
#include <vector>

// One answer field as the player showed it.
struct FieldResult {
    int question = 0;
    int answer = 0;      // 1 or 2
    std::string heading; // the CSV column's name, "1.2 Pays"
    bool absent = false; // the hidden second answer of a question without one
    std::string typed;
    std::string feedback;
};

// A text from a pupil's file (or a file's name) as it may reach a
// terminal: what a terminal would obey rather than show (escape sequences,
// line feeds that forge lines of their own, the C1 controls the unassigned
// Windows-1252 bytes become, stray bytes) is written as \xHH, \n, \r or
// \t, and a backslash doubled, so that what shows is what was typed.
std::string terminalText(const std::string& utf8);

// How a CSV is written: for a program (RFC 4180, commas) or for a
// spreadsheet set to French, which reads ';' as the separator, takes UTF-8
// only after a byte-order mark, and runs a cell starting like a formula.
struct CsvStyle {
    char separator = ',';
    bool spreadsheet = false;
    bool answers = false; // the typed text after each feedback
};

constexpr const char* utf8ByteOrderMark = "\xEF\xBB\xBF";

// One line of the CSV, its fields quoted as the style wants, ended by CR LF.
void printCsvLine(const std::vector<std::string>& fields, const CsvStyle& style);

// The class's answers field by field: how many got it right, how many left
// it empty, and the wrong answers given most, as the judge compares them.
struct SummaryAnswer {
    std::string compared; // Windows-1252, trimmed and upper-cased
    std::string feedback; // UTF-8, as results prints it
    int count = 0;
};
struct SummaryField {
    int question = 0;
    int answer = 0;
    std::string heading;
    int pupils = 0;
    int bravo = 0;
    int empty = 0;
    std::vector<SummaryAnswer> others; // in the order first given
};
struct ResultsSummary {
    int files = 0;
    bool twoAnswers = false; // fields are named with their answer's number
    std::vector<SummaryField> fields;
};

// Counts one graded file's fields in; the second answers a question does
// not have are no field.
void addToSummary(ResultsSummary& summary, const std::vector<FieldResult>& fields,
                  int answersPerQuestion);

// The fields from the least to the most solved, each with its three most
// given other answers: as text, or as CSV in the style given.
void printSummaryText(const ResultsSummary& summary);
void printSummaryCsv(const ResultsSummary& summary, const CsvStyle& style);
