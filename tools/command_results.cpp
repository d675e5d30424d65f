// zorbe-tool results: saved progress files graded as a player grades them.
// The player's own shell runs on the in-memory backend with each file as its
// progress file, so the answers are read, judged and counted by the very
// code a pupil's player runs.
#include "tools/tool.h"

#include "content/content_loader.h"
#include "content/progress.h"
#include "platform/codepage.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* resultsUsage =
    "usage: zorbe-tool results PLAYER PROGRESS.txt... [--csv]\n"
    "\n"
    "Grades progress files saved by pupils as PLAYER would when started with\n"
    "each: its quiz, its reading of the file, its judge. For each file: the\n"
    "score, the code of that score and the feedback of every answer. A file of\n"
    "fewer lines than the quiz has answers may belong to another quiz (its\n"
    "missing lines count as empty); lines beyond the quiz's are named, not\n"
    "graded.\n"
    "\n"
    "  --csv  one line a file, for a spreadsheet: file, score, questions, code,\n"
    "         then one feedback an answer (RFC 4180, UTF-8, a header line first)\n";

// The program name the player runs under while grading: its progress file
// is this name's.
constexpr const char* gradingProgram = "Quiz";

// One answer field as the player showed it.
struct FieldResult {
    int question = 0;
    int answer = 0; // 1 or 2
    std::string typed;
    std::string feedback;
};

// One progress file as the player showed it.
struct FileResult {
    std::string path;
    std::string scoreText; // the header's " s / n"
    int score = 0;
    int questions = 0;
    std::string code; // blank below a score of 1
    int answersPerQuestion = 1;
    std::vector<FieldResult> fields;
    int fileLines = 0;
    int quizLines = 0; // the lines a save of this quiz writes
    std::vector<std::string> messages;
};

// The lines the player's reader takes from the file, read as it reads them.
int countProgressLines(const std::vector<unsigned char>& bytes) {
    ProgressReader reader;
    if (bytes.empty())
        return 0;
    reader.contents = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(reader.contents.get(), bytes.data(), bytes.size());
    reader.size = bytes.size();
    int lines = 0;
    char line[answerFieldLimit + 1];
    while (reader.position < reader.size) {
        readProgressLine(reader, line);
        ++lines;
    }
    return lines;
}

std::string textOf(ui::WindowHandle window) {
    char text[textCapacity] = {};
    ui::getText(window, text, sizeof text);
    return text;
}

// Starts the player on the in-memory backend in folder, where the file has
// been put as its progress file, and reads what it shows.
bool gradeInFolder(const PlayerContents& contents, FileResult& result) {
    memory::reset();
    clearResources();
    std::vector<ArchiveEntry> entries = contents.entries;
    installArchive(entries);
    overrideLinkBlock(contents.link);
    Player player;
    const bool started = startPlayer(player);
    for (const memory::MessageRecord& message : memory::messages())
        result.messages.push_back(codepage::toUtf8(message.text));
    if (started) {
        const QuizState& quiz = *player.state;
        result.scoreText = textOf(ui::findControl(quiz.headerPane, headerScoreId));
        result.code = textOf(ui::findControl(quiz.headerPane, headerCodeId));
        if (std::sscanf(result.scoreText.c_str(), "%d / %d", &result.score, &result.questions) != 2)
            result.score = result.questions = 0;
        result.answersPerQuestion = answerCount(quiz);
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
                {field.question, field.answer, codepage::toUtf8(textOf(edit)),
                 codepage::toUtf8(textOf(
                     ui::findControl(quiz.questionPane, resultLabelId(answerEditOfField(i)))))});
        }
        shutDownPlayer(player);
    }
    overrideLinkBlock(nullptr);
    clearResources();
    memory::reset();
    return started;
}

bool gradeFile(const PlayerContents& contents, const std::string& path, FileResult& result) {
    result.path = path;
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes))
        return false;
    result.fileLines = countProgressLines(bytes);

    // The player reads its progress file from the current folder: a folder
    // of this file's own, removed afterwards.
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::path folder;
    if (!makeTemporaryFolder("zorbe-results-", folder)) {
        std::fprintf(stderr, "zorbe-tool results: no temporary folder can be made\n");
        return false;
    }
    const std::string program = (folder / gradingProgram).string();
    char progressName[textCapacity];
    bool graded = false;
    if (progressFileNameFor(program.c_str(),
                            programNamesCarryExtensions() ? ProgressNaming::ReplaceExtension
                                                          : ProgressNaming::AppendExtension,
                            progressName, sizeof progressName) &&
        writeWholeFile((folder / progressName).string(), bytes)) {
        std::filesystem::current_path(folder, error);
        if (!error) {
            overrideModuleFileName(program.c_str());
            graded = gradeInFolder(contents, result);
            overrideModuleFileName(nullptr);
            std::filesystem::current_path(previous, error);
        }
    }
    std::filesystem::remove_all(folder, error);
    if (!graded)
        std::fprintf(stderr, "zorbe-tool results: %s: the player could not be started\n",
                     path.c_str());
    return graded;
}

// What the file's line count says of it, or nothing.
std::string lineNote(const FileResult& result) {
    if (result.fileLines < result.quizLines)
        return std::to_string(result.fileLines) + " line" + (result.fileLines == 1 ? "" : "s") +
               " for the quiz's " + std::to_string(result.quizLines) +
               " answers: it may belong to another quiz (the missing lines count as empty)";
    if (result.fileLines > result.quizLines) {
        const int extra = result.fileLines - result.quizLines;
        return std::to_string(extra) + " line" + (extra == 1 ? "" : "s") + " beyond the quiz's " +
               std::to_string(result.quizLines) +
               " answers, not graded (a save keeps the lines its quiz does not show)";
    }
    return "";
}

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

void printText(const FileResult& result) {
    std::printf("%s: \"%s\", ", result.path.c_str(), result.scoreText.c_str());
    if (blank(result.code))
        std::printf("no code\n");
    else
        std::printf("code \"%s\"\n", codepage::toUtf8(result.code).c_str());
    const std::string note = lineNote(result);
    if (!note.empty())
        std::printf("  note: %s\n", note.c_str());
    for (const std::string& message : result.messages)
        std::printf("  the player said: %s\n", message.c_str());
    for (const FieldResult& field : result.fields) {
        std::printf("  question %d", field.question);
        if (result.answersPerQuestion == 2)
            std::printf(", answer %d", field.answer);
        std::printf(": %s", field.feedback.c_str());
        if (!field.typed.empty())
            std::printf(" (\"%s\")", field.typed.c_str());
        std::printf("\n");
    }
}

// A CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote
// or a line break, its quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void printCsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + csvField(fields[i]);
    std::printf("%s\r\n", line.c_str());
}

void printCsvHeader(const FileResult& first) {
    std::vector<std::string> header = {"file", "score", "questions", "code"};
    for (const FieldResult& field : first.fields)
        header.push_back(first.answersPerQuestion == 2
                             ? std::to_string(field.question) + "." + std::to_string(field.answer)
                             : std::to_string(field.question));
    printCsvLine(header);
}

void printCsv(const FileResult& result) {
    std::vector<std::string> line = {result.path, std::to_string(result.score),
                                     std::to_string(result.questions),
                                     blank(result.code) ? "" : codepage::toUtf8(result.code)};
    for (const FieldResult& field : result.fields)
        line.push_back(field.feedback);
    printCsvLine(line);
    const std::string note = lineNote(result);
    if (!note.empty())
        std::fprintf(stderr, "zorbe-tool results: %s: %s\n", result.path.c_str(), note.c_str());
}

} // namespace

int commandResults(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(resultsUsage, stdout);
        return 0;
    }
    bool csv = false;
    std::vector<std::string> paths;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0) {
            csv = true;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "zorbe-tool results: unexpected argument '%s'\n\n%s", argv[i],
                         resultsUsage);
            return 2;
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() < 2) {
        std::fprintf(stderr, "zorbe-tool results: a player and progress files are required\n\n%s",
                     resultsUsage);
        return 2;
    }
    PlayerContents contents;
    if (!readPlayerContents("results", paths[0].c_str(), contents))
        return 1;
    int status = 0;
    bool headerWritten = false;
    for (size_t i = 1; i < paths.size(); ++i) {
        FileResult result;
        if (!gradeFile(contents, paths[i], result)) {
            status = 1;
            continue;
        }
        if (!csv) {
            printText(result);
            continue;
        }
        if (!headerWritten) {
            printCsvHeader(result);
            headerWritten = true;
        }
        printCsv(result);
    }
    return status;
}
