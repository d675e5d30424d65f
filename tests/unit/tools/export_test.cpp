// zorbe-tool export --gift: a quiz written for a course platform's question
// bank, read back by the project's own GIFT reader.
#include "authoring/imported_quiz.h"
#include "tests/unit/tools/tool_fixture.h"

#include <string>
#include <vector>

using namespace tooltest;

namespace {

// A list quiz comes back whole: each question's text and accepted texts,
// whatever characters GIFT reads as syntax they hold, and texts that would
// start like a comment, a category or a format marker.
TEST_F(ToolTest, ExportedGiftReadsBackAsTheQuiz) {
    // The TOML puts GIFT's syntax characters into texts and accepted texts: braces, tilde, hash,
    // colon, equals, backslash and percent. Other texts open like a comment, a format marker, a
    // category line or a question name. Single-quoted TOML strings are literal, so their
    // backslashes reach the quiz as written.
    const std::string toml =
        "[[question]]\ntext = \"Capitale de la Gr\xC3\xA8"
        "ce ?\"\nanswer1 = [\"Ath\xC3\xA8nes\", \"Athenes\"]\n"
        "[[question]]\ntext = '1 + 1 = {deux} ~ #1 : \\ ?'\n"
        "answer1 = [\"2\", \"deux\", \"a=b#c\", \"{z}\", \"~x:y\", 'back\\', \"%50%\"]\n"
        "[[question]]\ntext = \"// pas un commentaire\"\nanswer1 = \"x\"\n"
        "[[question]]\ntext = \"[html] <b>pas</b> du html &amp;\"\nanswer1 = \"y\"\n"
        "[[question]]\ntext = \"$CATEGORY: pas une cat\xC3\xA9gorie\"\nanswer1 = \"z\"\n"
        "[[question]]\ntext = \"::pas un nom:: ?\"\nanswer1 = \"Paris\"\n"
        "[[question]]\nanswer1 = \"sans texte\"\n";
    writeBytes(directory / "quiz.toml", toml);
    // Each row is a question's text followed by its accepted texts in order. The last question has
    // no text, so it must come back with an empty one.
    const std::vector<std::vector<std::string>> expected = {
        {"Capitale de la Gr\xC3\xA8"
         "ce ?",
         "Ath\xC3\xA8nes", "Athenes"},
        {"1 + 1 = {deux} ~ #1 : \\ ?", "2", "deux", "a=b#c", "{z}", "~x:y", "back\\", "%50%"},
        {"// pas un commentaire", "x"},
        {"[html] <b>pas</b> du html &amp;", "y"},
        {"$CATEGORY: pas une cat\xC3\xA9gorie", "z"},
        {"::pas un nom:: ?", "Paris"},
        {"", "sans texte"},
    };

    // With no -o the GIFT goes to standard output. A quiz that GIFT carries whole must leave
    // standard error empty.
    ToolRun result = run("export quiz.toml --gift");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ImportedQuiz quiz;
    // The project's GIFT reader stands in for the platform. Each text comes back unchanged only if
    // the export escaped every syntax character.
    ASSERT_TRUE(importGift(result.out, quiz)) << result.out;
    // GoogleTest streams the message only when the expectation fails, that is when warnings is not
    // empty, so indexing its first element is in range there.
    EXPECT_TRUE(quiz.warnings.empty()) << quiz.warnings[0].text << "\n" << result.out;
    ASSERT_EQ(quiz.questions.size(), expected.size()) << result.out;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(quiz.questions[i].text, expected[i][0]) << result.out;
        EXPECT_EQ(quiz.questions[i].answers1,
                  std::vector<std::string>(expected[i].begin() + 1, expected[i].end()))
            << result.out;
    }
}

// What GIFT cannot carry is said once a kind, naming what; the picture's
// file name stands for the text a picture question lacks.
TEST_F(ToolTest, ExportSaysWhatGiftLeavesBehind) {
    // A pictures quiz with two answers, a reveal, reward codes, a title and an author. Apart from
    // the first answers and the one text, GIFT has a place for none of it.
    writeBytes(directory / "quiz.toml",
               std::string("title = \"Capitales\"\nauthor = \"M. Martin\"\nmode = \"pictures\"\n"
                           "answers = 2\nreveal = \"comment\"\ncodes = [\"UN\", \"DEUX\"]\n"
                           "[[question]]\npicture = \"images/rome.png\"\nanswer1 = \"Rome\"\n"
                           "answer2 = \"Italie\"\ncomment = \"Depuis 1871\"\n"
                           "[[question]]\ntext = \"Capitale ?\"\npicture = \"lisbonne.png\"\n"
                           "answer1 = \"Lisbonne\"\nanswer2 = \"Portugal\"\n"
                           "[[question]]\npicture = \"berne.png\"\nanswer1 = [\"Berne\", "
                           "\"Bern -> Berne\"]\nanswer2 = \"-\"\n"));
    ToolRun result = run("export quiz.toml --gift");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only first answers survive, each accepted text behind an equals sign. A question without
    // text takes its picture's file name without the folder, so images/rome.png becomes rome.png.
    // The second question keeps its own text.
    EXPECT_EQ(result.out, "rome.png {=Rome}\n\nCapitale ? {=Lisbonne}\n\nberne.png {=Berne "
                          "=Bern -> Berne}\n\n");
    // There is one warning per kind, each with its count. Three questions hold an answer2 but only
    // two are counted, the third's being "-". The order of the lines is checked too.
    EXPECT_EQ(result.err,
              "warning: the second answers of 2 questions are left out: a GIFT question has one "
              "answer\n"
              "warning: the pictures of 3 questions are left out (their file names stand for "
              "texts the questions lack)\n"
              "warning: the accepted texts of 1 question hold \"->\", which GIFT reads as a "
              "matching question: a platform skips them, or mistakes them\n"
              "warning: the comments of 1 question are left out\n"
              "warning: the 2 reward codes are left out\n"
              "warning: the quiz's title, author, mode, reveal are left out\n");
}

// -o writes the file whole, never over an existing one without --force,
// and never over the quiz itself; a quiz that cannot be read writes nothing.
TEST_F(ToolTest, ExportWritesItsFileSafely) {
    const std::string toml = "[[question]]\ntext = \"Capitale ?\"\nanswer1 = \"Rome\"\n";
    writeBytes(directory / "quiz.toml", toml);
    // With -o, standard output stays empty and the file gets what standard output would have held.
    ToolRun first = run("export quiz.toml --gift -o bank.gift");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(readText(directory / "bank.gift"), "Capitale ? {=Rome}\n\n");

    // A file already at the output path must survive without --force: exit 1, bytes untouched.
    writeBytes(directory / "bank.gift", std::string("the teacher's own bank\n"));
    ToolRun again = run("export quiz.toml --gift -o bank.gift");
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("bank.gift exists; --force replaces it"), std::string::npos)
        << again.err;
    EXPECT_EQ(readText(directory / "bank.gift"), "the teacher's own bank\n");
    ASSERT_EQ(run("export quiz.toml --gift -o bank.gift --force").exitCode, 0);
    EXPECT_EQ(readText(directory / "bank.gift"), "Capitale ? {=Rome}\n\n");

    // The output names the quiz as ./quiz.toml, so the refusal has to compare files, not strings.
    // --force does not lift it.
    ToolRun itself = run("export quiz.toml --gift -o ./quiz.toml --force");
    EXPECT_EQ(itself.exitCode, 1);
    EXPECT_EQ(readText(directory / "quiz.toml"), toml);

    // This question lacks answer1. The error names the file, line and field, and no output
    // appears.
    writeBytes(directory / "broken.toml", std::string("[[question]]\ntext = \"Capitale ?\"\n"));
    ToolRun broken = run("export broken.toml --gift -o broken.gift");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("broken.toml:1: question[1].answer1: missing"), std::string::npos)
        << broken.err;
    EXPECT_FALSE(fs::exists(directory / "broken.gift"));

    // Exit code 2 marks a wrong command line rather than a wrong quiz. The four cases are: no
    // --gift, no quiz, --force without -o, and two quizzes.
    for (const char* arguments : {"export quiz.toml", "export --gift",
                                  "export quiz.toml --gift "
                                  "--force",
                                  "export quiz.toml other.toml --gift"})
        EXPECT_EQ(run(arguments).exitCode, 2) << arguments;
}

// A one-answer list quiz goes to GIFT and comes back through import as
// the same questions, a quiz that check passes.
TEST_F(ToolTest, ExportedGiftImportsBackAsTheQuiz) {
    const std::string toml =
        "[[question]]\ntext = \"Capitale de la Gr\xC3\xA8"
        "ce ?\"\nanswer1 = [\"Ath\xC3\xA8nes\", \"Athenes\"]\n"
        "[[question]]\ntext = '1 + 1 = {deux} ~ #1 : \\ ?'\nanswer1 = [\"2\", \"deux\"]\n"
        "[[question]]\ntext = \"// pas un commentaire\"\nanswer1 = \"a=b#c\"\n";
    writeBytes(directory / "quiz.toml", toml);
    ASSERT_EQ(run("export quiz.toml --gift -o bank.gift").exitCode, 0);
    ToolRun imported = run("import bank.gift -o back.toml");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    ToolRun checked = run("check back.toml");
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    // Both quizzes are packed and compared through inspect's questions and quiz mode, so TOML
    // layout alone does not matter.
    ASSERT_EQ(pack(toml).exitCode, 0);
    const Json original = runJson("inspect out");
    ASSERT_EQ(run("pack back.toml -o back --player player").exitCode, 0);
    const Json back = runJson("inspect back");
    EXPECT_EQ(back["questions"], original["questions"]);
    EXPECT_EQ(back["quizMode"], original["quizMode"]);
}

} // namespace
