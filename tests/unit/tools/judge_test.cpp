// Runs the built zorbe-tool's judge command: arguments and standard input
// in UTF-8, one feedback per line out, refused lines named on stderr.
#include "tests/unit/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the tool's judge command with the given arguments and input.
ToolRun runJudge(std::vector<std::string> arguments, const std::string& input = "") {
    // The arguments are taken by value, so putting the command name in front leaves the caller's
    // vector as it was; callers pass only the judge command's own arguments.
    arguments.insert(arguments.begin(), "judge");
    return runTool(arguments, input);
}

// The literal is split in two because a hex escape keeps reading hex digits, and "e" is one;
// written as a single literal, the "e" would become part of the escape.
const char idee[] = "y a de l'id\xC3\xA9"
                    "e"; // in UTF-8

// Each case lists the judge arguments after the command name and the one feedback line expected on
// stdout; texts given with --also are accepted besides the expected answer.
TEST(JudgeTool, GradesOnePairFromTheCommandLine) {
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"Paris", " paris "}, "BRAVO\n"},
        {{"\xC3\x89l\xC3\xA8ve", "eleve"}, "Presque\n"}, // Élève
        {{"\xC3\x89l\xC3\xA8ve", "\xC3\xA9L\xC3\x88VE"}, "BRAVO\n"},
        {{"Anticonstitutionnellement", "anticonstitusionelement"}, std::string(idee) + "\n"},
        {{"Oui", ""}, "?\n"},
        {{"--", "-h", "-H"}, "BRAVO\n"}, // texts after -- are never options
        {{"Non", "-h"}, "FAUX\n"},       // help is asked for first only
        {{"--also", "la clef", "la cl\xC3\xA9", "la clef"}, "BRAVO\n"},
        {{"--also", "St-Exup\xC3\xA9ry", "--also", "Saint-Ex", "--", "Saint-Exup\xC3\xA9ry",
          "St-Exupery"},
         "Quasiment\n"},
    };
    // Every case must exit 0; the failure message names the case by its first argument and shows
    // stderr.
    for (const auto& c : cases) {
        ToolRun run = runJudge(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments[0] << ": " << run.err;
        EXPECT_EQ(run.out, c.output) << c.arguments[0];
    }
}

// Each line holds the expected text, a TAB, then the typed text; CRLF and LF endings are both
// accepted and the last line has no LF. The bytes before the first line must be skipped, since
// "Chien" against "chine" still grades as Anagramme. Before the TAB, '|' separates several
// accepted texts, so "La Clef" matches "la clef" and grades BRAVO.
TEST(JudgeTool, GradesLinesFromStandardInputInOrder) {
    const std::string input = "\xEF\xBB\xBF"
                              "Chien\tchine\r\n"
                              "La tour Eiffel\ttour Eiffel\n"
                              "Napol\xC3\xA9on\tNapol\xC3\xA9on Bonaparte\r\n"
                              "Paris\t\n"
                              "Paris\tpa\tris\n" // split at the first TAB: one edit away
                              "la cl\xC3\xA9|la clef\tLa Clef\n" // accepted texts before the TAB
                              "Oui\touii";                       // no final LF
    // Seven input lines give seven feedback lines in the same order, one per line.
    ToolRun run = runJudge({"--batch"}, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Anagramme\nTrop court\nTrop long\n?\nQuasiment\nBRAVO\nFAUX\n");
    // No line is refused here, so stderr stays empty.
    EXPECT_EQ(run.err, "");

    // Empty input is not an error: it exits 0 and prints nothing.
    ToolRun empty = runJudge({"--batch"}, "");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

// A single line that cannot be graded refuses the whole input: exit 1, no output, and stderr names
// the 1-based line number with the reason. Line numbers count every line, including ones that were
// good.
TEST(JudgeTool, RefusesLinesItCannotGradeExactly) {
    const struct {
        std::string input;
        std::string message;
    } cases[] = {
        {"Paris\tparis\nParis paris\n", "line 2: no TAB"},
        {"Paris\tparis\nBonhomme\t\xE2\x98\x83\n", "line 2: the typed text is not UTF-8"},
        {"\xE2\x98\x83\tparis\n", "line 1: the expected answer is not UTF-8"},
        {"Paris\tpar\xFFis\n", "line 1: the typed text is not UTF-8"},
        {"Paris\tpa" + std::string(1, '\0') + "ris\n", "line 1: the typed text holds a NUL"},
        {"a\ta\n" + std::string(260, 'x') + "\tx\n", "line 2: the expected answer is longer"},
        {"\n", "line 1: no TAB"},
    };
    for (const auto& c : cases) {
        ToolRun run = runJudge({"--batch"}, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // The refusal happens before any feedback is printed, so the good first lines give no
        // output either.
        EXPECT_EQ(run.out, "") << c.message; // nothing graded, not even the good lines
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }

    // 259 two-byte characters are 518 bytes but still fit. The 260 single-byte 'x' above are
    // refused, so the limit counts characters, not bytes: 259 fits, 260 does not.
    std::string accented;
    for (int i = 0; i < 259; ++i)
        accented += "\xC3\xA9"; // 518 bytes of UTF-8, 259 for the player
    ToolRun fits = runJudge({"--batch"}, accented + "\t" + accented + "\n");
    EXPECT_EQ(fits.exitCode, 0) << fits.err;
    EXPECT_EQ(fits.out, "BRAVO\n");
    // Adding "e" makes the typed text 260 characters. The command-line form therefore keeps the
    // same limit and fails with exit 1.
    ToolRun tooLong = runJudge({accented, accented + "e"});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("the typed text is longer"), std::string::npos) << tooLong.err;
}

// Each case is either too few or too many texts, an extra argument after --batch, or an unknown
// option. All of them exit 2, print nothing on stdout and put the usage on stderr.
TEST(JudgeTool, UsageErrors) {
    const std::vector<std::string> cases[] = {
        {}, {"Paris"}, {"Paris", "paris", "extra"}, {"--batch", "extra"}, {"--bogus", "x"},
    };
    for (const auto& arguments : cases) {
        ToolRun run = runJudge(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.size();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // Help is not an error: it exits 0 and writes the usage to stdout instead of stderr.
    ToolRun help = runJudge({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: zorbe-tool judge"), std::string::npos);
}

} // namespace
