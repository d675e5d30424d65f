// zorbe-tool results: saved progress files graded as a player grades them.
// The player's own shell runs on the in-memory backend with each file as its
// progress file, so the answers are read, judged and counted by the very
// code a pupil's player runs.
#include "tools/results.h"
#include "tools/tool.h"

#include "answers/text_match.h"
#include "content/content_loader.h"
#include "content/progress.h"
#include "platform/codepage.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/text_copy.h"
#include "shell/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Printed to stdout for --help, and to stderr after each argument error, which then returns 2.
constexpr const char* resultsUsage =
    "usage: zorbe-tool results PLAYER PROGRESS.txt... [--csv | --excel] [--answers | --summary]\n"
    "\n"
    "Grades progress files saved by pupils as PLAYER would when started with\n"
    "each: its quiz, its reading of the file, its judge. For each file: the\n"
    "score, the code of that score and the feedback of every answer, with what\n"
    "was typed. A file of fewer lines than the quiz has answers may belong to\n"
    "another quiz (its missing lines count as empty); lines beyond the quiz's\n"
    "are named, not graded. The second answer of a question that has none is\n"
    "no verdict: \"no second answer\", or an empty cell.\n"
    "\n"
    "  --csv      one line a file, for a program: file, score, questions, code,\n"
    "             then one feedback an answer, each column headed by question\n"
    "             and answer number and the column label or the question's text\n"
    "             (RFC 4180, UTF-8, a header line first)\n"
    "  --excel    the same for a spreadsheet set to French: separated by ';',\n"
    "             UTF-8 with a byte-order mark, and no cell read as a formula\n"
    "  --answers  with --csv or --excel: the typed answer after each feedback\n"
    "  --summary  the class's answers instead, field by field from the least to\n"
    "             the most solved: how many pupils got \"BRAVO\", how many left\n"
    "             it empty, and the three other answers given most, trimmed and\n"
    "             upper-cased as the judge compares them, with their feedback\n";

// The program name the player runs under while grading: its progress file
// is this name's.
constexpr const char* gradingProgram = "Quiz";

// One progress file as the player showed it.
struct FileResult {
    std::string path;
    // Parsed by gradeInFolder into score and questions. The text itself stays in the player's
    // codepage and is converted only when it is printed.
    std::string scoreText; // the header's " s / n"
    // Both this and questions are 0 when the header text does not read as "%d / %d".
    int score = 0;
    int questions = 0;
    // Held in the player's codepage. blank() decides whether it is shown as "no code" or as an
    // empty cell.
    std::string code; // blank below a score of 1
    // Taken from answerCount. Only at 2 do printText and the headings name an answer number.
    int answersPerQuestion = 1;
    // One entry for each answer edit found in the question pane, in field order, with the typed
    // text and feedback in UTF-8.
    std::vector<FieldResult> fields;
    // Counted from the raw bytes by countProgressLines. lineNote compares it with quizLines.
    int fileLines = 0;
    int quizLines = 0; // the lines a save of this quiz writes
    // What the in-memory backend recorded while the player started, in UTF-8, in the order it was
    // recorded.
    std::vector<std::string> messages;
};

// Bytes of the UTF-8 character at text[i], or 0 when none starts there.
size_t utf8Length(const std::string& text, size_t i) {
    // Lead bytes 0xC2–0xDF start 2 bytes, 0xE0–0xEF start 3 and 0xF0–0xF4 start 4. Any other byte,
    // including a stray continuation byte, gives 0. For example, "é" is C3 A9, which gives 2.
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    // A sequence cut off by the end of the text is refused, so the loop below never reads past the
    // string.
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        // Each following byte must have the form 10xxxxxx. For example, C3 41 gives 0.
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

// Makes a UTF-8 text printable on one terminal line. \n, \r and \t become those two-character
// escapes. Other C0 controls, DEL, C1 controls and bytes that start no valid character become
// \xNN. A backslash is doubled, and every other character is copied whole.
std::string terminalText(const std::string& utf8) {
    std::string shown;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // ASCII is one byte. For anything else a length of 0 means invalid UTF-8.
        size_t length = byte < 0x80 ? 1 : utf8Length(utf8, i);
        // 0x100 lies above every byte, so "control < 0x100" below means a control was found.
        unsigned control = 0x100; // none
        if (byte < 0x20 || byte == 0x7F)
            control = byte;
        else if (length == 0) {
            // An invalid byte is escaped on its own and the scan resumes at the next byte. For
            // example, a lone Windows-1252 0xE9 prints as "\xE9".
            control = byte;
            length = 1;
        } else if (byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            control = static_cast<unsigned char>(utf8[i + 1]);
        if (control == '\n') {
            shown += "\\n";
        } else if (control == '\r') {
            shown += "\\r";
        } else if (control == '\t') {
            shown += "\\t";
        } else if (control < 0x100) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", control);
            shown += escaped;
        } else if (byte == '\\') {
            shown += "\\\\";
        } else {
            shown.append(utf8, i, length);
        }
        // length is never 0 here, since an invalid byte was given length 1, so the loop always
        // advances.
        i += length;
    }
    return shown;
}

namespace {

// The lines the player's reader takes from the file, read as it reads them.
int countProgressLines(const std::vector<unsigned char>& bytes) {
    // Runs the player's own readProgressLine over a copy of the bytes and counts its calls until
    // the reader's position reaches the size. The count therefore matches the lines the player
    // takes. An empty file gives 0 before anything is allocated.
    ProgressReader reader;
    if (bytes.empty())
        return 0;
    reader.contents = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(reader.contents.get(), bytes.data(), bytes.size());
    reader.size = bytes.size();
    int lines = 0;
    // readProgressLine needs a buffer of answerFieldLimit + 1. The text read into it is not used.
    char line[answerFieldLimit + 1];
    while (reader.position < reader.size) {
        // The loop ends only if each call advances reader.position.
        readProgressLine(reader, line);
        ++lines;
    }
    return lines;
}

// Reads a control's text through a buffer of textCapacity bytes. The text is still in the player's
// codepage, and callers convert it with codepage::toUtf8.
std::string textOf(ui::WindowHandle window) {
    char text[textCapacity] = {};
    ui::getText(window, text, sizeof text);
    return text;
}

// The field's number as a teacher reads it, then what names it on the
// page: its column's label with two answers a question, the question's
// text in a list.
std::string headingOf(const QuizState& quiz, const AnswerField& field) {
    std::string heading = std::to_string(field.question);
    char name[textCapacity] = {};
    if (answerCount(quiz) == 2) {
        heading += "." + std::to_string(field.answer);
        copyText(field.answer == 1 ? quiz.columnLabel1 : quiz.columnLabel2, name, textCapacity);
    } else if (quiz.quizMode == QuizMode::List) {
        // questionAt takes a zero-based index, hence question - 1. A null entry leaves the name
        // empty.
        if (const QuestionEntry* entry = questionAt(quiz, field.question - 1))
            copyText(entry->questionText, name, textCapacity);
    }
    trimSpaces(name);
    // With the label "Verb", question 3 answer 2 becomes "3.2 Verb". A list question 5 reading
    // "Capital" becomes "5 Capital". A name that is empty after trimming leaves the number alone,
    // e.g. "3".
    return name[0] == '\0' ? heading : heading + " " + codepage::toUtf8(name);
}

// True only for the second answer of a two-answer quiz whose question entry lacksSecondAnswer.
// Such a field prints "no second answer" and leaves empty CSV cells.
bool isAbsentAnswer(const QuizState& quiz, const AnswerField& field) {
    if (answerCount(quiz) != 2 || field.answer != 2)
        return false;
    const QuestionEntry* entry = questionAt(quiz, field.question - 1);
    return entry != nullptr && lacksSecondAnswer(*entry);
}

// Starts the player on the in-memory backend in folder, where the file has
// been put as its progress file, and reads what it shows.
bool gradeInFolder(const PlayerContents& contents, FileResult& result) {
    // Each file starts from an empty backend and resource set, so nothing from the previous file
    // is seen. The same resets run again at the end, whether or not the player started.
    memory::reset();
    clearResources();
    // Installing a copy leaves contents.entries as they were read, for each later file.
    std::vector<ArchiveEntry> entries = contents.entries;
    installArchive(entries);
    // Undone at the end even when the start fails, so the next file installs its own.
    overrideLinkBlock(contents.link);
    Player player;
    const bool started = startPlayer(player);
    // Copied before started is checked, in the order recorded.
    for (const memory::MessageRecord& message : memory::messages())
        result.messages.push_back(codepage::toUtf8(message.text));
    if (started) {
        const QuizState& quiz = *player.state;
        result.scoreText = textOf(ui::findControl(quiz.headerPane, headerScoreId));
        result.code = textOf(ui::findControl(quiz.headerPane, headerCodeId));
        // " 7 / 10" gives score 7 and questions 10, because %d skips the leading space. Any header
        // that does not parse, such as an empty one, sets both to 0.
        if (std::sscanf(result.scoreText.c_str(), "%d / %d", &result.score, &result.questions) != 2)
            result.score = result.questions = 0;
        result.answersPerQuestion = answerCount(quiz);
        // The number of answer fields of the quiz, which lineNote compares with the file's lines.
        result.quizLines = answerFieldCount(quiz);
        for (int i = 1; i <= result.quizLines; ++i) {
            // A list of two answers has one field a question: the fields it
            // lacks are not graded by the player either.
            ui::WindowHandle edit = ui::findControl(quiz.questionPane, answerEditOfField(i));
            if (edit == nullptr)
                continue;
            const AnswerField field =
                answerFieldOf(result.answersPerQuestion, answerEditOfField(i));
            result.fields.push_back(
                {field.question, field.answer, headingOf(quiz, field), isAbsentAnswer(quiz, field),
                 codepage::toUtf8(textOf(edit)),
                 codepage::toUtf8(textOf(
                     ui::findControl(quiz.questionPane, resultLabelId(answerEditOfField(i)))))});
        }
        // Shut down only after a successful start.
        shutDownPlayer(player);
    }
    overrideLinkBlock(nullptr);
    clearResources();
    memory::reset();
    return started;
}

// Checks the size, reads the file and counts its lines. It then copies the file into a new
// temporary folder under the player's progress-file name, enters that folder to grade, comes back
// and removes the folder. Each failure prints a message and returns false.
bool gradeFile(const PlayerContents& contents, const std::string& path, FileResult& result) {
    result.path = path;
    // The player takes a larger file for an unreadable one and starts with
    // every answer empty: grading that would only mislead.
    std::error_code sizeError;
    // A size that cannot be read is not refused here: readWholeFile then reports the file.
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > maxProgressFileSize) {
        std::fprintf(stderr,
                     "zorbe-tool results: %s is larger than the %zu bytes a player reads of its "
                     "progress file: not a progress file, not graded\n",
                     terminalText(path).c_str(), maxProgressFileSize);
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes, maxProgressFileSize))
        return false;
    // Counted from these bytes, before the copy is written.
    result.fileLines = countProgressLines(bytes);

    // The player reads its progress file from the current folder: a folder
    // of this file's own, removed afterwards.
    std::error_code error;
    // Saved so the tool can return to it after grading.
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::path folder;
    if (!makeTemporaryFolder("zorbe-results-", folder)) {
        std::fprintf(stderr, "zorbe-tool results: no temporary folder can be made\n");
        return false;
    }
    // A program path inside the folder, so progressFileNameFor derives the progress file's name as
    // the player would. Whether it replaces or appends an extension follows this system's program
    // names.
    const std::string program = (folder / gradingProgram).string();
    char progressName[textCapacity];
    bool graded = false;
    if (progressFileNameFor(program.c_str(),
                            programNamesCarryExtensions() ? ProgressNaming::ReplaceExtension
                                                          : ProgressNaming::AppendExtension,
                            progressName, sizeof progressName) &&
        writeWholeFile((folder / progressName).string(), bytes)) {
        // The folder is entered only once the copy is written. If entering fails, graded stays
        // false.
        std::filesystem::current_path(folder, error);
        if (!error) {
            // The player takes its module file name as its program's, which leads it to the copied
            // progress file. The override is lifted right after grading.
            overrideModuleFileName(program.c_str());
            graded = gradeInFolder(contents, result);
            overrideModuleFileName(nullptr);
            std::filesystem::current_path(previous, error);
        }
    }
    // The folder is removed whether or not grading succeeded. Errors from the removal are absorbed
    // into error.
    std::filesystem::remove_all(folder, error);
    // This message also covers a progress name or copy that failed and a folder that could not be
    // entered.
    if (!graded)
        std::fprintf(stderr, "zorbe-tool results: %s: the player could not be started\n",
                     terminalText(path).c_str());
    return graded;
}

// What the file's line count says of it, or nothing.
std::string lineNote(const FileResult& result) {
    // A file of 8 lines for a quiz of 10 answers gives "8 lines for the quiz's 10 answers: …". A
    // single line gives "1 line".
    if (result.fileLines < result.quizLines)
        return std::to_string(result.fileLines) + " line" + (result.fileLines == 1 ? "" : "s") +
               " for the quiz's " + std::to_string(result.quizLines) +
               " answers: it may belong to another quiz (the missing lines count as empty)";
    if (result.fileLines > result.quizLines) {
        // A file of 12 lines for a quiz of 10 answers gives extra = 2, so "2 lines beyond the
        // quiz's 10 answers, …".
        const int extra = result.fileLines - result.quizLines;
        return std::to_string(extra) + " line" + (extra == 1 ? "" : "s") + " beyond the quiz's " +
               std::to_string(result.quizLines) +
               " answers, not graded (a save keeps the lines its quiz does not show)";
    }
    // Equal counts give an empty text, which each caller tests before printing.
    return "";
}

// True for an empty text or one of spaces only.
bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Prints a header line of the path, the quoted score text and the code. Then come the line note,
// each player message, and one line for each field with its feedback and typed text, all passed
// through terminalText.
void printText(const FileResult& result) {
    std::printf("%s: \"%s\", ", terminalText(result.path).c_str(),
                terminalText(codepage::toUtf8(result.scoreText)).c_str());
    if (blank(result.code))
        std::printf("no code\n");
    else
        std::printf("code \"%s\"\n", terminalText(codepage::toUtf8(result.code)).c_str());
    const std::string note = lineNote(result);
    if (!note.empty())
        std::printf("  note: %s\n", note.c_str());
    for (const std::string& message : result.messages)
        std::printf("  the player said: %s\n", terminalText(message).c_str());
    for (const FieldResult& field : result.fields) {
        std::printf("  question %d", field.question);
        if (result.answersPerQuestion == 2)
            std::printf(", answer %d", field.answer);
        // An absent answer prints neither feedback nor typed text.
        if (field.absent) {
            std::printf(": no second answer\n");
            continue;
        }
        std::printf(": %s", terminalText(field.feedback).c_str());
        // The typed text is shown, in parentheses, only when something was typed.
        if (!field.typed.empty())
            std::printf(" (\"%s\")", terminalText(field.typed).c_str());
        std::printf("\n");
    }
}

// A CSV field: quoted when it holds the separator, a quote or a line
// break, its quotes doubled. For a spreadsheet, a text a pupil typed as
// "=..." is shown as typed rather than run: a leading apostrophe keeps it
// text.
std::string csvField(const std::string& text, const CsvStyle& style) {
    // With --excel, "=1+1" becomes "'=1+1". With ';' as the separator, "a;b" becomes "\"a;b\"".
    // Say "hi" becomes "\"Say \"\"hi\"\"\"".
    std::string field = text;
    // The apostrophe goes in before quoting, so it sits inside the quotes.
    if (style.spreadsheet && !field.empty() && std::strchr("=+-@\t\r", field[0]) != nullptr)
        field.insert(0, "'");
    // The trailing '\0' ends the set for find_first_of, which reads it as a C string.
    const char specials[] = {style.separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(specials) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Joins the fields with style.separator, each through csvField, and ends the line with CRLF as RFC
// 4180 does.
void printCsvLine(const std::vector<std::string>& fields, const CsvStyle& style) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += style.separator;
        line += csvField(fields[i], style);
    }
    std::printf("%s\r\n", line.c_str());
}

namespace {

// The columns are taken from the first file graded. Each later line lists its own fields in its
// own order.
void printCsvHeader(const FileResult& first, const CsvStyle& style) {
    std::vector<std::string> header = {"file", "score", "questions", "code"};
    for (const FieldResult& field : first.fields) {
        header.push_back(field.heading);
        if (style.answers)
            header.push_back(field.heading + " (typed)");
    }
    // The byte-order mark goes only to --excel output, once, before the header.
    if (style.spreadsheet)
        std::fputs(utf8ByteOrderMark, stdout);
    printCsvLine(header, style);
}

// Writes score and questions as numbers and the code as empty when blank. An absent answer gives
// empty cells. The line note goes to stderr, so stdout holds only CSV.
void printCsv(const FileResult& result, const CsvStyle& style) {
    std::vector<std::string> line = {result.path, std::to_string(result.score),
                                     std::to_string(result.questions),
                                     blank(result.code) ? "" : codepage::toUtf8(result.code)};
    for (const FieldResult& field : result.fields) {
        line.push_back(field.absent ? "" : field.feedback);
        if (style.answers)
            line.push_back(field.absent ? "" : field.typed);
    }
    printCsvLine(line, style);
    const std::string note = lineNote(result);
    if (!note.empty())
        std::fprintf(stderr, "zorbe-tool results: %s: %s\n", result.path.c_str(), note.c_str());
}

} // namespace

// argv starts after the command name. Options may come anywhere. The first other argument is
// PLAYER and the rest are progress files.
int commandResults(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(resultsUsage, stdout);
        return 0;
    }
    bool csv = false;
    bool summarise = false;
    CsvStyle style;
    std::vector<std::string> paths;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0) {
            csv = true;
        } else if (std::strcmp(argv[i], "--excel") == 0) {
            csv = true;
            style.separator = ';';
            style.spreadsheet = true;
        } else if (std::strcmp(argv[i], "--answers") == 0) {
            style.answers = true;
        } else if (std::strcmp(argv[i], "--summary") == 0) {
            summarise = true;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "zorbe-tool results: unexpected argument '%s'\n\n%s", argv[i],
                         resultsUsage);
            return 2;
        } else {
            paths.push_back(argv[i]);
        }
    }
    // The combination checks run after all arguments are read, so option order does not matter.
    if (style.answers && !csv) {
        std::fprintf(stderr,
                     "zorbe-tool results: --answers goes with --csv or --excel (the text output "
                     "shows the typed answers already)\n\n%s",
                     resultsUsage);
        return 2;
    }
    if (style.answers && summarise) {
        std::fprintf(stderr,
                     "zorbe-tool results: --answers goes without --summary (the summary shows "
                     "the answers given most)\n\n%s",
                     resultsUsage);
        return 2;
    }
    // paths[0] is the player, and at least one progress file must follow.
    if (paths.size() < 2) {
        std::fprintf(stderr, "zorbe-tool results: a player and progress files are required\n\n%s",
                     resultsUsage);
        return 2;
    }
    PlayerContents contents;
    // The player is read once and reused for every file.
    if (!readPlayerContents("results", paths[0].c_str(), contents))
        return 1;
    // A file that cannot be graded sets status 1, and the remaining files are still graded.
    int status = 0;
    bool headerWritten = false;
    ResultsSummary summary;
    for (size_t i = 1; i < paths.size(); ++i) {
        FileResult result;
        if (!gradeFile(contents, paths[i], result)) {
            status = 1;
            continue;
        }
        // With --summary, only line notes are printed per file; the summary itself is printed
        // after the loop.
        if (summarise) {
            addToSummary(summary, result.fields, result.answersPerQuestion);
            const std::string note = lineNote(result);
            if (!note.empty())
                std::fprintf(stderr, "zorbe-tool results: %s: %s\n",
                             terminalText(result.path).c_str(), note.c_str());
            continue;
        }
        if (!csv) {
            printText(result);
            continue;
        }
        // The header comes with the first file that grades, so a failed first file does not decide
        // the columns.
        if (!headerWritten) {
            printCsvHeader(result, style);
            headerWritten = true;
        }
        printCsv(result, style);
    }
    // --excel counts as csv here too, so a summary follows the CSV style chosen.
    if (summarise && csv)
        printSummaryCsv(summary, style);
    else if (summarise)
        printSummaryText(summary);
    return status;
}
