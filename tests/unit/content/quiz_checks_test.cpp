// Quizzes that can be stored but would not work in the player: refused or
// warned about by the packer, each with its field.
#include "authoring/quiz_checks.h"

#include "authoring/contrast.h"
#include "content_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using test_support::fieldsOf;

// A picture quiz that plays as written: no finding.
QuizSource playableQuiz() {
    QuizSource source;
    source.quizMode = QuizMode::Pictures;
    source.answersPerQuestion = 2;
    source.revealMode = RevealMode::Comment;
    source.questions = {{"Paris", "France", "", "Ville lumi\xE8re"}, {"Lisbonne", "-", "", "Fado"}};
    return source;
}

TEST(CheckQuizPlays, RefusesWhatCannotBePlayedAndWarnsOfWhatPupilsWouldMiss) {
    const struct {
        const char* name;
        std::function<void(QuizSource&)> change;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::vector<QuizMediaFile> media = {};
    } cases[] = {
        {"a quiz that plays", [](QuizSource&) {}, {}, {}},
        {"no question", [](QuizSource& s) { s.questions.clear(); }, {"question"}, {}},
        {"a list quiz of two answers",
         [](QuizSource& s) {
             s.quizMode = QuizMode::List;
             s.revealMode = RevealMode::None;
         },
         {"answers"},
         {}},
        {"a list quiz with a reveal mode",
         [](QuizSource& s) {
             s.quizMode = QuizMode::List;
             s.answersPerQuestion = 1;
             s.revealMode = RevealMode::WordCount;
         },
         {"reveal"},
         {}},
        {"a comment the reveal mode shows, missing",
         [](QuizSource& s) { s.questions[1].comment.clear(); },
         {},
         {"question[2].comment"}},
        {"the word count needs no comment",
         [](QuizSource& s) {
             s.revealMode = RevealMode::WordCount;
             s.questions[1].comment.clear();
         },
         {},
         {}},
        {"a question text in a picture quiz",
         [](QuizSource& s) { s.questions[0].questionText = "Capitale ?"; },
         {},
         {"question[1].text"}},
        {"an answer picture the reveal mode shows, missing",
         [](QuizSource& s) { s.revealMode = RevealMode::CommentAndPicture; },
         {},
         {"question[2].answer_picture"},
         {{"question[1].answer_picture", "a1.png", 3, 10401, true}}},
        {"letters keyboards rarely type",
         [](QuizSource& s) {
             s.questions[0].answer1 = "c\x9Cur";
             s.questions[1].answer2 = "\xABoui\xBB";
         },
         {},
         {"question[1].answer1", "question[2].answer2", "question[2].answer2"}},
        {"codes for the first scores only", [](QuizSource& s) { s.codes = {"UN"}; }, {}, {"codes"}},
        {"a code for every score",
         [](QuizSource& s) {
             s.codes = {"UN", "DEUX"};
         },
         {},
         {}},
        {"codes all empty: no codes",
         [](QuizSource& s) {
             s.codes = {"", ""};
         },
         {},
         {}},
        {"labels hard to read on a dark red",
         [](QuizSource& s) {
             s.backgroundRed = 120;
             s.backgroundGreen = 20;
             s.backgroundBlue = 20;
         },
         {},
         {"background"}},
        {"white labels on a dark blue",
         [](QuizSource& s) {
             s.backgroundRed = 0;
             s.backgroundGreen = 0;
             s.backgroundBlue = 120;
         },
         {},
         {}},
        {"letters keyboards rarely type, with an alternative pupils type",
         [](QuizSource& s) {
             s.questions[0].answer1 = "c\x9Cur";
             s.questions[0].alternatives1 = {"coeur"};
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        QuizSource source = playableQuiz();
        c.change(source);
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizPlays(source, c.media, errors, warnings);
        EXPECT_EQ(fieldsOf(errors), c.errors) << c.name;
        EXPECT_EQ(fieldsOf(warnings), c.warnings) << c.name;
        for (const SourceFinding& finding : warnings)
            EXPECT_FALSE(finding.reason.empty()) << c.name;
    }
}

// Every score from 1 up shows its line of the code list; score 0 shows
// none by design, and is never named.
TEST(CheckQuizPlays, NamesTheScoresThatGetNoCode) {
    const struct {
        std::vector<std::string> codes;
        size_t questionCount;
        std::string reason; // its start
    } cases[] = {
        {{"A", "B"}, 3, "score 3 gets no reward code"},
        {{"A"}, 3, "scores 2 and 3 get no reward code"},
        {std::vector<std::string>(20, "OR"), 23, "scores 21 to 23 get no reward code"},
        {{"", "B", "C", "D"}, 5, "scores 1 and 5 get no reward code"},
        {{"", "", "", "", "", "", "", "", "", "ARGENT", "OR", "", "OR"},
         16,
         "scores 1 to 9, 12 and 14 to 16 get no reward code"},
    };
    for (const auto& c : cases) {
        QuizSource source = playableQuiz();
        source.questions.resize(c.questionCount, {"reponse", "-", "", "commentaire"});
        source.codes = c.codes;
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizPlays(source, {}, errors, warnings);
        ASSERT_EQ(fieldsOf(warnings), std::vector<std::string>{"codes"}) << c.reason;
        EXPECT_EQ(warnings[0].reason.substr(0, c.reason.size()), c.reason) << warnings[0].reason;
    }
}

// The pane's labels are painted black or white on the background by the
// player's rule; a background that leaves them under 3:1 is warned about
// with one to try, which itself reaches 3:1.
TEST(CheckQuizPlays, OffersABackgroundTheLabelsCanBeReadOn) {
    const struct {
        uint8_t red, green, blue;
        const char* reason; // its start
    } cases[] = {
        {120, 20, 20, "makes the question pane's black labels hard to read: 1.9:1 contrast"},
        {70, 0, 0, "makes the question pane's black labels hard to read: 1.2:1 contrast"},
        {72, 80, 140, "makes the question pane's black labels hard to read: 2.8:1 contrast"},
        // 2.99:1, which must not read as 3:1.
        {80, 90, 100,
         "makes the question pane's black labels hard to read: 2.9:1 contrast, under "
         "3:1"},
    };
    for (const auto& c : cases) {
        QuizSource source = playableQuiz();
        source.backgroundRed = c.red;
        source.backgroundGreen = c.green;
        source.backgroundBlue = c.blue;
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizPlays(source, {}, errors, warnings);
        ASSERT_EQ(fieldsOf(warnings), std::vector<std::string>{"background"}) << c.reason;
        const std::string& reason = warnings[0].reason;
        EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << reason;
        std::smatch tried;
        ASSERT_TRUE(std::regex_search(reason, tried,
                                      std::regex(R"(try background = \[(\d+), (\d+), (\d+)\])")))
            << reason;
        const ui::Colour suggested =
            ui::rgb(std::stoi(tried[1]), std::stoi(tried[2]), std::stoi(tried[3]));
        EXPECT_GE(labelContrast(suggested), 3.0) << reason;
    }
}

} // namespace
