// CSV as spreadsheets write it (RFC 4180): fields between separators,
// quoted when they hold a separator, a quote or a line break, a quote
// inside doubled. The separator is ',' or, where the decimal comma takes
// it, ';'; the columns are named by a header row, or are the question and
// its answer.
#include "authoring/import_readers.h"

#include <string>
#include <vector>

namespace {

using importText::readRecords;
using importText::Record;

bool isBlankRecord(const Record& record) {
    for (const std::string& field : record.fields) {
        if (!importText::trimmed(field).empty())
            return false;
    }
    return true;
}

// ';' or a tab (a spreadsheet's "Unicode text") when it splits the first
// records alike into two fields or more, which plain text rarely does;
// else ',' when it does; else the one that splits more of them.
char findSeparator(const std::string& text) {
    constexpr size_t sample = 20;
    struct Candidate {
        char separator;
        bool alike = true;
        size_t split = 0;
    } candidates[] = {{';'}, {'\t'}, {','}};
    for (Candidate& candidate : candidates) {
        std::vector<Record> records;
        int openLine = 0;
        readRecords(text, candidate.separator, sample, records, openLine);
        size_t columns = 0;
        for (const Record& record : records) {
            if (isBlankRecord(record))
                continue;
            if (columns == 0)
                columns = record.fields.size();
            candidate.alike = candidate.alike && columns == record.fields.size();
            candidate.split += record.fields.size() > 1 ? 1 : 0;
        }
        candidate.alike = candidate.alike && columns > 1;
    }
    const Candidate* most = &candidates[0];
    for (const Candidate& candidate : candidates) {
        if (candidate.alike)
            return candidate.separator;
        most = candidate.split > most->split ? &candidate : most;
    }
    return most->split > 0 ? most->separator : ',';
}

enum class Column { Unknown, Text, Answer1, Answer2, Picture, Comment, Clip };

// A header's name as compared: trimmed, lower case, without the accent of
// "réponse".
std::string nameKey(const std::string& cell) {
    std::string key = importText::lowerAscii(importText::trimmed(cell));
    for (const char* accented : {"\xC3\xA9", "\xC3\x89"}) {
        for (size_t at = key.find(accented); at != std::string::npos; at = key.find(accented))
            key.replace(at, 2, "e");
    }
    return key;
}

Column columnNamed(const std::string& cell) {
    static const struct {
        const char* name;
        Column column;
    } names[] = {
        {"text", Column::Text},           {"question", Column::Text},
        {"answer1", Column::Answer1},     {"answer", Column::Answer1},
        {"reponse", Column::Answer1},     {"answer2", Column::Answer2},
        {"reponse 2", Column::Answer2},   {"picture", Column::Picture},
        {"image", Column::Picture},       {"comment", Column::Comment},
        {"commentaire", Column::Comment}, {"clip", Column::Clip},
        {"extrait", Column::Clip},
    };
    const std::string key = nameKey(cell);
    for (const auto& entry : names) {
        if (key == entry.name)
            return entry.column;
    }
    return Column::Unknown;
}

// A first row is a header when one of its cells names a column: a
// question's text is hardly ever one of those words. Its other cells must
// then name columns too.
bool readHeader(const Record& record, std::vector<Column>& header, ImportedQuiz& quiz) {
    std::vector<Column> columns;
    bool named = false;
    for (const std::string& cell : record.fields) {
        columns.push_back(columnNamed(cell));
        named = named || columns.back() != Column::Unknown;
    }
    if (!named)
        return false;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == Column::Unknown && !importText::trimmed(record.fields[i]).empty())
            quiz.errors.push_back(
                {record.line, "unknown column \"" + importText::trimmed(record.fields[i]) +
                                  "\": a header names text, answer1, answer2, picture, comment "
                                  "and clip (or question, r\xC3\xA9ponse, r\xC3\xA9ponse 2, image, "
                                  "commentaire, extrait)"});
        for (size_t j = 0; j < i; ++j) {
            if (columns[i] != Column::Unknown && columns[j] == columns[i])
                quiz.errors.push_back(
                    {record.line,
                     "column \"" + importText::trimmed(record.fields[i]) + "\" is named twice"});
        }
    }
    bool answer = false;
    for (Column column : columns)
        answer = answer || column == Column::Answer1;
    if (!answer)
        quiz.errors.push_back(
            {record.line, "the header names no answer column (answer1 or r\xC3\xA9ponse)"});
    header = columns;
    return true;
}

} // namespace

namespace importText {

bool namesCsvColumns(const std::string& line, char separator) {
    size_t start = 0;
    while (true) {
        const size_t end = line.find(separator, start);
        if (columnNamed(line.substr(start, end == std::string::npos ? end : end - start)) !=
            Column::Unknown)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

bool readRecords(const std::string& text, char separator, size_t limit,
                 std::vector<Record>& records, int& openLine) {
    int line = 1;
    size_t i = 0;
    while (i < text.size() && (limit == 0 || records.size() < limit)) {
        Record record;
        record.line = line;
        std::string field;
        bool ended = false;
        while (!ended) {
            if (i < text.size() && text[i] == '"') {
                openLine = line;
                ++i;
                while (true) {
                    if (i >= text.size())
                        return false;
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                    } else if (text[i] == '"') {
                        ++i;
                        break;
                    } else {
                        line += text[i] == '\n' ? 1 : 0;
                        field += text[i++];
                    }
                }
            }
            // Unquoted text, and whatever follows a closing quote, up to
            // the field's end: kept as written.
            while (i < text.size() && text[i] != separator && text[i] != '\n')
                field += text[i++];
            record.fields.push_back(field);
            field.clear();
            if (i >= text.size() || text[i] == '\n') {
                ended = true;
                line += i < text.size() ? 1 : 0;
            }
            ++i;
        }
        records.push_back(std::move(record));
    }
    return true;
}

} // namespace importText

bool importCsv(const std::string& text, const ImportOptions& options, ImportedQuiz& quiz) {
    const char separator = options.separator ? options.separator : findSeparator(text);
    std::vector<Record> records;
    int openLine = 0;
    if (!readRecords(text, separator, 0, records, openLine)) {
        quiz.errors.push_back({openLine, "a quoted field is never closed: its closing '\"' is "
                                         "missing"});
        return false;
    }
    std::vector<Column> columns = {Column::Text, Column::Answer1};
    size_t first = 0;
    while (first < records.size() && isBlankRecord(records[first]))
        ++first;
    if (first < records.size() && readHeader(records[first], columns, quiz))
        ++first;
    bool extraWarned = false;
    for (size_t r = first; r < records.size(); ++r) {
        const Record& record = records[r];
        if (isBlankRecord(record))
            continue;
        ImportedQuestion question;
        question.line = record.line;
        for (size_t i = 0; i < record.fields.size(); ++i) {
            const std::string& cell = record.fields[i];
            const Column column = i < columns.size() ? columns[i] : Column::Unknown;
            switch (column) {
            case Column::Text: question.text = importText::trimmed(cell); break;
            case Column::Answer1:
                question.answers1 = importText::acceptedTexts(cell, options.alternatives);
                break;
            case Column::Answer2:
                question.answers2 = importText::acceptedTexts(cell, options.alternatives);
                break;
            case Column::Picture: question.picture = importText::trimmed(cell); break;
            case Column::Comment: question.comment = importText::trimmed(cell); break;
            case Column::Clip: question.clip = importText::trimmed(cell); break;
            case Column::Unknown:
                if (!extraWarned && !importText::trimmed(cell).empty()) {
                    quiz.warnings.push_back(
                        {record.line, "cells beyond the named columns are left out"});
                    extraWarned = true;
                }
                break;
            }
        }
        if (question.answers1.empty()) {
            quiz.errors.push_back({record.line, "the row has no answer"});
            continue;
        }
        quiz.questions.push_back(std::move(question));
    }
    return quiz.errors.empty();
}
