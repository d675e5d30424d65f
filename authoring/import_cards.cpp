// Flash cards, a term and its definition a line, and note exports: fields a
// line after header lines (#separator:, #html:...), the fields perhaps in
// HTML.
#include "authoring/import_readers.h"

#include "authoring/html_text.h"

#include <string>
#include <vector>

namespace {

// The fields of one line of cards, split at every separator.
std::vector<std::string> splitLine(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at = line.find(separator); at != std::string::npos;
         at = line.find(separator, start)) {
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// A question from the shown side and the typed one; false, said with the
// line, when a side is empty.
bool addCard(int line, const std::string& shown, const std::string& typed,
             const ImportOptions& options, const char* typedName, ImportedQuiz& quiz) {
    ImportedQuestion question;
    question.line = line;
    question.text = importText::trimmed(shown);
    question.answers1 = importText::acceptedTexts(typed, options.alternatives);
    if (question.answers1.empty()) {
        quiz.errors.push_back(
            {line, std::string("the ") + typedName + ", which is typed, is empty"});
        return false;
    }
    quiz.questions.push_back(std::move(question));
    return true;
}

} // namespace

namespace importText {

char separatorNamed(const std::string& value) {
    static const struct {
        const char* name;
        char separator;
    } names[] = {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'},
                 {"pipe", '|'}, {"space", ' '}, {"colon", ':'}};
    const std::string key = importText::lowerAscii(value);
    for (const auto& entry : names) {
        if (key == entry.name)
            return entry.separator;
    }
    return value.size() == 1 ? value[0] : 0;
}

} // namespace importText

bool importCards(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz) {
    const char separator = options.separator ? options.separator : '\t';
    const char* typedName = options.typeTerm ? "term" : "definition";
    bool extraWarned = false;
    int line = 0;
    for (size_t next = 0, start = 0; start < text.size(); start = next) {
        ++line;
        const std::string row = importText::lineAt(text, start, next);
        if (importText::trimmed(row).empty())
            continue;
        const std::vector<std::string> fields = splitLine(row, separator);
        if (fields.size() < 2) {
            quiz.errors.push_back({line, separator == '\t'
                                             ? std::string("no tab between the term and its "
                                                           "definition")
                                             : std::string("no '") + separator +
                                                   "' between the term and its definition"});
            continue;
        }
        if (fields.size() > 2 && !extraWarned) {
            quiz.warnings.push_back({line, "fields after the definition are left out"});
            extraWarned = true;
        }
        addCard(line, options.typeTerm ? fields[1] : fields[0],
                options.typeTerm ? fields[0] : fields[1], options, typedName, quiz);
    }
    return quiz.errors.empty();
}

bool importNotes(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz) {
    char separator = '\t';
    bool html = false;
    // Header lines, "#name:value", come first.
    size_t body = 0;
    int headerLines = 0;
    for (size_t next = 0; body < text.size() && text[body] == '#'; body = next) {
        const std::string line = importText::lineAt(text, body, next);
        ++headerLines;
        const size_t colon = line.find(':');
        const std::string name =
            importText::lowerAscii(line.substr(1, colon == std::string::npos ? 0 : colon - 1));
        const std::string value =
            colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (name == "separator" && importText::separatorNamed(importText::trimmed(value)) != 0) {
            separator = importText::separatorNamed(importText::trimmed(value));
        } else if (name == "separator") {
            quiz.errors.push_back({headerLines, "unknown separator \"" + value + "\""});
        } else if (name == "html") {
            html = importText::lowerAscii(importText::trimmed(value)) == "true";
        } else {
            quiz.warnings.push_back({headerLines, "header line left out: " + line});
        }
    }
    if (options.separator)
        separator = options.separator;
    std::vector<importText::Record> records;
    int openLine = 0;
    if (!importText::readRecords(text.substr(body), separator, 0, records, openLine)) {
        quiz.errors.push_back({headerLines + openLine,
                               "a quoted field is never closed: its closing '\"' is missing"});
        return false;
    }
    for (importText::Record& record : records) {
        const int line = headerLines + record.line;
        bool blank = true;
        for (std::string& field : record.fields) {
            field = html ? htmlToText(field) : importText::trimmed(field);
            blank = blank && field.empty();
        }
        if (blank)
            continue;
        if (record.fields.size() < 2) {
            quiz.errors.push_back({line, "the note has no second field, its answer"});
            continue;
        }
        addCard(line, record.fields[0], record.fields[1], options, "second field", quiz);
    }
    return quiz.errors.empty();
}
