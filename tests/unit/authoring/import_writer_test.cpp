// Writing an imported list as a quiz source: what the tool's own reader
// reads back, what is mended, what is refused with its source line.
#include "authoring/import_writer.h"

#include "tests/unit/authoring/quiz_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the target every test writes to. Split quizzes are numbered on the output path's base
// name. Relative picture paths are rebased from the source folder, so "images/paris.jpg" beside
// "/classe/listes" is written as "../listes/images/paris.jpg" from "/classe/quiz".
ImportTarget targetAt(QuizMode mode = QuizMode::List) {
    ImportTarget target;
    target.mode = mode;
    target.sourceFolder = "/classe/listes";
    target.output = "/classe/quiz/capitales.toml";
    return target;
}

// Renders findings one per line as "line: text", so a test checks every finding, its source line
// and their order against one string; no findings give an empty string.
std::string findingsOf(const std::vector<ImportFinding>& findings) {
    std::string text;
    for (const ImportFinding& finding : findings)
        text += std::to_string(finding.line) + ": " + finding.text + "\n";
    return text;
}

// The first text of an answer list is written as the answer and the rest as its alternatives; an
// empty second list means the question has no second answer.
ImportedQuestion question(int line, const std::string& text, std::vector<std::string> answers1,
                          std::vector<std::string> answers2 = {}) {
    ImportedQuestion q;
    q.line = line;
    q.text = text;
    q.answers1 = std::move(answers1);
    q.answers2 = std::move(answers2);
    return q;
}

TEST(ImportWriter, WritesWhatTheReaderReadsBack) {
    ImportedQuiz quiz;
    quiz.questions = {question(2, "Le \"fleuve\" \\ de\nParis", {"la Seine", "Seine"}),
                      question(3, "Caf\xC3\xA9 ?", {"cr\xC3\xA8me"})};
    quiz.questions[1].comment = "en # tasse";
    std::vector<ImportedSource> sources;
    // On success sources holds one written source per quiz; the errors are printed only when the
    // write fails.
    ASSERT_TRUE(writeImportedQuiz(quiz, targetAt(), sources)) << findingsOf(quiz.errors);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].path, "/classe/quiz/capitales.toml");
    EXPECT_EQ(findingsOf(quiz.warnings),
              "2: text: its line breaks are written as spaces\n"
              "3: comments are not shown in the list mode: they are kept as the source's "
              "comments\n");

    const QuizTextRead read = readQuizText(sources[0].text);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.errors, std::vector<std::string>()) << sources[0].text;
    ASSERT_EQ(read.source.questions.size(), 2u);
    EXPECT_EQ(read.source.quizMode, QuizMode::List);
    EXPECT_EQ(read.source.questions[0].questionText, "Le \"fleuve\" \\ de Paris");
    EXPECT_EQ(read.source.questions[0].answer1, "la Seine");
    EXPECT_EQ(read.source.questions[0].alternatives1, std::vector<std::string>{"Seine"});
    // The reader keeps texts as Windows-1252 bytes, so each two-byte UTF-8 sequence of the input
    // comes back as a single byte.
    EXPECT_EQ(read.source.questions[1].questionText, "Caf\xE9 ?");
    EXPECT_EQ(read.source.questions[1].answer1, "cr\xE8me");
    // In list mode the comment is written as a "#" line right above its question's table, and the
    // "#" inside it stays plain text.
    EXPECT_NE(sources[0].text.find("# en # tasse\n[[question]]"), std::string::npos);
}

TEST(ImportWriter, SecondAnswersCommentsAndMediaNeedTheirMode) {
    ImportedQuiz quiz;
    // Only the first question has a second answer, yet the whole quiz then needs "answers = 2",
    // and the second question is given "-" in its place.
    quiz.questions = {question(2, "", {"Paris"}, {"France"}), question(3, "", {"Rome"})};
    quiz.questions[0].picture = "images/paris.jpg";
    quiz.questions[1].picture = "/tmp/rome.png";
    // The literal is split because a hex escape takes every hex digit after it, and "e" is one.
    quiz.questions[1].comment = "Le Colis\xC3\xA9"
                                "e";
    std::vector<ImportedSource> sources;
    ASSERT_TRUE(writeImportedQuiz(quiz, targetAt(QuizMode::Pictures), sources))
        << findingsOf(quiz.errors);
    const std::string& text = sources[0].text;
    EXPECT_NE(text.find("answers = 2\nreveal = \"comment\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("picture = \"../listes/images/paris.jpg\""), std::string::npos);
    EXPECT_NE(text.find("picture = \"/tmp/rome.png\""), std::string::npos);
    EXPECT_NE(text.find("answer2 = \"-\""), std::string::npos);
    const QuizTextRead read = readQuizText(text);
    EXPECT_EQ(read.errors, std::vector<std::string>()) << text;

    // Neither list nor audio mode shows pictures, so both refuse the quiz and empty sources, which
    // still held the pictures-mode output; only list mode also refuses the second answers.
    for (QuizMode mode : {QuizMode::List, QuizMode::Audio}) {
        // A fresh copy for each mode, so that the findings of one write do not mix with the next.
        ImportedQuiz again = quiz;
        EXPECT_FALSE(writeImportedQuiz(again, targetAt(mode), sources));
        EXPECT_TRUE(sources.empty());
        const std::string errors = findingsOf(again.errors);
        EXPECT_NE(errors.find("2: pictures are shown only in the pictures mode: give --mode "
                              "pictures"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("answers = 2") != std::string::npos, mode == QuizMode::List)
            << errors;
    }
}

TEST(ImportWriter, MendsAcceptedTextsAndRefusesWhatItCannotMend) {
    ImportedQuiz quiz;
    // "Un " and "UN" fold onto "un" once trimmed and case-folded, which leaves "deux" and mot0 to
    // mot8 as ten alternatives; only eight are kept, so mot7 and mot8 are dropped with a warning
    // each.
    std::vector<std::string> many = {"un", "Un ", "UN", "deux"};
    for (int i = 0; i < 9; ++i)
        many.push_back("mot" + std::to_string(i));
    quiz.questions = {question(4, "q", many)};
    std::vector<ImportedSource> sources;
    ASSERT_TRUE(writeImportedQuiz(quiz, targetAt(), sources)) << findingsOf(quiz.errors);
    EXPECT_EQ(findingsOf(quiz.warnings),
              "4: answer1: \"Un \" is the same accepted text as an earlier one once blanks and "
              "case are set aside: kept once\n"
              "4: answer1: \"UN\" is the same accepted text as an earlier one once blanks and "
              "case are set aside: kept once\n"
              "4: answer1: \"mot7\" left out: a field accepts at most 8 texts besides its "
              "answer\n"
              "4: answer1: \"mot8\" left out: a field accepts at most 8 texts besides its "
              "answer\n");
    const QuizTextRead read = readQuizText(sources[0].text);
    EXPECT_EQ(read.errors, std::vector<std::string>());
    EXPECT_EQ(read.source.questions[0].alternatives1.size(), 8u);

    quiz = {};
    quiz.questions = {question(2, std::string(260, 'x'), {"a|b"}),
                      question(5, "\xCF\x80", {"\xE2\x80\x9Cok\xE2\x80\x9D"}),
                      question(7, "q", {"\xFF"})};
    EXPECT_FALSE(writeImportedQuiz(quiz, targetAt(), sources));
    EXPECT_TRUE(sources.empty());
    EXPECT_EQ(findingsOf(quiz.errors),
              "5: text: holds \"\xCF\x80\", which has no Windows-1252 form\n"
              "7: answer1: holds byte FF, which is not UTF-8\n");

    quiz.questions.resize(1);
    quiz.errors.clear();
    EXPECT_FALSE(writeImportedQuiz(quiz, targetAt(), sources));
    EXPECT_EQ(findingsOf(quiz.errors),
              "2: answer1: holds \"|\", which ends a text in the stored quiz\n"
              "2: text: has 260 characters; at most 259 fit\n");
}

TEST(ImportWriter, LongListsAreSplitIntoQuizzesOf96) {
    ImportedQuiz quiz;
    for (int i = 0; i < 200; ++i)
        quiz.questions.push_back(
            question(i + 1, "q" + std::to_string(i), {"r" + std::to_string(i)}));
    std::vector<ImportedSource> sources;
    ASSERT_TRUE(writeImportedQuiz(quiz, targetAt(), sources));
    ASSERT_EQ(sources.size(), 3u);
    // 200 questions at 96 a quiz make 96, 96 and 8. Each file takes its number before the
    // extension, and its first answer is r0, r96 or r192.
    const size_t sizes[] = {96, 96, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sources[i].path, "/classe/quiz/capitales-" + std::to_string(i + 1) + ".toml");
        const QuizTextRead read = readQuizText(sources[i].text);
        EXPECT_EQ(read.errors, std::vector<std::string>());
        ASSERT_EQ(read.source.questions.size(), sizes[i]);
        EXPECT_EQ(read.source.questions[0].answer1, "r" + std::to_string(i * 96));
    }
}

TEST(ImportWriter, NothingOrTooMuchToWriteIsAnError) {
    ImportedQuiz quiz;
    std::vector<ImportedSource> sources;
    EXPECT_FALSE(writeImportedQuiz(quiz, targetAt(), sources));
    EXPECT_EQ(findingsOf(quiz.errors), "0: no question found\n");

    // A list quiz keeps comments as the source's own, which no field limits:
    // the source would be more than check reads.
    quiz = {};
    quiz.questions = {question(3, "q", {"r"})};
    quiz.questions[0].comment = std::string(9 << 20, 'x');
    EXPECT_FALSE(writeImportedQuiz(quiz, targetAt(), sources));
    EXPECT_TRUE(sources.empty());
    EXPECT_EQ(findingsOf(quiz.errors),
              "3: the quiz of the questions from this line would be larger than the 8 MB a quiz "
              "source holds: a comment or path is far too long\n");
}

} // namespace
