// zorbe-tool results: progress files graded by the packed player's own
// shell, written for a teacher's terminal and spreadsheet.
#include "authoring/package_writer.h"
#include "content/progress.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "shell/startup.h"
#include "tests/unit/tools/tool_fixture.h"

#include <string>
#include <vector>

using namespace tooltest;

namespace {

// results runs the packed player's own shell on each progress file: what it
// prints is what the in-memory player showed when those answers were typed
// and saved, and its CSV reads back with Python's csv module.
TEST_F(ToolTest, ResultsGradeAsThePlayerShowed) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    ASSERT_EQ(
        pack("mode = \"pictures\"\nanswers = 2\ncodes = [\"UN\", \"DEUX\", \"3,\\\"ok\\\"\"]\n"
             "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\npicture = \"p.png\"\n"
             "[[question]]\nanswer1 = \"Lisbonne\"\nanswer2 = \"-\"\npicture = \"p.png\"\n"
             "[[question]]\nanswer1 = \"Anticonstitutionnellement\"\nanswer2 = "
             "\"\xC3\x89l\xC3\xA8ve\"\npicture = \"p.png\"\n")
            .exitCode,
        0);
    const PackedPlayer packed = readPacked(directory / "out");
    ASSERT_EQ(packed.status, ArchiveStatus::Found);
    size_t linkOffset = 0;
    ASSERT_EQ(findLinkBlock(packed.bytes(), packed.programSize, linkOffset),
              LinkBlockSearch::Found);

    // Fields 1 to 6; the fourth is the hidden "-" the player fills itself.
    const std::vector<std::vector<std::string>> pupils = {
        {"paris", "Fr", "LISBONNE", "", "anticonstitusionelement", "eleve"},
        {" Paris ", "france", "lisbonne", "", "Anticonstitutionnellement", "\xC9l\xE8ve"},
    };
    struct Shown {
        std::string score, code;
        std::vector<std::string> labels;
    };
    std::vector<Shown> shown;
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    overrideModuleFileName((directory / "Quiz").c_str());
    for (size_t p = 0; p < pupils.size(); ++p) {
        memory::reset();
        clearResources();
        std::vector<ArchiveEntry> copy = packed.entries;
        installArchive(copy);
        overrideLinkBlock(packed.bytes() + linkOffset);
        fs::remove(directory / "Quiz.txt");
        Player player;
        ASSERT_TRUE(startPlayer(player));
        ui::WindowHandle pane = player.state->questionPane;
        for (int i = 1; i <= 6; ++i) {
            if (i == 4)
                continue;
            ui::WindowHandle edit = ui::findControl(pane, answerEditOfField(i));
            ui::setText(edit, pupils[p][static_cast<size_t>(i - 1)].c_str());
            ui::sendEvent(edit, ui::Event{ui::EventKind::KeyUp, ui::keyReturn});
        }
        auto textOf = [](ui::WindowHandle window) {
            char text[300];
            ui::getText(window, text, sizeof text);
            return std::string(text);
        };
        Shown seen;
        seen.score = textOf(ui::findControl(player.state->headerPane, headerScoreId));
        seen.code = textOf(ui::findControl(player.state->headerPane, headerCodeId));
        for (int i = 1; i <= 6; ++i)
            seen.labels.push_back(codepage::toUtf8(
                textOf(ui::findControl(pane, resultLabelId(answerEditOfField(i))))));
        shown.push_back(seen);
        ASSERT_TRUE(saveProgress(*player.state));
        fs::rename(directory / "Quiz.txt", directory / ("pupil" + std::to_string(p + 1) + ".txt"));
        shutDownPlayer(player);
    }
    overrideLinkBlock(nullptr);
    overrideModuleFileName(nullptr);
    clearResources();
    memory::reset();
    fs::current_path(previous);
    // The two pupils differ, and some of the feedback is neither right nor
    // empty: a test of the grading, not only of the counting.
    ASSERT_EQ(shown[0].score, " 1 / 3");
    ASSERT_EQ(shown[1].score, " 3 / 3");
    ASSERT_EQ(shown[0].labels[4], "y a de l'id\xC3\xA9"
                                  "e");

    ToolRun text = run("results out pupil1.txt pupil2.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (size_t p = 0; p < shown.size(); ++p) {
        const std::string name = "pupil" + std::to_string(p + 1) + ".txt";
        // Score and code first, in the player's own words.
        EXPECT_NE(text.out.find(name + ": \"" + shown[p].score + "\", code \"" +
                                codepage::toUtf8(shown[p].code) + "\"\n"),
                  std::string::npos)
            << text.out;
        // The hidden "-" is judged right by the player, but it is no answer
        // of the pupil's.
        for (int i = 1; i <= 6; ++i) {
            const std::string line =
                "  question " + std::to_string((i + 1) / 2) + ", answer " +
                std::to_string(2 - i % 2) + ": " +
                (i == 4 ? "no second answer\n" : shown[p].labels[static_cast<size_t>(i - 1)]);
            EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
        }
    }

    ToolRun csv = run("results out pupil1.txt pupil2.txt --csv");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    writeBytes(directory / "class.csv", csv.out);
    const std::string command =
        "python3 -c 'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
        "newline=\"\", encoding=\"utf-8\")))))' '" +
        (directory / "class.csv").string() + "' >'" + (directory / "rows.json").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Json rows = Json::parse(readText(directory / "rows.json"));
    ASSERT_EQ(rows.size(), 3u) << csv.out;
    EXPECT_EQ(rows[0], Json::parse(R"(["file", "score", "questions", "code",
                                      "1.1", "1.2", "2.1", "2.2", "3.1", "3.2"])"));
    for (size_t p = 0; p < shown.size(); ++p) {
        Json expected = {"pupil" + std::to_string(p + 1) + ".txt",
                         shown[p].score.substr(1, shown[p].score.find(' ', 1) - 1), "3",
                         shown[p].code};
        for (size_t i = 0; i < shown[p].labels.size(); ++i)
            expected.push_back(i == 3 ? "" : shown[p].labels[i]);
        EXPECT_EQ(rows[p + 1], expected);
    }
}

// results as a teacher reads it: each column named by its question and
// answer and by what the page shows there, no verdict for the second answer
// a question does not have (the player fills it with a hidden "-" and
// judges that right), the typed answers on request, and the CSV a
// spreadsheet set to French opens in columns with its accents.
TEST_F(ToolTest, ResultsReadAsATeacherReadsThem) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    ASSERT_EQ(pack("mode = \"pictures\"\nanswers = 2\ncolumn1 = \"Ville\"\n"
                   "column2 = \"Pays, r\xC3\xA9gion\"\ncodes = [\"UN\", \"DEUX\"]\n"
                   "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\npicture = \"p.png\"\n"
                   "[[question]]\nanswer1 = \"Lisbonne\"\nanswer2 = \"-\"\npicture = \"p.png\"\n")
                  .exitCode,
              0);
    fs::rename(directory / "out", directory / "grid");
    ASSERT_EQ(pack("codes = [\"UN\", \"DEUX\", \"TROIS\"]\n"
                   "[[question]]\ntext = \"Quel fleuve traverse Paris ?\"\nanswer1 = \"Seine\"\n"
                   "[[question]]\ntext = \"Capitale du Br\xC3\xA9sil ?\"\nanswer1 = \"Brasilia\"\n"
                   "[[question]]\nanswer1 = \"\xC3\x89t\xC3\xA9\"\n")
                  .exitCode,
              0);
    fs::rename(directory / "out", directory / "list");
    // Progress files are Windows-1252 lines; an empty one is a pupil who
    // typed nothing.
    writeBytes(directory / "empty.txt", std::string());
    writeBytes(directory / "pupil.txt", std::string("paris\r\nFrance\r\nLisbone\r\n-\r\n"));
    writeBytes(directory / "eleve.txt", std::string("seine\r\n=SOMME(1;2)\r\n\xC9t\xE9\r\n"));

    ToolRun text = run("results grid empty.txt pupil.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("empty.txt: \" 0 / 2\", no code\n"), std::string::npos) << text.out;
    const std::string noAnswer = "  question 2, answer 2: no second answer\n";
    const size_t first = text.out.find(noAnswer);
    ASSERT_NE(first, std::string::npos) << text.out;
    EXPECT_NE(text.out.find(noAnswer, first + 1), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("BRAVO (\"-\")"), std::string::npos) << text.out;

    const struct {
        const char* arguments;
        std::string out;
    } cases[] = {
        {"results grid empty.txt pupil.txt --csv",
         "file,score,questions,code,1.1 Ville,\"1.2 Pays, r\xC3\xA9gion\",2.1 Ville,"
         "\"2.2 Pays, r\xC3\xA9gion\"\r\n"
         "empty.txt,0,2,,?,?,?,\r\n"
         "pupil.txt,1,2,UN,BRAVO,BRAVO,Quasiment,\r\n"},
        {"results grid pupil.txt --excel --answers",
         "\xEF\xBB\xBF"
         "file;score;questions;code;1.1 Ville;1.1 Ville (typed);1.2 Pays, r\xC3\xA9gion;"
         "1.2 Pays, r\xC3\xA9gion (typed);2.1 Ville;2.1 Ville (typed);2.2 Pays, r\xC3\xA9gion;"
         "2.2 Pays, r\xC3\xA9gion (typed)\r\n"
         "pupil.txt;1;2;UN;BRAVO;paris;BRAVO;France;Quasiment;Lisbone;;\r\n"},
        // A typed text a spreadsheet would run as a formula stays text.
        {"results list eleve.txt --excel --answers",
         "\xEF\xBB\xBF"
         "file;score;questions;code;1 Quel fleuve traverse Paris ?;1 Quel fleuve traverse Paris "
         "? (typed);2 Capitale du Br\xC3\xA9sil ?;2 Capitale du Br\xC3\xA9sil ? (typed);3;"
         "3 (typed)\r\n"
         "eleve.txt;2;3;DEUX;BRAVO;seine;FAUX;\"'=SOMME(1;2)\";BRAVO;\xC3\x89t\xC3\xA9\r\n"},
        {"results list eleve.txt --csv --answers",
         "file,score,questions,code,1 Quel fleuve traverse Paris ?,1 Quel fleuve traverse Paris "
         "? (typed),2 Capitale du Br\xC3\xA9sil ?,2 Capitale du Br\xC3\xA9sil ? (typed),3,"
         "3 (typed)\r\n"
         "eleve.txt,2,3,DEUX,BRAVO,seine,FAUX,=SOMME(1;2),BRAVO,\xC3\x89t\xC3\xA9\r\n"},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
    // The text output shows the typed answers already.
    EXPECT_EQ(run("results list eleve.txt --answers").exitCode, 2);
}

// What a pupil typed reaches the teacher's terminal as text: escape
// sequences, a line feed forging a line of its own, a backslash and the C1
// controls of the unassigned Windows-1252 bytes are written out, while the
// printable Windows-1252 bytes of that range (the euro, the oe) show as
// themselves. The CSV quotes them as it does. A file larger than any
// progress file the player reads is refused, not read.
TEST_F(ToolTest, ResultsKeepTheTerminalSafe) {
    ASSERT_EQ(
        pack("[[question]]\nanswer1 = \"Seine\"\n[[question]]\nanswer1 = \"Loire\"\n").exitCode, 0);
    writeBytes(directory / "hostile.txt",
               std::string("\x1B[2J\x1B]0;pwned\x07x\nquestion 2: BRAVO\r\n"
                           "a\\n\t\x80\x9C\x81\x7F\r\n"));
    ToolRun text = run("results out hostile.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("  question 1: FAUX (\"\\x1B[2J\\x1B]0;pwned\\x07x\\nquestion 2: "
                            "BRAVO\")\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("(\"a\\\\n\\t\xE2\x82\xAC\xC5\x93\\x81\\x7F\")\n"), std::string::npos)
        << text.out;
    for (char control : {'\x1B', '\x07', '\t', '\x7F'})
        EXPECT_EQ(text.out.find(control), std::string::npos) << int(control);
    EXPECT_EQ(text.out.find("\xC2\x81"), std::string::npos);

    ToolRun csv = run("results out hostile.txt --csv --answers");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_NE(csv.out.find(",\"\x1B[2J\x1B]0;pwned\x07x\nquestion 2: BRAVO\","), std::string::npos)
        << csv.out;

    // Sparse: the size costs no disk.
    std::filesystem::resize_file(directory / "hostile.txt", maxProgressFileSize + 1);
    ToolRun large = run("results out hostile.txt");
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_EQ(large.out, "");
    EXPECT_NE(large.err.find("hostile.txt is larger than the 16777216 bytes a player reads"),
              std::string::npos)
        << large.err;
}

// The class's summary: five pupils' files, written as players save them
// (Windows-1252 lines, one an answer). Each field tells how many got it
// right and left it empty, and its three other answers given most, counted
// as the judge compares them ("lisbone " and "LISBONE" are one answer);
// the fields come from the least to the most solved, ties in quiz order.
TEST_F(ToolTest, ResultsSummariseTheClass) {
    ASSERT_EQ(pack("[[question]]\ntext = \"Quel long mot ?\"\n"
                   "answer1 = \"Anticonstitutionnellement\"\n"
                   "[[question]]\ntext = \"Capitale du Portugal ?\"\nanswer1 = \"Lisbonne\"\n"
                   "[[question]]\ntext = \"Capitale de la Suisse ?\"\n"
                   "answer1 = [\"Berne\", \"Bern\"]\n"
                   "[[question]]\ntext = \"Capitale de l'Espagne ?\"\nanswer1 = \"Madrid\"\n")
                  .exitCode,
              0);
    const char* pupils[5][4] = {
        {"Anticonstitutionnellement", "Lisbone", "Zurich", "Barcelone"},
        {"anticonstitutionnellement", "lisbone ", "", "s\xE9ville"},
        {"ANTICONSTITUTIONNELLEMENT", "Madrid", "berne", "S\xC9VILLE "},
        {"anticonstitusionelement", " LISBONE", "zurich", "Valence"},
        {"Anticonstitutionnellement", "  ", "Geneve",
         "Tol\xE8"
         "de"},
    };
    std::string files;
    for (int p = 0; p < 5; ++p) {
        std::string lines;
        for (const char* answer : pupils[p])
            lines += std::string(answer) + "\r\n";
        const std::string name = "pupil" + std::to_string(p + 1) + ".txt";
        writeBytes(directory / name, lines);
        files += " " + name;
    }

    ToolRun text = run("results out" + files + " --summary");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out, "5 files, from the least to the most solved:\n"
                        "question 2: 0 of 5 BRAVO, 1 empty\n"
                        "  3 \"LISBONE\": Quasiment\n"
                        "  1 \"MADRID\": FAUX\n"
                        "question 4: 0 of 5 BRAVO, 0 empty\n"
                        "  2 \"S\xC3\x89VILLE\": FAUX\n"
                        "  1 \"BARCELONE\": FAUX\n"
                        "  1 \"VALENCE\": FAUX\n"
                        "question 3: 1 of 5 BRAVO, 1 empty\n"
                        "  2 \"ZURICH\": FAUX\n"
                        "  1 \"GENEVE\": FAUX\n"
                        "question 1: 4 of 5 BRAVO, 0 empty\n"
                        "  1 \"ANTICONSTITUSIONELEMENT\": y a de l'id\xC3\xA9"
                        "e\n");

    const std::string header = "question,answer,heading,pupils,bravo,empty,other 1,feedback 1,"
                               "count 1,other 2,feedback 2,count 2,other 3,feedback 3,count 3\r\n";
    ToolRun csv = run("results out" + files + " --summary --csv");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out, header +
                           "2,1,2 Capitale du Portugal ?,5,0,1,LISBONE,Quasiment,3,MADRID,FAUX,1,,,"
                           "\r\n"
                           "4,1,4 Capitale de l'Espagne ?,5,0,0,S\xC3\x89VILLE,FAUX,2,BARCELONE,"
                           "FAUX,1,VALENCE,FAUX,1\r\n"
                           "3,1,3 Capitale de la Suisse ?,5,1,1,ZURICH,FAUX,2,GENEVE,FAUX,1,,,\r\n"
                           "1,1,1 Quel long mot ?,5,4,0,ANTICONSTITUSIONELEMENT,y a de l'id\xC3\xA9"
                           "e,1,,,,,,\r\n");
    ToolRun excel = run("results out" + files + " --summary --excel");
    ASSERT_EQ(excel.exitCode, 0) << excel.err;
    EXPECT_EQ(excel.out.rfind("\xEF\xBB\xBFquestion;answer;heading;", 0), 0u) << excel.out;
    EXPECT_EQ(run("results out" + files + " --summary --answers").exitCode, 2);
}

} // namespace
