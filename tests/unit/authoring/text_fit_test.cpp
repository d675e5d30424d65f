// Texts wider than their labels, against what the Linux player was seen to
// show of them (a screenshot of the quiz of these texts).
#include "authoring/text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const warningEnd = "\" shows (measured in the Linux player's font; the Windows "
                               "player may differ by a few pixels)";

// A picture quiz of two answers with comments, every text short.
QuizSource shortTexts() {
    QuizSource source;
    source.quizMode = QuizMode::Pictures;
    source.answersPerQuestion = 2;
    source.revealMode = RevealMode::Comment;
    source.title = "Capitales";
    source.author = "Camille";
    source.explanation = "Trouvez la capitale de chaque pays.";
    source.linkText = "https://exemple.fr";
    source.columnLabel1 = "Pays";
    source.columnLabel2 = "Ville";
    source.questions = {{"Paris", "France", "", "Ville lumi\xE8re"}};
    return source;
}

// A comment of six lines in its label of five.
const char* const longComment =
    "Paris est la capitale de la France depuis le Moyen \xC2ge, sauf pendant quelques "
    "p\xE9riodes o\xF9 le roi r\xE9sidait ailleurs, \xE0 Versailles notamment, de 1682 \xE0 1789. "
    "Elle compte plus de deux millions d'habitants, et bien plus avec sa banlieue, o\xF9 "
    "vivent dix millions de personnes, et qui grandit.";

TEST(CheckTextsFit, WarnsOfEachTextItsLabelCutsWithWhatShows) {
    const struct {
        const char* name;
        std::function<void(QuizSource&)> change;
        std::string field; // empty: no warning
        std::string reason;
    } cases[] = {
        {"short texts", [](QuizSource&) {}, "", ""},
        {"a title longer than its line",
         [](QuizSource& s) {
             s.title = "Les grandes capitales du monde entier et de leurs environs "
                       "imm\xE9"
                       "diats, par continent";
         },
         "title",
         "does not fit its label (1 line of 551 px): only \"Les grandes capitales du monde "
         "entier et de leurs environs imm\xC3\xA9"
         "diats, par"},
        {"an author whose name breaks", [](QuizSource& s) { s.author = "Camille Dupont-Lefebvre"; },
         "author", "does not fit its label (1 line of 105 px): only \"Camille"},
        {"a link cut within a word", [](QuizSource& s) { s.linkText = "https://exemple.fr/a/b"; },
         "link", "does not fit its label (1 line of 115 px): only \"https://exemple.fr/a"},
        {"a column label",
         [](QuizSource& s) {
             s.columnLabel1 = "Pays de la question pos\xE9"
                              "e";
         },
         "column1", "does not fit its label (1 line of 95 px): only \"Pays de la question"},
        {"column labels of a quiz of one answer are never shown",
         [](QuizSource& s) {
             s.answersPerQuestion = 1;
             s.columnLabel1 = "Pays de la question pos\xE9"
                              "e";
         },
         "", ""},
        {"an explanation on its two lines",
         [](QuizSource& s) {
             s.explanation = "Bonjour \xE0 tous et \xE0 toutes ! Trouvez la capitale de chaque "
                             "pays. Les accents comptent, les majuscules non. Tapez Entr\xE9"
                             "e "
                             "pour valider votre r\xE9ponse, puis passez \xE0 la question "
                             "suivante avec Tab, ou cliquez ailleurs.";
         },
         "", ""},
        {"an explanation of three lines",
         [](QuizSource& s) {
             s.explanation = "Trouvez la capitale de chaque pays.\nLes accents comptent.\n"
                             "Les majuscules non.";
         },
         "explanation",
         "does not fit its label (2 lines of 577 px): only \"Trouvez la capitale de chaque "
         "pays. Les accents comptent."},
        {"a comment of six lines", [](QuizSource& s) { s.questions[0].comment = longComment; },
         "question[1].comment",
         "does not fit its label (5 lines of 260 px): only \"Paris est la capitale de la "
         "France depuis le Moyen \xC3\x82ge, sauf pendant quelques p\xC3\xA9riodes o\xC3\xB9 le "
         "roi r\xC3\xA9sidait ailleurs, \xC3\xA0 Versailles notamment, de 1682 \xC3\xA0 1789. "
         "Elle compte plus de deux millions d'habitants, et bien plus avec sa banlieue, "
         "o\xC3\xB9 vivent dix millions de personnes,"},
        {"comments the word count never shows",
         [](QuizSource& s) {
             s.revealMode = RevealMode::WordCount;
             s.questions[0].comment = longComment;
         },
         "", ""},
        {"a list question wider than its line",
         [](QuizSource& s) {
             s.quizMode = QuizMode::List;
             s.answersPerQuestion = 1;
             s.revealMode = RevealMode::None;
             s.questions[0].questionText =
                 "Quelle est la capitale du pays qui a la plus longue fronti\xE8re terrestre "
                 "avec le Br\xE9sil et le P\xE9rou r\xE9unis ?";
         },
         "question[1].text",
         "does not fit its label (one line of 548 px): both ends are cut, and only \"uelle "
         "est la capitale du pays qui a la plus longue fronti\xC3\xA8re terrestre avec le "
         "Br\xC3\xA9sil et le P\xC3\xA9rou r\xC3\xA9unis"},
        {"a grid never shows question texts",
         [](QuizSource& s) { s.questions[0].questionText = std::string(300, 'W'); }, "", ""},
    };
    for (const auto& c : cases) {
        QuizSource source = shortTexts();
        c.change(source);
        std::vector<SourceFinding> warnings;
        checkTextsFit(source, {}, warnings);
        if (c.field.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings[0].field;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_EQ(warnings[0].field, c.field) << c.name;
        EXPECT_EQ(warnings[0].reason, c.reason + warningEnd) << c.name;
    }
}

} // namespace
