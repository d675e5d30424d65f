// The fuzz entries of zorbe-tool import: a teacher's list read by its
// reader and written as quiz sources, which the tool's own reader must take.
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"

#include "authoring/import_readers.h"
#include "authoring/import_writer.h"
#include "authoring/quiz_checks.h"
#include "authoring/quiz_toml.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::require;

// The options of a run, from the input's first byte.
ImportOptions optionsOf(uint8_t byte) {
    ImportOptions options;
    if (byte & 0x04)
        options.alternatives = " / ";
    options.typeTerm = (byte & 0x08) == 0;
    // Bits 4 and 5 index this table: 0 leaves the reader's own separator, so a byte of 0x2C gives
    // ',' with " / " splitting and typeTerm false.
    constexpr char separators[] = {0, ';', ',', '\t'};
    options.separator = separators[(byte >> 4) & 3];
    return options;
}

void requireLinesIn(const std::vector<ImportFinding>& findings, int lines) {
    for (const ImportFinding& finding : findings)
        require(finding.line >= 0 && finding.line <= lines, "a finding's line is in the file");
}

void fuzzImport(const uint8_t* data, size_t size, ImportFormat format) {
    // An empty input has no options byte, so there is nothing to run.
    if (size == 0)
        return;
    const ImportOptions options = optionsOf(data[0]);
    // The low two bits are cast without a check, so every value from 0 to 3 reaches the writer as
    // a mode.
    const QuizMode mode = static_cast<QuizMode>(data[0] & 3);
    std::string encoding;
    const std::string text =
        decodeImportedText(std::vector<unsigned char>(data + 1, data + size), encoding);
    require(text.find('\r') == std::string::npos, "lines end with line feeds alone");

    ImportedQuiz quiz;
    bool read = false;
    switch (format) {
    case ImportFormat::Csv: read = importCsv(text, options, quiz); break;
    case ImportFormat::Cards: read = importCards(text, options, quiz); break;
    default: read = importNotes(text, options, quiz); break;
    }
    require(read == quiz.errors.empty(), "a reader fails when, and only when, it says why");
    // The count is line feeds plus one, so "a\nb" has 2 lines, a trailing line feed adds an empty
    // last line, and empty text has 1.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    requireLinesIn(quiz.errors, lines);
    requireLinesIn(quiz.warnings, lines);
    for (const ImportedQuestion& question : quiz.questions)
        require(question.line >= 1 && question.line <= lines && !question.answers1.empty(),
                "a question is on a line of the file, with an answer");

    ImportTarget target;
    target.mode = mode;
    target.sourceFolder = fuzz::workFolder() / "lists";
    target.output = fuzz::workFolder() / "quiz.toml";
    std::vector<ImportedSource> sources;
    const bool written = writeImportedQuiz(quiz, target, sources);
    // The writer may add findings of its own, so their lines are checked again.
    requireLinesIn(quiz.errors, lines);
    requireLinesIn(quiz.warnings, lines);
    require(written == quiz.errors.empty() && written == !sources.empty(),
            "a quiz is written when, and only when, nothing is in error");

    // Every quiz written reads back, and checks, without an error: only
    // its media files may be missing, which these checks do not look at.
    size_t questions = 0;
    for (const ImportedSource& source : sources) {
        // The source goes to disk because readQuizSource reads a path, as pack does.
        fuzz::writeFile(source.path, reinterpret_cast<const uint8_t*>(source.text.data()),
                        source.text.size());
        QuizReport report;
        report.quizPath = source.path.string();
        QuizSource quizSource;
        std::vector<QuizMediaFile> media;
        require(readQuizSource(source.path.string(), report, quizSource, media) &&
                    report.errors.empty(),
                "a written quiz reads back without errors");
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizSource(quizSource, errors, warnings);
        checkQuizPlays(quizSource, media, errors, warnings);
        require(errors.empty(), "a written quiz passes pack's checks");
        // The counts add up over all sources, so a quiz spread over several files must still hold
        // every question.
        require(quizSource.questions.size() == source.questions &&
                    source.questions <= static_cast<size_t>(maxQuestions),
                "a written quiz holds its questions, at most 96");
        require(quizSource.quizMode == mode, "a written quiz has the mode asked for");
        questions += source.questions;
        // Each file is removed once checked, so the work folder does not collect the sources of
        // earlier inputs.
        fs::remove(source.path);
    }
    // A quiz not written has no sources and a sum of 0, so the check applies only when written.
    require(!written || questions == quiz.questions.size(), "every question is written");
}

} // namespace

void fuzzImportCsv(const uint8_t* data, size_t size) {
    fuzzImport(data, size, ImportFormat::Csv);
}

void fuzzImportCards(const uint8_t* data, size_t size) {
    fuzzImport(data, size, ImportFormat::Cards);
}

void fuzzImportNotes(const uint8_t* data, size_t size) {
    fuzzImport(data, size, ImportFormat::Notes);
}
