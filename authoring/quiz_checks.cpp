#include "authoring/quiz_checks.h"

#include "authoring/contrast.h"
#include "authoring/text_fit.h"
#include "platform/codepage.h"
#include "shell/question_pane.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// "5", "22 and 23", "1, 2 and 9 to 23": scores in runs, each [first, last];
// a run of three or more is told by its ends.
std::string scoreRuns(const std::vector<std::pair<size_t, size_t>>& runs) {
    std::vector<std::string> parts;
    for (const auto& [first, last] : runs) {
        if (last >= first + 2) {
            parts.push_back(std::to_string(first) + " to " + std::to_string(last));
            continue;
        }
        for (size_t score = first; score <= last; ++score)
            parts.push_back(std::to_string(score));
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// Every score from 1 up shows the line of the code list that belongs to it
// (score 0 shows none by design): a score without a code of its own shows
// an empty code field, which the pupils reaching it take for a fault.
void checkEveryScoreHasACode(const QuizSource& source, std::vector<SourceFinding>& warnings) {
    const std::vector<std::string>& codes = source.codes;
    if (std::all_of(codes.begin(), codes.end(), [](const std::string& c) { return c.empty(); }))
        return;
    std::vector<std::pair<size_t, size_t>> runs;
    size_t missing = 0;
    for (size_t score = 1; score <= source.questions.size(); ++score) {
        if (score <= codes.size() && !codes[score - 1].empty())
            continue;
        ++missing;
        if (!runs.empty() && runs.back().second + 1 == score)
            runs.back().second = score;
        else
            runs.push_back({score, score});
    }
    if (missing == 0)
        return;
    warnings.push_back({"codes", (missing == 1 ? "score " : "scores ") + scoreRuns(runs) +
                                     (missing == 1 ? " gets" : " get") +
                                     " no reward code: the header's code field stays empty; "
                                     "give every score one, for instance with thresholds: "
                                     "codes = { 1 = "
                                     "\"BRONZE\", 20 = \"OR\" }"});
}

// "2.9:1": a contrast cut to one decimal, so that one under 3:1 never
// reads as 3:1.
std::string ratioText(double ratio) {
    const double tenths = std::floor(ratio * 10);
    return std::to_string(static_cast<int>(tenths / 10)) + "." +
           std::to_string(static_cast<int>(std::fmod(tenths, 10))) + ":1";
}

std::string colourText(ui::Colour colour) {
    return "[" + std::to_string(ui::redOf(colour)) + ", " + std::to_string(ui::greenOf(colour)) +
           ", " + std::to_string(ui::blueOf(colour)) + "]";
}

// The question numbers, column labels and comments are painted straight on
// the background, black or white by the player's own rule.
void checkLabelContrast(const QuizSource& source, std::vector<SourceFinding>& warnings) {
    const ui::Colour background =
        ui::rgb(source.backgroundRed, source.backgroundGreen, source.backgroundBlue);
    const double contrast = labelContrast(background);
    if (contrast >= readableContrast)
        return;
    const bool black =
        paneLabelColour(source.backgroundRed, source.backgroundGreen) == ui::rgb(0, 0, 0);
    const ui::Colour better = readableBackground(background);
    warnings.push_back(
        {"background", std::string("makes the question pane's ") + (black ? "black" : "white") +
                           " labels hard to read: " + ratioText(contrast) +
                           " contrast, under 3:1; try background = " + colourText(better) + " (" +
                           ratioText(labelContrast(better)) + ")"});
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
    checkEveryScoreHasACode(source, warnings);
    checkLabelContrast(source, warnings);
    checkTextsFit(source, errors, warnings);
}
