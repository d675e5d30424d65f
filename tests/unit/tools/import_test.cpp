// zorbe-tool import: teachers' lists, as files in each encoding and format,
// into quiz sources that check and pack take; errors with their lines, and
// outputs never half written nor replaced unasked.
#include "tests/unit/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tooltest;

// The examples of docs/quiz-format.md, each a file of import-examples/
// that the page shows byte for byte.
TEST_F(ToolTest, TheDocumentedImportExamplesPack) {
    // The page is read from the source tree, so the test fails when the page and the example files
    // drift apart.
    const std::string doc = readText(fs::path(ZORBE_SOURCE_DIR) / "docs/quiz-format.md");
    const struct {
        const char* file;
        const char* options;
        size_t questions;
    } examples[] = {
        {"capitales.csv", "--alternatives ' / '", 3},
        {"animaux.txt", "", 3},
        {"verbes.txt", "", 2},
        {"capitales.gift", "", 4},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.file);
        const std::string path = std::string("tests/unit/tools/import-examples/") + example.file;
        const std::string fixture = readText(fs::path(ZORBE_SOURCE_DIR) / path);
        // An empty file would match an empty code block below, so it is refused first.
        ASSERT_FALSE(fixture.empty());
        const size_t named = doc.find("`" + path + "`");
        ASSERT_NE(named, std::string::npos) << "the page names the example's file";
        // The block is the first fence after the path's mention. Its opening line, which may carry
        // a language name, is skipped by starting after the next newline. The block ends at the
        // following fence.
        const size_t fence = doc.find("```", named);
        const size_t start = doc.find('\n', fence) + 1;
        EXPECT_EQ(doc.substr(start, doc.find("```", start) - start), fixture);

        writeBytes(directory / example.file, fixture);
        const ToolRun imported =
            run(std::string("import ") + example.file + " -o quiz.toml " + example.options);
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        const ToolRun packed = run("pack quiz.toml -o out --player player");
        EXPECT_EQ(packed.exitCode, 0) << packed.err;
        // Packing the imported quiz must also be silent, not just succeed.
        EXPECT_EQ(packed.err, "");
        Json json = runJson("inspect out");
        EXPECT_EQ(json["questionCount"].get<size_t>(), example.questions);
        // Removed so the next example's import, run without --force, finds no existing output.
        fs::remove(directory / "quiz.toml");
    }
}

TEST_F(ToolTest, ImportReadsEveryEncodingAndFormat) {
    const struct {
        const char* name;
        const char* file;
        // A std::string rather than a pointer, so the UTF-16 cases keep their zero bytes through
        // explicit lengths. 20 is the two-byte mark plus nine two-byte characters, and 36 is the
        // mark plus seventeen.
        std::string bytes;
        const char* options;
        const char* question; // as inspect shows the first one
        const char* answer;
    } cases[] = {
        {"UTF-8 with its mark", "l.csv",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9,cr\xC3\xA8me\n",
         "", "Caf\xC3\xA9", "cr\xC3\xA8me"},
        {"UTF-16LE with its mark (a spreadsheet's Unicode text)", "l.txt",
         std::string("\xFF\xFE"
                     "E\0t\0\xE9\0\t\0\xE9\0t\0\xE9\0\r\0\n\0",
                     20),
         "", "\xC3\xA9t\xC3\xA9", "Et\xC3\xA9"},
        {"UTF-16LE with its mark and a header row", "l.txt",
         std::string("\xFF\xFE"
                     "t\0e\0x\0t\0\t\0a\0n\0s\0w\0e\0r\0"
                     "1\0\n\0"
                     "q\0\t\0\xE9\0\n\0",
                     36),
         "", "q", "\xC3\xA9"},
        {"Windows-1252", "l.csv",
         "\"No\xEBl\";\"d\xE9"
         "cembre\"\r\n",
         "", "No\xC3\xABl",
         "d\xC3\xA9"
         "cembre"},
        {"cards, the definition typed", "l.tsv", "chien\tdog\n", "--answer definition", "chien",
         "dog"},
        {"a note export by its header lines", "l.txt", "#html:true\nq&amp;r\t<i>r</i>\n", "", "q&r",
         "r"},
        {"a format given", "l.liste", "q;r\n", "--format csv", "q", "r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(directory / c.file, c.bytes);
        const ToolRun imported =
            run(std::string("import ") + c.file + " -o quiz.toml --force " + c.options);
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        ASSERT_EQ(run("pack quiz.toml -o out --player player").exitCode, 0);
        Json json = runJson("inspect out");
        // Each input yields one question; the header row of the third case does not count as one.
        ASSERT_EQ(json["questions"].size(), 1u);
        EXPECT_EQ(json["questions"][0]["questionText"], c.question);
        EXPECT_EQ(json["questions"][0]["answer1"], c.answer);
    }
}

TEST_F(ToolTest, ImportErrorsNameTheFileAndLineAndWriteNothing) {
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        const char* options;
        // The exit code is 1 for faults in the list itself and 2 for a format the tool cannot tell
        // from the file's name or contents.
        int exitCode;
        // All of standard error is compared. Each fault names the file and line, and a closing
        // line counts the errors and says nothing was written.
        std::string err;
    } cases[] = {
        {"a row without its answer", "l.csv", "q;r\nq2;\n", "", 1,
         "l.csv:2: the row has no answer\nzorbe-tool import: 1 error; nothing written\n"},
        {"a quote never closed", "l.csv", "a;b\n\"c;d\n", "", 1,
         "l.csv:2: a quoted field is never closed: its closing '\"' is missing\n"
         "zorbe-tool import: 1 error; nothing written\n"},
        {"a second answer in a list quiz", "l.csv", "text,answer1,answer2\nq,a,b\n", "", 1,
         "l.csv:2: a second answer needs a quiz of two answer fields (answers = 2), which the "
         "list mode does not show: give --mode pictures, audio or video\n"
         "zorbe-tool import: 1 error; nothing written\n"},
        {"a character the player cannot store", "l.csv",
         "q,\xE2\x88\x9A"
         "2\n",
         "", 1,
         "l.csv:1: answer1: holds \"\xE2\x88\x9A\", which has no Windows-1252 form\n"
         "zorbe-tool import: 1 error; nothing written\n"},
        {"a format that cannot be told", "l.dat", "q;r\n", "", 2,
         "zorbe-tool import: the format of l.dat is not told by its name or contents: give "
         "--format csv, cards, notes or gift\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(directory / c.file, c.bytes);
        const ToolRun imported =
            run(std::string("import ") + c.file + " -o quiz.toml " + c.options);
        EXPECT_EQ(imported.exitCode, c.exitCode);
        EXPECT_EQ(imported.err, c.err);
        // Whatever went wrong, no quiz.toml may be left behind.
        EXPECT_FALSE(fs::exists(directory / "quiz.toml"));
    }
    // Without -o, or with a mode the tool does not know, the command line is wrong: exit 2.
    EXPECT_EQ(run("import l.csv").exitCode, 2);
    EXPECT_EQ(run("import l.csv -o quiz.toml --mode grid").exitCode, 2);
}

TEST_F(ToolTest, ImportReplacesNothingUnaskedAndSplitsLongLists) {
    std::string rows;
    // 100 rows are more than one quiz holds, so the import must split them into 96 and 4.
    for (int i = 1; i <= 100; ++i)
        rows += "question " + std::to_string(i) + ";r\xC3\xA9ponse " + std::to_string(i) + "\n";
    writeBytes(directory / "long.csv", rows);
    // One of the outputs there already: none is written.
    writeBytes(directory / "quiz-2.toml", "mine");
    // Because quiz-2.toml exists, the whole import is refused before writing. quiz-1.toml, though
    // free, is not written either.
    ToolRun imported = run("import long.csv -o quiz.toml");
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(imported.err, "zorbe-tool import: quiz-2.toml exists: give --force to replace it\n"
                            "zorbe-tool import: nothing written\n");
    EXPECT_FALSE(fs::exists(directory / "quiz-1.toml"));
    EXPECT_EQ(readText(directory / "quiz-2.toml"), "mine");

    imported = run("import long.csv -o quiz.toml --force");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("note: a quiz holds at most 96 questions: written as 2 quizzes"),
              std::string::npos)
        << imported.out;
    // Split outputs take numbered names drawn from quiz.toml, which is itself never written.
    EXPECT_FALSE(fs::exists(directory / "quiz.toml"));
    const struct {
        const char* file;
        size_t questions;
    } parts[] = {{"quiz-1.toml", 96}, {"quiz-2.toml", 4}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.file);
        ASSERT_EQ(run(std::string("pack ") + part.file + " -o out --player player").exitCode, 0);
        EXPECT_EQ(runJson("inspect out")["questionCount"].get<size_t>(), part.questions);
    }
    // Never over the list read, even with --force.
    writeBytes(directory / "short.csv", "q;r\n");
    // Input and output are the same file. --format and --separator make the list readable, so only
    // the rule against replacing the list read can refuse it.
    EXPECT_EQ(run("import short.csv -o short.csv --force --format cards --separator ';'").exitCode,
              1);
    EXPECT_EQ(readText(directory / "short.csv"), "q;r\n");
}

TEST_F(ToolTest, ImportOfPicturesWritesPathsFromTheOutputsFolder) {
    writeBytes(directory / "listes/images/paris.png", smallPicture(".png"));
    writeBytes(directory / "listes/villes.csv",
               "image;r\xC3\xA9ponse;r\xC3\xA9ponse 2;commentaire\n"
               "images/paris.png;Paris;France;La tour Eiffel\n");
    // A second answer column needs a mode that shows it. Without --mode the import fails and names
    // the option.
    ToolRun imported = run("import listes/villes.csv -o quiz/villes.toml");
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_NE(imported.err.find("--mode"), std::string::npos);
    fs::create_directories(directory / "quiz");
    imported = run("import listes/villes.csv -o quiz/villes.toml --mode pictures");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // The picture path is relative to listes/ and the output sits in quiz/, so the path is
    // rewritten from the output's folder: ../listes/images/paris.png.
    EXPECT_NE(
        readText(directory / "quiz/villes.toml").find("picture = \"../listes/images/paris.png\""),
        std::string::npos);
    // Packing from quiz/ finds the picture only if that rewritten path is right.
    const ToolRun packed = run("pack quiz/villes.toml -o out --player player");
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
}

} // namespace
