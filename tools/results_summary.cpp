// zorbe-tool results --summary: what a class got wrong, field by field.
// Answers are counted as the judge compares them, so that "paris " and
// "Paris" are one answer, given twice, with the one feedback both got.
#include "tools/results.h"

#include "answers/feedback.h"
#include "content/text_fields.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The most given other answers each field shows.
constexpr size_t answersShown = 3;

// Finds the summary field for a result's question and answer by linear search. On first sight it
// appends one, taking the heading of that first result. The reference points into summary.fields,
// so a later append may invalidate it.
SummaryField& fieldOf(ResultsSummary& summary, const FieldResult& result) {
    for (SummaryField& field : summary.fields) {
        if (field.question == result.question && field.answer == result.answer)
            return field;
    }
    SummaryField field;
    field.question = result.question;
    field.answer = result.answer;
    field.heading = result.heading;
    summary.fields.push_back(field);
    return summary.fields.back();
}

// The fields from the least to the most solved, ties in the quiz's order.
std::vector<const SummaryField*> sortedFields(const ResultsSummary& summary) {
    std::vector<const SummaryField*> fields;
    for (const SummaryField& field : summary.fields)
        fields.push_back(&field);
    // Fewer BRAVO first. Equal counts fall back to question, then answer: bravo 3 for question 2
    // and bravo 3 for question 1 puts question 1 first.
    std::stable_sort(
        fields.begin(), fields.end(), [](const SummaryField* a, const SummaryField* b) {
            if (a->bravo != b->bravo)
                return a->bravo < b->bravo;
            return a->question != b->question ? a->question < b->question : a->answer < b->answer;
        });
    return fields;
}

// The other answers given most, ties in the order first given.
std::vector<const SummaryAnswer*> mostGiven(const SummaryField& field) {
    std::vector<const SummaryAnswer*> answers;
    for (const SummaryAnswer& answer : field.others)
        answers.push_back(&answer);
    // Descending by count; stable, so answers given equally often keep the order they were first
    // seen. Only the first answersShown (3) are kept.
    std::stable_sort(
        answers.begin(), answers.end(),
        [](const SummaryAnswer* a, const SummaryAnswer* b) { return a->count > b->count; });
    if (answers.size() > answersShown)
        answers.resize(answersShown);
    return answers;
}

} // namespace

void addToSummary(ResultsSummary& summary, const std::vector<FieldResult>& fields,
                  int answersPerQuestion) {
    ++summary.files;
    // Set from every file added, so the last file's answersPerQuestion decides how fields are
    // labelled.
    summary.twoAnswers = answersPerQuestion == 2;
    for (const FieldResult& result : fields) {
        // Absent fields count neither as a pupil nor as empty.
        if (result.absent)
            continue;
        SummaryField& field = fieldOf(summary, result);
        ++field.pupils;
        // Only feedback exactly equal to feedback::bravo counts as solved; everything else goes on
        // to be compared.
        if (result.feedback == feedback::bravo) {
            ++field.bravo;
            continue;
        }
        // The field held the player's own bytes: they convert back whole.
        std::string typed;
        // typedAsCompared works on Windows-1252 text into a buffer of textCapacity, so the UTF-8
        // typed text is converted back first.
        codepage::fromUtf8(result.typed, typed);
        char compared[textCapacity];
        typedAsCompared(typed.c_str(), compared);
        // A typed text with nothing left in its compared form, such as only spaces, counts as
        // empty rather than as another answer.
        if (compared[0] == '\0') {
            ++field.empty;
            continue;
        }
        // Answers with the same compared form are grouped; the group keeps the feedback of the
        // first one seen.
        auto same =
            std::find_if(field.others.begin(), field.others.end(),
                         [&](const SummaryAnswer& answer) { return answer.compared == compared; });
        if (same == field.others.end()) {
            // New answers start at count 0 so that the single increment below serves both the new
            // and the found case.
            field.others.push_back({compared, result.feedback, 0});
            same = field.others.end() - 1;
        }
        ++same->count;
    }
}

void printSummaryText(const ResultsSummary& summary) {
    std::printf("%d file%s, from the least to the most solved:\n", summary.files,
                summary.files == 1 ? "" : "s");
    for (const SummaryField* field : sortedFields(summary)) {
        std::printf("question %d", field->question);
        if (summary.twoAnswers)
            std::printf(", answer %d", field->answer);
        std::printf(": %d of %d BRAVO, %d empty\n", field->bravo, field->pupils, field->empty);
        for (const SummaryAnswer* answer : mostGiven(*field))
            std::printf("  %d \"%s\": %s\n", answer->count,
                        terminalText(codepage::toUtf8(answer->compared)).c_str(),
                        terminalText(answer->feedback).c_str());
    }
}

void printSummaryCsv(const ResultsSummary& summary, const CsvStyle& style) {
    std::vector<std::string> header = {"question", "answer", "heading", "pupils", "bravo", "empty"};
    // Three groups of other/feedback/count columns follow the six fixed ones, fifteen columns in
    // all.
    for (size_t k = 1; k <= answersShown; ++k) {
        const std::string n = std::to_string(k);
        for (const char* column : {"other ", "feedback ", "count "})
            header.push_back(column + n);
    }
    // The byte-order mark goes before the header, and only in spreadsheet style.
    if (style.spreadsheet)
        std::fputs(utf8ByteOrderMark, stdout);
    printCsvLine(header, style);
    for (const SummaryField* field : sortedFields(summary)) {
        std::vector<std::string> line = {std::to_string(field->question),
                                         std::to_string(field->answer),
                                         field->heading,
                                         std::to_string(field->pupils),
                                         std::to_string(field->bravo),
                                         std::to_string(field->empty)};
        for (const SummaryAnswer* answer : mostGiven(*field)) {
            line.push_back(codepage::toUtf8(answer->compared));
            line.push_back(answer->feedback);
            line.push_back(std::to_string(answer->count));
        }
        // Pads rows with fewer than three other answers with empty cells: one other answer gives 9
        // fields, padded to 15.
        line.resize(header.size());
        printCsvLine(line, style);
    }
}
