// Quizzes that can be stored but would not work in the player: refused or
// warned about by the packer, each with its field.
#include "authoring/quiz_checks.h"

#include "content_test_support.h"

#include <gtest/gtest.h>

#include <functional>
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

} // namespace
