#include "authoring/quiz_checks.h"

#include "authoring/text_fit.h"
#include "platform/codepage.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Letters and signs a teacher's text may hold that a pupil's keyboard
// rarely types: the judge compares letters exactly, so a pupil typing the
// usual spelling only comes near. Windows-1252 bytes, with what is typed.
struct HardCharacter {
    char byte;
    const char* typed;
};
constexpr HardCharacter hardCharacters[] = {
    {'\x9C', "oe"}, {'\x8C', "OE"}, {'\xE6', "ae"}, {'\xC6', "AE"}, {'\x92', "'"},
    {'\x91', "'"},  {'\x93', "\""}, {'\x94', "\""}, {'\xAB', "\""}, {'\xBB', "\""},
};

// An alternative without the character already accepts what pupils type.
void checkHardCharacters(const std::string& answer, const std::vector<std::string>& alternatives,
                         const std::string& field, std::vector<SourceFinding>& warnings) {
    for (const HardCharacter& hard : hardCharacters) {
        if (answer.find(hard.byte) == std::string::npos)
            continue;
        if (std::any_of(alternatives.begin(), alternatives.end(), [&](const std::string& text) {
                return text.find(hard.byte) == std::string::npos;
            }))
            continue;
        warnings.push_back({field, "holds " + codepage::toUtf8(std::string(1, hard.byte)) +
                                       ", which keyboards rarely type: a pupil typing " +
                                       hard.typed + " instead is never judged right"});
    }
}

} // namespace

void checkQuizPlays(const QuizSource& source, const std::vector<QuizMediaFile>& media,
                    std::vector<SourceFinding>& errors, std::vector<SourceFinding>& warnings) {
    const bool list = source.quizMode == QuizMode::List;
    if (source.questions.empty())
        errors.push_back({"question", "the quiz has no question: add a [[question]] table"});
    if (list && source.answersPerQuestion == 2)
        errors.push_back({"answers", "a list quiz shows one answer field per question: second "
                                     "answers could never be typed, nor the quiz won; use "
                                     "answers = 1, or a pictures, audio or video quiz"});
    if (list && source.revealMode != RevealMode::None)
        errors.push_back({"reveal", "a list quiz has no comment line and no picture, so this "
                                    "reveal mode would never show anything; use reveal = "
                                    "\"none\", or a pictures, audio or video quiz"});

    const bool answerPictures = source.quizMode == QuizMode::Pictures &&
                                (source.revealMode == RevealMode::Picture ||
                                 source.revealMode == RevealMode::CommentAndPicture);
    std::set<std::string> fieldsGiven;
    for (const QuizMediaFile& file : media)
        fieldsGiven.insert(file.field);

    for (size_t i = 0; i < source.questions.size(); ++i) {
        const SourceQuestion& question = source.questions[i];
        const std::string answerPicture = questionField(i, "answer_picture");
        if (answerPictures && fieldsGiven.count(answerPicture) == 0)
            warnings.push_back({answerPicture, "is missing: this reveal mode shows the answer "
                                               "picture, and the question's picture would stay"});
        if (!list && revealCarriesComments(source.revealMode) && question.comment.empty())
            warnings.push_back({questionField(i, "comment"),
                                "is missing: this reveal mode shows the question's comment, and "
                                "an empty line would show"});
        if (!list && !question.questionText.empty())
            warnings.push_back({questionField(i, "text"),
                                "is never shown: question texts show in the list mode only"});
        checkHardCharacters(question.answer1, question.alternatives1, questionField(i, "answer1"),
                            warnings);
        if (source.answersPerQuestion == 2)
            checkHardCharacters(question.answer2, question.alternatives2,
                                questionField(i, "answer2"), warnings);
    }
    checkTextsFit(source, warnings);
}
