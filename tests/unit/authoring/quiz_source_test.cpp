// Reading a quiz source: reward codes written as thresholds, and the
// findings an author's slips of the keyboard get.
#include "quiz_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string questions(int count) {
    std::string text;
    for (int j = 1; j <= count; ++j)
        text += "[[question]]\nanswer1 = \"reponse " + std::to_string(j) + "\"\n";
    return text;
}

// A quiz of count questions with these codes: under their own [codes]
// header after the questions' tables (two lines each), or before them as a
// key of the quiz.
std::string withQuestions(const std::string& codes, int count) {
    return codes[0] == '[' ? questions(count) + codes : codes + questions(count);
}

// Thresholds store the very code list the list of one code a score would:
// the player reads it line by line, one line a score.
TEST(CodeThresholds, StoreTheListTheyStandFor) {
    std::string medals = "codes = [";
    for (int score = 1; score <= 23; ++score)
        medals += std::string(score > 1 ? ", " : "") + (score < 10   ? "\"BRONZE\""
                                                        : score < 20 ? "\"ARGENT\""
                                                                     : "\"OR\"");
    medals += "]\n";
    const struct {
        const char* name;
        std::string table;
        std::string list;
        int questionCount;
    } cases[] = {
        {"from the first score", "codes = { 1 = \"BRONZE\", 10 = \"ARGENT\", 20 = \"OR\" }\n",
         medals, 23},
        {"none below the first, quoted keys in any order",
         "[codes]\n\"3\" = \"OR\"\n2 = \"ARGENT\"\n",
         "codes = [\"\", \"ARGENT\", \"OR\", \"OR\"]\n", 4},
        {"a threshold at the last score", "codes = { 3 = \"OR\" }\n",
         "codes = [\"\", \"\", \"OR\"]\n", 3},
        {"no threshold", "codes = {}\n", "codes = []\n", 2},
        {"an accented code", "codes = { 1 = \"tr\xC3\xA8s bien\" }\n",
         "codes = [\"tr\xC3\xA8s bien\"]\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuizTextRead fromTable = readQuizText(withQuestions(c.table, c.questionCount));
        const QuizTextRead fromList = readQuizText(c.list + questions(c.questionCount));
        EXPECT_EQ(fromTable.errors, std::vector<std::string>());
        ASSERT_EQ(fromList.errors, std::vector<std::string>());
        EXPECT_EQ(fromTable.source.codes, fromList.source.codes);
        EXPECT_EQ(codeListRecord(fromTable.source), codeListRecord(fromList.source));
    }
}

TEST(CodeThresholds, RefuseWhatIsNoScoreOfTheQuiz) {
    const struct {
        const char* name;
        std::string codes;
        std::string error; // the only finding
    } cases[] = {
        {"zero", "codes = { 0 = \"X\" }\n", "quiz.toml:1: codes.0: is not a score of this quiz"},
        {"past the last question", "[codes]\n1 = \"X\"\n4 = \"Y\"\n",
         "quiz.toml:9: codes.4: is not a score of this quiz: thresholds are whole numbers from 1 "
         "to 3 (its number of questions), without leading zeros"},
        {"a leading zero", "[codes]\n1 = \"X\"\n02 = \"Y\"\n",
         "quiz.toml:9: codes.02: is not a score"},
        {"a sign", "codes = { -1 = \"X\" }\n", "quiz.toml:1: codes.-1: is not a score"},
        {"a word", "codes = { OR = \"X\" }\n", "quiz.toml:1: codes.OR: is not a score"},
        {"a code that is no text", "codes = { 1 = 5 }\n", "quiz.toml:1: codes.1: must be a text"},
        {"a code with a line break", "codes = { 2 = \"A\\nB\" }\n",
         "quiz.toml:1: codes.2: holds a line break, which ends a code in the stored quiz"},
        {"neither list nor table", "codes = \"OR\"\n",
         "quiz.toml:1: codes: must be a list of texts, or a table of thresholds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuizTextRead read = readQuizText(withQuestions(c.codes, 3));
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].substr(0, c.error.size()), c.error) << read.errors[0];
        // Nothing of a table in error is stored.
        EXPECT_TRUE(read.source.codes.empty());
    }
}

// A key or a value a slip away from a known one names it, and a key
// misspelt is not also told missing.
TEST(NearMisses, NameTheKnownKeyOrValue) {
    const struct {
        const char* name;
        std::string toml;
        std::vector<std::string> errors; // all of them
    } cases[] = {
        {"a question's required key",
         "[[question]]\nanwser1 = \"Paris\"\n",
         {"quiz.toml:2: question[1].anwser1: unknown key: did you mean answer1?"}},
        {"the second answer of a two-answer quiz",
         "mode = \"pictures\"\nanswers = 2\n[[question]]\nanswer1 = \"Paris\"\nAnswer2 = \"-\"\n",
         {"quiz.toml:5: question[1].Answer2: unknown key: did you mean answer2?"}},
        {"the questions themselves",
         "[[questions]]\nanswer1 = \"Paris\"\n",
         {"quiz.toml:1: questions: unknown key: did you mean question?"}},
        {"a key the table already has is not suggested again",
         "title = \"a\"\ntitel = \"b\"\n[[question]]\nanswer1 = \"Paris\"\n",
         {"quiz.toml:2: titel: unknown key"}},
        {"a key near none",
         "[[question]]\nanswer1 = \"Paris\"\nlogo = \"x\"\n",
         {"quiz.toml:3: question[1].logo: unknown key"}},
        {"a short key two edits away is near none",
         "[[question]]\nanswer1 = \"Paris\"\ntaxi = \"x\"\n",
         {"quiz.toml:3: question[1].taxi: unknown key"}},
        {"a quiz's key written below the questions",
         "[[question]]\nanswer1 = \"Paris\"\ncodes = { 1 = \"OR\" }\n",
         {"quiz.toml:3: question[1].codes: is a key of the whole quiz, not of a question: write "
          "it above the first [[question]]"}},
        {"a mode",
         "mode = \"picture\"\n[[question]]\nanswer1 = \"Paris\"\n",
         {"quiz.toml:1: mode: must be one of \"list\", \"pictures\", \"audio\", \"video\"; did "
          "you mean \"pictures\"?"}},
        {"a reveal mode",
         "mode = \"pictures\"\nreveal = \"coment\"\n[[question]]\nanswer1 = \"Paris\"\n",
         {"quiz.toml:2: reveal: must be one of \"none\", \"picture\", \"comment\", "
          "\"comment-and-picture\", \"all-comments\", \"word-count\"; did you mean "
          "\"comment\"?"}},
        {"a value near none",
         "mode = \"slides\"\n[[question]]\nanswer1 = \"Paris\"\n",
         {"quiz.toml:1: mode: must be one of \"list\", \"pictures\", \"audio\", \"video\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuizTextRead read = readQuizText(c.toml);
        EXPECT_EQ(read.errors, c.errors);
    }
}

} // namespace
