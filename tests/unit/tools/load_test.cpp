// zorbe-tool load and inspect: stored packages and players read as the
// player reads them, printed as JSON.
#include "tests/unit/content/content_test_support.h"
#include "tests/unit/tools/tool_fixture.h"

#include <string>

using namespace tooltest;

namespace {

// The footer is written with one byte per accented letter and must come back in the JSON as
// two-byte UTF-8 sequences. Loading therefore converts the stored text to UTF-8.
TEST_F(ToolTest, LoadPrintsTheLoadedState) {
    using test_support::stream;
    writeBytes(directory / "link", test_support::linkBlock("http://lien", "Pied \xE9t\xE9", true));
    // The quiz record is a few binary bytes, then text fields separated by '|', a byte before the
    // comments, and three trailing bytes. The expectations below give how each part is read.
    std::string record = std::string("\0\x03\x02\x02", 4) + "Titre|Auteur|Expl|C1|C2|" +
                         "un|1|q1|deux|2|q2|" + std::string("\x04", 1) + "com\xE9|c2|" +
                         std::string("\x0A\x14\x1E", 3);
    writeBytes(directory / "record", test_support::scrambled(stream(record), 6));
    // The code list has three codes but the quiz has two questions, and only "A" and "B" come
    // back. The list is cut to the question count.
    writeBytes(directory / "codes", test_support::scrambled(stream("A\r\nB\r\nC\r\n"), 0));
    // Alternative lines are read question by question and, within each question, answer by answer,
    // with '|' between alternatives. Here they give question 1 answer 1 ["uno","eins"], question 1
    // answer 2 [], question 2 answer 1 [] and question 2 answer 2 ["two"].
    writeBytes(directory / "alternatives",
               test_support::scrambled(stream("uno|eins\r\n\r\n\r\ntwo\r\n"), 0));

    Json json = runJson("load --link-block link --quiz-record record --code-list codes "
                        "--alternatives alternatives");
    // The key set is the fixed one shared with the other tool tests, so a key that is added or
    // dropped fails here.
    EXPECT_EQ(keysOf(json), jsonKeys);
    // A load that succeeds reports no messages.
    EXPECT_EQ(json["messages"], Json::array());
    EXPECT_EQ(json["linkText"], "http://lien");
    EXPECT_EQ(json["footerText"], "Pied \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(json["quizMode"], 2);
    EXPECT_EQ(json["questionCount"], 2);
    EXPECT_EQ(json["answersPerQuestion"], 2);
    EXPECT_EQ(json["revealMode"], 4);
    EXPECT_EQ(json["title"], "Titre");
    EXPECT_EQ(json["columnLabel2"], "C2");
    EXPECT_EQ(json["background"], Json::parse("[10, 20, 30]"));
    EXPECT_EQ(json["questions"], Json::parse(R"([
        {"answer1": "un", "answer2": "1", "questionText": "q1", "comment": "com\u00e9",
         "alternatives1": ["uno", "eins"], "alternatives2": []},
        {"answer1": "deux", "answer2": "2", "questionText": "q2", "comment": "c2",
         "alternatives1": [], "alternatives2": ["two"]}])"));
    EXPECT_EQ(json["codes"], Json::parse(R"(["A", "B"])"));
}

// With no record, or an empty one, load reports the unavailable-data message and a seven-question
// quiz. With a record but no codes, or empty codes, it reports the code decryption error and keeps
// the record's one question. The code list always has one entry per question.
TEST_F(ToolTest, LoadTreatsAbsentAndEmptyResourcesAsThePlayerDoes) {
    writeBytes(directory / "link", test_support::linkBlock("l", "f", false));
    writeBytes(directory / "empty", std::string());
    writeBytes(directory / "record",
               test_support::stream(std::string("\0\x01\x01\x01", 4) + "T|A|E|1|2|r|q|" +
                                    std::string("\0\x01\x02\x03", 4)));
    // The split keeps the hex escape from taking in the following "e".
    const std::string noQuiz = "Donn\xC3\xA9"
                               "es indisponibles";
    const struct {
        const char* arguments;
        std::string message;
        int questionCount;
    } cases[] = {
        {"", noQuiz, 7},
        {"--quiz-record empty", noQuiz, 7},
        {"--quiz-record record",
         "Erreur dans le d\xC3\xA9"
         "cryptage des codes",
         1},
        {"--quiz-record record --code-list empty",
         "Erreur dans le d\xC3\xA9"
         "cryptage des codes",
         1},
    };
    for (const auto& c : cases) {
        Json json = runJson(std::string("load --link-block link ") + c.arguments);
        // ASSERT rather than EXPECT, because the lines below index message 0, and that index must
        // exist.
        ASSERT_EQ(json["messages"].size(), 1u) << c.arguments;
        EXPECT_EQ(json["messages"][0]["text"], c.message) << c.arguments;
        EXPECT_EQ(json["messages"][0]["caption"], "Zorbe") << c.arguments;
        EXPECT_EQ(json["questionCount"], c.questionCount) << c.arguments;
        EXPECT_EQ(json["codes"].size(), static_cast<size_t>(c.questionCount)) << c.arguments;
    }

    // An empty link block file is 70 zero bytes, which do not decode.
    Json json = runJson("load --link-block empty");
    // When the link block fails, nothing else loads: there is no question at all, where a missing
    // record still gives seven.
    EXPECT_EQ(json["messages"][0]["text"], "Erreur dans le d\xC3\xA9"
                                           "cryptage");
    EXPECT_EQ(json["questionCount"], 0);
    EXPECT_EQ(json["questions"], Json::array());
}

// Argument mistakes exit 2 and file problems exit 1; in every case stdout stays empty. A 71-byte
// file is one byte too many for a link block and is not recognised as a player.
TEST_F(ToolTest, LoadRefusesWhatItCannotRun) {
    writeBytes(directory / "long", std::string(71, 'x'));
    const struct {
        const char* arguments;
        int exitCode;
        const char* error;
    } cases[] = {
        {"load", 2, "--link-block is required"},
        {"load --link-block", 2, "missing file"},
        {"load --link-block long", 1, "a link block holds 70"},
        {"load --link-block missing", 1, "no such file: missing"},
        {"load --link-block long --bogus x", 2, "unknown argument"},
        {"inspect", 2, "one player file"},
        {"inspect quiz.toml", 1, "no such file"},
        {"inspect long", 1, "not a Zorbe player"},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

} // namespace
