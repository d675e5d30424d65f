// zorbe-tool import: a teacher's list (CSV, flash cards, a note export, a
// GIFT question bank) written as a quiz source to edit, check and pack.
#include "tools/tool.h"

#include "authoring/import_readers.h"
#include "authoring/import_writer.h"
#include "authoring/quiz_toml.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Usage text, printed to standard output on a request for help and to standard error after any
// usage error.
constexpr const char* importUsage =
    "usage: zorbe-tool import FILE -o QUIZ.toml [--format FORMAT] [--separator S]\n"
    "                         [--alternatives SEP] [--answer term|definition]\n"
    "                         [--mode MODE] [--force]\n"
    "\n"
    "Writes QUIZ.toml, a quiz source made of the questions of FILE, to edit,\n"
    "check ('zorbe-tool check') and pack. More than 96 questions are written as\n"
    "QUIZ-1.toml, QUIZ-2.toml... FILE may be in UTF-8, in UTF-16 with its\n"
    "byte-order mark, or in Windows-1252.\n"
    "\n"
    "  -o QUIZ.toml         the quiz source to write\n"
    "  --format FORMAT      csv, cards, notes or gift (default: told from FILE's\n"
    "                       extension, .csv or .gift, and from the contents of a\n"
    "                       .txt or .tsv file)\n"
    "  --separator S        between the fields of a line: a character, or tab,\n"
    "                       comma, semicolon, pipe, space (default: ',', ';' or\n"
    "                       a tab as the CSV file uses; a tab between cards; a\n"
    "                       note export's #separator line)\n"
    "  --alternatives SEP   splits each answer at SEP into its accepted texts\n"
    "  --answer SIDE        flash cards: the side pupils type, term (the\n"
    "                       default: the definition is shown) or definition\n"
    "  --mode MODE          list (the default), pictures, audio or video\n"
    "  --force              replace existing outputs\n"
    "\n"
    "A CSV file's columns are named by a header row (text, answer1, answer2,\n"
    "picture, comment, clip, or question, r\xC3\xA9ponse, r\xC3\xA9ponse 2, image,\n"
    "commentaire, extrait), or are the question and its answer. Whatever check\n"
    "would refuse is mended where it can be, with a warning, or refused with\n"
    "its line; then nothing is written.\n";

// The command line once read. A format left at Unknown is told later from the file's name and
// contents. The mode starts as list, and outputs are not replaced unless --force is given.
struct ImportRequest {
    std::string inputPath;
    std::string outputPath;
    ImportFormat format = ImportFormat::Unknown;
    ImportOptions options;
    QuizMode mode = QuizMode::List;
    bool force = false;
};

// The value is appended directly after the message, so each message that takes one ends with a
// space. Returning false lets readArguments give up with a single 'return usageError(...)'.
bool usageError(const char* message, const char* value = "") {
    std::fprintf(stderr, "zorbe-tool import: %s%s\n\n%s", message, value, importUsage);
    return false;
}

// argv holds only the arguments after the command's name, since the first argument that is not an
// option becomes the input path. An option that takes a value consumes the next argument whatever
// it looks like. A repeated option keeps its last value. Both the input and -o are checked only
// after the loop, so options and the file may come in any order.
bool readArguments(int argc, char** argv, ImportRequest& request) {
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        // Worked out before i is advanced, so that an option standing last is reported as missing
        // its value.
        const bool hasValue = i + 1 < argc;
        if (argument == "--force") {
            request.force = true;
        } else if (argument == "-o" || argument == "--format" || argument == "--separator" ||
                   argument == "--alternatives" || argument == "--answer" || argument == "--mode") {
            if (!hasValue)
                return usageError("a value is missing after ", argv[i]);
            // The pre-increment consumes the value, so the loop does not read it again as an
            // argument.
            const std::string value = argv[++i];
            if (argument == "-o") {
                request.outputPath = value;
            } else if (argument == "--format") {
                // Reset first, so that an unknown name after an earlier valid --format is refused
                // rather than keeping the earlier format.
                request.format = ImportFormat::Unknown;
                // There is no break: the last entry whose name matches wins. When no entry
                // matches, the format stays Unknown and the option is refused.
                for (const ImportFormatName& named : importFormatNames)
                    request.format = value == named.name ? named.format : request.format;
                if (request.format == ImportFormat::Unknown)
                    return usageError("--format takes csv, cards, notes or gift, not ",
                                      value.c_str());
            } else if (argument == "--separator") {
                // A result of 0 counts as an unrecognised separator. A line feed and a double
                // quote are refused too, since they cannot stand between the fields of a line.
                request.options.separator = importText::separatorNamed(value);
                if (request.options.separator == 0 || request.options.separator == '\n' ||
                    request.options.separator == '"')
                    return usageError("--separator takes one character, or tab, comma, "
                                      "semicolon, pipe, space, not ",
                                      value.c_str());
            } else if (argument == "--alternatives") {
                if (value.empty())
                    return usageError("--alternatives takes a separator of at least one "
                                      "character");
                request.options.alternatives = value;
            } else if (argument == "--answer") {
                if (value != "term" && value != "definition")
                    return usageError("--answer takes term or definition, not ", value.c_str());
                // Only "term" and "definition" get past the check above, so this is true for term
                // and false for definition.
                request.options.typeTerm = value == "term";
            } else {
                // The one option left in the list is --mode.
                const auto found =
                    std::find_if(std::begin(quizModes), std::end(quizModes),
                                 [&](const auto& named) { return value == named.name; });
                if (found == std::end(quizModes))
                    return usageError("--mode takes list, pictures, audio or video, not ",
                                      value.c_str());
                request.mode = found->value;
            }
        } else if (!argument.empty() && argument[0] == '-') {
            return usageError("unknown option ", argv[i]);
        } else if (request.inputPath.empty()) {
            request.inputPath = argument;
        } else {
            return usageError("one file at a time: ", argv[i]);
        }
    }
    if (request.inputPath.empty())
        return usageError("no file to import");
    if (request.outputPath.empty())
        return usageError("no output: give -o QUIZ.toml");
    return true;
}

void printFindings(const std::string& file, std::vector<ImportFinding> findings,
                   const char* prefix) {
    std::stable_sort(findings.begin(), findings.end(),
                     [](const ImportFinding& a, const ImportFinding& b) {
                         return (a.line ? a.line : INT_MAX) < (b.line ? b.line : INT_MAX);
                     });
    for (const ImportFinding& finding : findings) {
        const std::string where = finding.line ? file + ":" + std::to_string(finding.line) : file;
        std::fprintf(stderr, "%s%s: %s\n", prefix, where.c_str(), finding.text.c_str());
    }
}

// Every output may be written: none is there (or --force), none is the
// file read, each one's folder exists. Said for all of them before any is
// written.
bool outputsFree(const ImportRequest& request, const std::vector<ImportedSource>& sources) {
    // Cleared by any problem but never reset, so every output is checked and every problem is
    // reported, not only the first.
    bool free = true;
    std::error_code error;
    for (const ImportedSource& source : sources) {
        const std::string name = source.path.string();
        // With an error_code, a path that does not exist yet makes this false instead of throwing,
        // so a new output falls through to the next checks.
        if (fs::equivalent(source.path, request.inputPath, error)) {
            std::fprintf(stderr, "zorbe-tool import: %s is the file imported\n", name.c_str());
            free = false;
        } else if (fs::exists(fs::symlink_status(source.path, error)) && !request.force) {
            std::fprintf(stderr, "zorbe-tool import: %s exists: give --force to replace it\n",
                         name.c_str());
            free = false;
        } else if (fs::exists(source.path, error) && !fs::is_regular_file(source.path, error)) {
            std::fprintf(stderr, "zorbe-tool import: %s is not a file\n", name.c_str());
            free = false;
        } else if (!fs::is_directory(source.path.parent_path().empty() ? fs::path(".")
                                                                       : source.path.parent_path(),
                                     error)) {
            std::fprintf(stderr, "zorbe-tool import: %s: no such folder\n", name.c_str());
            free = false;
        }
    }
    return free;
}

// Name of a format for the closing summary, the reverse of the --format lookup. It gives "?" for a
// format that has no entry.
const char* formatName(ImportFormat format) {
    for (const ImportFormatName& named : importFormatNames) {
        if (named.format == format)
            return named.name;
    }
    return "?";
}

// Lists are far smaller; a larger file is not one.
constexpr size_t maxImportSize = size_t{64} << 20;

} // namespace

// Reads and converts the whole input, then has writeImportedQuiz produce every output's text in
// memory. Findings are printed next. Only when there are no errors, and every output is free, are
// the files written and a summary printed. The exit code is 2 for a usage error or an unknown
// format, 1 for any other failure, and 0 on success.
int commandImport(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(importUsage, stdout);
        return 0;
    }
    ImportRequest request;
    if (!readArguments(argc, argv, request))
        return 2;
    std::vector<unsigned char> bytes;
    if (!readWholeFile(request.inputPath, bytes, maxImportSize))
        return 1;
    std::string encoding;
    // encoding receives the name of the encoding detected, which is given in the summary.
    const std::string text = decodeImportedText(bytes, encoding);
    ImportFormat format = request.format;
    // An explicit --format overrides what the name and contents would tell.
    if (format == ImportFormat::Unknown)
        format = importFormatOf(request.inputPath, text);
    ImportedQuiz quiz;
    switch (format) {
    case ImportFormat::Csv: importCsv(text, request.options, quiz); break;
    case ImportFormat::Cards: importCards(text, request.options, quiz); break;
    case ImportFormat::Notes: importNotes(text, request.options, quiz); break;
    // A GIFT bank takes none of the separator, alternatives or answer options.
    case ImportFormat::Gift: importGift(text, quiz); break;
    // Handled like a usage error, with exit code 2, since the cure is another option.
    case ImportFormat::Unknown:
        std::fprintf(stderr,
                     "zorbe-tool import: the format of %s is not told by its name or contents: "
                     "give --format csv, cards, notes or gift\n",
                     request.inputPath.c_str());
        return 2;
    }
    std::error_code error;
    ImportTarget target;
    target.mode = request.mode;
    // Absolute paths for the writer: the input's folder and the output as given with -o.
    target.sourceFolder = fs::absolute(request.inputPath, error).parent_path();
    target.output = fs::absolute(request.outputPath, error);
    std::vector<ImportedSource> sources;
    // Fills sources with the path, text and question count of each quiz to write. Nothing reaches
    // the disk here.
    const bool written = writeImportedQuiz(quiz, target, sources);
    // Warnings come first and are printed whether or not anything is written.
    printFindings(request.inputPath, quiz.warnings, "warning: ");
    printFindings(request.inputPath, quiz.errors, "");
    if (!written) {
        std::fprintf(stderr, "zorbe-tool import: %zu error%s; nothing written\n",
                     quiz.errors.size(), quiz.errors.size() == 1 ? "" : "s");
        return 1;
    }
    // The outputs named as the command line names them.
    for (ImportedSource& source : sources)
        source.path = fs::path(request.outputPath).parent_path() / source.path.filename();
    // Checked only after the paths have been renamed, so the checks see the same names that will
    // be written.
    if (!outputsFree(request, sources)) {
        std::fprintf(stderr, "zorbe-tool import: nothing written\n");
        return 1;
    }
    for (const ImportedSource& source : sources) {
        if (!writeWholeFile(source.path.string(),
                            std::vector<unsigned char>(source.text.begin(), source.text.end())))
            return 1;
    }
    std::printf("%s: %zu question%s, read as %s in %s\n", request.inputPath.c_str(),
                quiz.questions.size(), quiz.questions.size() == 1 ? "" : "s", formatName(format),
                encoding.c_str());
    // More than one source means the questions were split across several quizzes.
    if (sources.size() > 1)
        std::printf("note: a quiz holds at most %d questions: written as %zu quizzes\n",
                    maxQuestions, sources.size());
    for (const ImportedSource& source : sources)
        std::printf("%s: %zu question%s written; check it with 'zorbe-tool check %s'\n",
                    source.path.string().c_str(), source.questions,
                    source.questions == 1 ? "" : "s", source.path.string().c_str());
    return 0;
}
