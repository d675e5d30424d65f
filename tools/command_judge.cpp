// zorbe-tool judge: grades typed answers the way the player's result labels
// do, one pair from the command line or many from standard input.
//
// Texts come in and go out as UTF-8; the grading itself sees the player's
// Windows-1252 bytes. A text that cannot be given to the player exactly (a
// character without a Windows-1252 form, a NUL, more bytes than an answer
// field holds) is refused rather than graded as some other text.
#include "answers/feedback.h"
#include "answers/text_match.h"
#include "platform/codepage.h"
#include "tools/tool.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit codes. Refused input and failed output both give 1, and a malformed command line gives 2.
constexpr int exitOk = 0;
constexpr int exitRefused = 1; // some input could not be graded
constexpr int exitUsage = 2;

constexpr char commandName[] = "zorbe-tool judge";

// Takes the stream to write to: standard output when help is asked for, standard error after a
// usage error. The byte limit shown comes from textMaxLength.
void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: zorbe-tool judge [--also TEXT]... [--] EXPECTED TYPED\n"
                 "       zorbe-tool judge --batch < PAIRS\n"
                 "\n"
                 "Prints the feedback the player shows for TYPED when EXPECTED is the\n"
                 "expected answer (\"BRAVO\", \"Presque\", ...). Each --also TEXT is a\n"
                 "further accepted text of the field: the best feedback of all is shown.\n"
                 "\n"
                 "--batch reads lines 'EXPECTED<TAB>TYPED' from standard input and prints\n"
                 "one feedback per line, in the same order; EXPECTED may be\n"
                 "'EXPECTED|ALSO1|ALSO2...' (no accepted text holds \"|\"). The line is\n"
                 "split at its first TAB (a further TAB belongs to the typed text); a CR\n"
                 "before the LF is dropped; a UTF-8 byte order mark on the first line is\n"
                 "ignored.\n"
                 "\n"
                 "Texts are UTF-8 and must have a Windows-1252 form of at most %d bytes\n"
                 "without NUL, as the player's answer fields do. Any refused line is\n"
                 "reported on stderr with its number, nothing is printed on stdout and\n"
                 "the exit code is 1. Usage errors exit with 2.\n",
                 textMaxLength);
}

// Checks and converts one text; returns why it is refused, or nullptr.
const char* toAnswerText(std::string_view utf8, std::string& ansi) {
    // fromUtf8 fails both on malformed UTF-8 and on a character that Windows-1252 lacks.
    if (!codepage::fromUtf8(utf8, ansi))
        return "is not UTF-8 or holds a character without a Windows-1252 form";
    // Checked after conversion, because the grader takes C strings and a NUL would silently cut
    // the text short.
    if (ansi.find('\0') != std::string::npos)
        return "holds a NUL character";
    // The limit counts Windows-1252 bytes, not UTF-8 ones. For example, "é" is two bytes in UTF-8
    // but one here.
    if (ansi.size() > static_cast<size_t>(textMaxLength))
        return "is longer than an answer field holds (259 bytes in Windows-1252)";
    return nullptr;
}

// Both the write and the flush are checked, so output that is lost, for instance through a closed
// pipe, ends in a message and a failing exit code.
bool writeAll(const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write the results\n", commandName);
        return false;
    }
    return true;
}

// The accepted texts of a field, the expected answer first; refused as a
// whole when one of them is.
const char* toAcceptedTexts(const std::vector<std::string_view>& utf8,
                            std::vector<std::string>& accepted, const char*& which) {
    // assign resizes the vector and empties every slot, so a vector reused from an earlier batch
    // line holds no leftover texts.
    accepted.assign(utf8.size(), {});
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Set before each check so that, on a refusal, it names the text that failed.
        which = i == 0 ? "expected answer" : "further accepted text";
        if (const char* why = toAnswerText(utf8[i], accepted[i]))
            return why;
    }
    return nullptr;
}

// accepted[0] is the expected answer, and the rest are passed as an array of pointers. The
// pointers point into accepted, which outlives the call. With a single accepted text, the count
// passed is 0.
const char* gradeAccepted(const std::vector<std::string>& accepted, const std::string& typed) {
    std::vector<const char*> alternatives;
    for (size_t i = 1; i < accepted.size(); ++i)
        alternatives.push_back(accepted[i].c_str());
    return gradeAgainstAll(accepted[0].c_str(), alternatives.data(), alternatives.size(),
                           typed.c_str());
}

// The accepted texts are checked before the typed text, so only the first refusal is reported. The
// grade comes back in Windows-1252 and is converted to UTF-8 for printing.
int judgeOne(const std::vector<std::string_view>& acceptedUtf8, const char* typedUtf8) {
    std::vector<std::string> accepted;
    std::string typed;
    const char* which = "";
    if (const char* why = toAcceptedTexts(acceptedUtf8, accepted, which)) {
        std::fprintf(stderr, "%s: the %s %s\n", commandName, which, why);
        return exitRefused;
    }
    if (const char* why = toAnswerText(typedUtf8, typed)) {
        std::fprintf(stderr, "%s: the typed text %s\n", commandName, why);
        return exitRefused;
    }
    std::string output = codepage::toUtf8(gradeAccepted(accepted, typed));
    output += '\n';
    return writeAll(output) ? exitOk : exitRefused;
}

// "EXPECTED|ALSO1|ALSO2" split at every "|".
std::vector<std::string_view> splitAccepted(std::string_view texts) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        // On the last part, separator is npos, and substr then takes the rest of the text. For
        // example, "a||b" gives "a", "" and "b", and "a|" ends with an empty text.
        const size_t separator = texts.find('|', start);
        parts.push_back(texts.substr(start, separator - start));
        if (separator == std::string_view::npos)
            return parts;
        start = separator + 1;
    }
}

// Reads to end of file in 64 KiB chunks. fread returns 0 both at end of file and on an error, and
// ferror tells the two apart.
bool readStandardInput(std::string& data) {
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0)
        data.append(chunk, got);
    if (std::ferror(stdin)) {
        std::fprintf(stderr, "%s: cannot read standard input\n", commandName);
        return false;
    }
    return true;
}

// Grades every line before printing any: a refused line would otherwise
// leave the output out of step with the input.
int judgeBatch() {
    std::string data;
    if (!readStandardInput(data))
        return exitRefused;
    // The byte order mark is dropped only at the very start of the data, that is, on the first
    // line.
    std::string_view rest = data;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (rest.starts_with(byteOrderMark))
        rest.remove_prefix(byteOrderMark.size());

    std::string output;
    size_t refused = 0;
    std::vector<std::string> accepted;
    std::string typed;
    // The loop stops when nothing is left, so a last line without LF is still graded and a final
    // LF adds no empty line. For example, "a\tb\n" is one line. An empty line in the middle has no
    // TAB and is refused.
    for (size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // When there is no LF, the line is the rest of the data and everything is consumed.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        // Only the first TAB splits the line: any further TAB stays part of the typed text.
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            std::fprintf(stderr,
                         "%s: line %zu: no TAB between the expected answer and the typed text\n",
                         commandName, lineNumber);
            ++refused;
            continue;
        }
        const char* which = "";
        // The typed text is checked only when every accepted text passed, so which and why always
        // describe one refusal.
        const char* why = toAcceptedTexts(splitAccepted(line.substr(0, tab)), accepted, which);
        if (!why) {
            why = toAnswerText(line.substr(tab + 1), typed);
            which = "typed text";
        }
        // The loop goes on after a refusal, so every refused line is reported in one run.
        if (why) {
            std::fprintf(stderr, "%s: line %zu: the %s %s\n", commandName, lineNumber, which, why);
            ++refused;
            continue;
        }
        output += codepage::toUtf8(gradeAccepted(accepted, typed));
        output += '\n';
    }
    // Any refusal discards all the grades collected, so standard output stays empty.
    if (refused > 0) {
        std::fprintf(stderr, "%s: %zu line%s refused, nothing graded\n", commandName, refused,
                     refused == 1 ? "" : "s");
        return exitRefused;
    }
    return writeAll(output) ? exitOk : exitRefused;
}

} // namespace

// argv holds only the arguments after the command's name.
int commandJudge(int argc, char** argv) {
    // Only the first argument can ask for help: "-h" is a possible answer.
    if (argc >= 1 && wantsHelp(1, argv)) {
        printUsage(stdout);
        return exitOk;
    }
    // --batch is recognised only as the first argument and must stand alone.
    if (argc >= 1 && std::strcmp(argv[0], "--batch") == 0) {
        if (argc != 1) {
            std::fprintf(stderr, "%s: --batch takes no further arguments\n\n", commandName);
            printUsage(stderr);
            return exitUsage;
        }
        return judgeBatch();
    }
    // Slot 0 is kept for the expected answer, which is known only once the options have been read.
    // Each --also text is appended after it.
    std::vector<std::string_view> accepted(1);
    // Every leading argument beginning with "--" is taken as an option until "--", which is
    // dropped and ends the options.
    while (argc >= 1 && std::strncmp(argv[0], "--", 2) == 0) {
        if (std::strcmp(argv[0], "--") == 0) {
            --argc;
            ++argv;
            break;
        }
        // Refuses an unknown option, and an --also with nothing after it.
        if (std::strcmp(argv[0], "--also") != 0 || argc < 2) {
            std::fprintf(
                stderr, "%s: %s '%s' (put -- before texts that begin with --)\n\n", commandName,
                std::strcmp(argv[0], "--also") == 0 ? "a text must follow" : "unknown option",
                argv[0]);
            printUsage(stderr);
            return exitUsage;
        }
        // The text after --also is taken as it is, even when it begins with "--".
        accepted.push_back(argv[1]);
        argc -= 2;
        argv += 2;
    }
    // Exactly the expected answer and the typed text must remain.
    if (argc != 2) {
        std::fprintf(stderr, "%s: expected two texts, the expected answer and the typed one\n\n",
                     commandName);
        printUsage(stderr);
        return exitUsage;
    }
    accepted[0] = argv[0];
    return judgeOne(accepted, argv[1]);
}
