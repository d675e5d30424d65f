// GIFT question banks read into imported questions: short-answer questions
// with their accepted texts, the other kinds skipped with their line, and
// what cannot be read an error with its line.
#include "authoring/imported_quiz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSourceFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZORBE_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Expected {
    int line;
    std::string text;
    std::vector<std::string> answers;
};

// A finding expected at a line, by a part of its text.
struct Said {
    int line;
    std::string part;
};

void expectFindings(const std::vector<ImportFinding>& found, const std::vector<Said>& expected,
                    const char* what) {
    std::string all;
    for (const ImportFinding& finding : found)
        all += std::to_string(finding.line) + ": " + finding.text + "\n";
    ASSERT_EQ(found.size(), expected.size()) << what << ":\n" << all;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].line, expected[i].line) << what << ":\n" << all;
        EXPECT_NE(found[i].text.find(expected[i].part), std::string::npos) << what << ":\n" << all;
    }
}

void expectQuestions(const ImportedQuiz& quiz, const std::vector<Expected>& expected) {
    ASSERT_EQ(quiz.questions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ImportedQuestion& question = quiz.questions[i];
        EXPECT_EQ(question.line, expected[i].line) << i;
        EXPECT_EQ(question.text, expected[i].text) << i;
        EXPECT_EQ(question.answers1, expected[i].answers) << i;
        EXPECT_TRUE(question.answers2.empty() && question.picture.empty() &&
                    question.clip.empty() && question.comment.empty())
            << i;
    }
}

const std::string ellipsis = "\xE2\x80\xA6";

// Each construct of the format, alone or beside the others, as the platform
// that defines it reads it.
TEST(ImportGift, ReadsShortAnswerQuestions) {
    const struct {
        const char* name;
        std::string gift;
        std::vector<Expected> questions;
        std::vector<Said> warnings;
    } cases[] = {
        {"blank lines separate questions; comments and categories are no part of them",
         "// Capitales\n$CATEGORY: $course$/Capitales\n\nQuelle est la capitale de l'Italie ? "
         "{=Rome}\n\n\n// entre deux\n  Capitale du Portugal ?\n{=Lisbonne}\n",
         {{4, "Quelle est la capitale de l'Italie ?", {"Rome"}},
          {8, "Capitale du Portugal ?", {"Lisbonne"}}},
         {}},
        {"byte-order marks, at the start and where two banks were joined",
         "\xEF\xBB\xBFRome ? {=Rome}\n\n\xEF\xBB\xBF// b.gift\n\xEF\xBB\xBF$CATEGORY: b\n\n"
         "\xEF\xBB\xBF::n::Berne ? {=Berne}\n",
         {{1, "Rome ?", {"Rome"}}, {6, "Berne ?", {"Berne"}}},
         {}},
        {"several accepted texts, spread over lines, CR LF line ends",
         "Capitale de la Suisse ? {\r\n  =Berne\r\n  =Bern\r\n\t= Berna \r\n}\r\n",
         {{1, "Capitale de la Suisse ?", {"Berne", "Bern", "Berna"}}},
         {}},
        {"a name is dropped; the text starts on the line after it",
         "::Q1::Capitale de l'Autriche ? {=Vienne}\n\n::Q2::\n\nnot a separate question\n"
         "\n::Long name::\nCapitale de la Hongrie ? {=Budapest}\n",
         {{1, "Capitale de l'Autriche ?", {"Vienne"}},
          {8, "Capitale de la Hongrie ?", {"Budapest"}}},
         {{3, "description"}, {5, "description"}}},
        {"a name stands in for a text the question lacks",
         "::Capitale de la Grèce::{=Athènes}\n",
         {{1, "Capitale de la Grèce", {"Athènes"}}},
         {}},
        {"a blank mid-sentence becomes the ellipsis; one at the start too",
         "Paris est la {=capitale} de la France\n\nDeux et deux font {=quatre}.\n\n"
         "{=Rome} est la capitale de l'Italie\n\nLe {\n=Rhin\n}\nse jette dans la mer du Nord\n",
         {{1, "Paris est la " + ellipsis + " de la France", {"capitale"}},
          {3, "Deux et deux font " + ellipsis + ".", {"quatre"}},
          {5, ellipsis + " est la capitale de l'Italie", {"Rome"}},
          {7, "Le " + ellipsis + " se jette dans la mer du Nord", {"Rhin"}}},
         {}},
        {"escapes take the format's characters out of its syntax",
         "1 \\= 2 \\~ 3 \\{ \\} \\# a\\:b \\\\ c\\n d ? {=x\\=y =\\{z\\} =a\\#b =\\~c\\: "
         "=back\\\\}\n"
         "\n\\::not a name\\:: ? {=1}\n",
         {{1, "1 = 2 ~ 3 { } # a:b \\ c d ?", {"x=y", "{z}", "a#b", "~c:", "back\\"}},
          {3, "::not a name:: ?", {"1"}}},
         {}},
        {"other backslashes stay as written",
         "C:\\temp\\x ? {=\\d}\n",
         {{1, "C:\\temp\\x ?", {"\\d"}}},
         {}},
        {"html: tags removed, references decoded; plain and markdown as written",
         "[html]<p>Capitale de <b>l'Esp</b>agne&nbsp;?</p><p>&laquo;&#233;t&#xE9;&raquo; "
         "&amp;&lt;&gt; &unknown; a < b &#x1F600;&#0;&#xD800;</p>{=<i>Madrid</i> =Ma&shy;drid "
         "=l&\\#39;ours}\n\n"
         "::n::[plain]<b>gras</b> ? {=<i>x</i>}\n\n[Markdown]**Capitale** ? {=Oslo}\n",
         {{1,
           "Capitale de l'Espagne ? \xC2\xAB\xC3\xA9t\xC3\xA9\xC2\xBB &<> &unknown; a < b "
           "\xF0\x9F\x98\x80&#0;&#xD800;",
           {"Madrid", "Ma&shy;drid", "l'ours"}},
          {3, "<b>gras</b> ?", {"<i>x</i>"}},
          {5, "**Capitale** ?", {"Oslo"}}},
         {}},
        {"weights and feedback are dropped with a warning each, at their line",
         "Capitale du Danemark ? {\n=%100%Copenhague#Oui\n=%50%Kobenhavn\n"
         "=%0%Aarhus#Non\n=%-25%Odense\n####Voir la carte\n}\n",
         {{1, "Capitale du Danemark ?", {"Copenhague", "Kobenhavn"}}},
         {{6, "general feedback"},
          {2, "feedback"},
          {3, "weight of \"Kobenhavn\""},
          {4, "feedback"},
          {4, "\"Aarhus\" is worth nothing"},
          {5, "\"Odense\" is worth nothing"}}},
        {"every other kind of question is skipped with its line",
         "::mc::\nLa capitale de la Belgique ? {~Anvers =Bruxelles}\n\n"
         "Rome est en Italie. {T}\n\nRome est en France.{FALSE#Non}\n\nN\xC3\xA9 en ? {#1822:5}\n\n"
         "Associez. {=France -> Paris =Italie -> Rome}\n\nRacontez vos vacances. {}\n\n"
         "Lisez ce texte.\n\nDeux {=blancs} dans {=une} phrase\n\n{abc}\n\n"
         "Capitale ? {=Paris}\n",
         {{20, "Capitale ?", {"Paris"}}},
         {{2, "multiple-choice"},
          {4, "true-false"},
          {6, "true-false"},
          {8, "numerical"},
          {10, "matching"},
          {12, "essay"},
          {14, "description"},
          {16, "several answer blocks"},
          {18, "do not start with \"=\""}}},
        {"a question left without an accepted text is skipped",
         "Vide ? {= =%0%faux}\n\nCapitale ? {=Paris}\n",
         {{3, "Capitale ?", {"Paris"}}},
         {{1, "empty answer"}, {1, "worth nothing"}, {1, "without an accepted answer"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedQuiz quiz;
        EXPECT_TRUE(importGift(c.gift, quiz));
        EXPECT_TRUE(quiz.errors.empty());
        expectQuestions(quiz, c.questions);
        expectFindings(quiz.warnings, c.warnings, "warnings");
    }
}

// A file that cannot be read as the author meant it gives errors with their
// lines, all of them in one run, and is no quiz.
TEST(ImportGift, RefusesWhatItCannotRead) {
    const struct {
        const char* name;
        std::string gift;
        std::vector<Said> errors;
    } cases[] = {
        {"a brace left open, and a blank line inside the answers",
         "Capitale ? {=Paris\n\nA ? {=a}\n\nB ? {\n=Berne\n\n=Bern\n}\n",
         {{1, "\"{\" is not closed"}, {5, "\"{\" is not closed"}}},
        {"an escaped brace closes nothing", "X ? {=a\\}\n", {{1, "\"{\" is not closed"}}},
        {"a name left open", "Y ?\n\n::Q1 Capitale ? {=Paris}\n", {{3, "\"::\" is not closed"}}},
        {"nothing but other kinds",
         "// only this\nRome ? {T}\n",
         {{0, "no short-answer question"}}},
        {"nothing at all", "", {{0, "no short-answer question"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedQuiz quiz;
        EXPECT_FALSE(importGift(c.gift, quiz));
        expectFindings(quiz.errors, c.errors, "errors");
    }
}

// The example of the quiz format's documentation is this fixture, byte for
// byte, and reads as the documentation says.
TEST(ImportGift, ReadsTheDocumentedExample) {
    const std::string fixture = readSourceFile("tests/unit/tools/import-examples/capitales.gift");
    ASSERT_FALSE(fixture.empty());
    const std::string doc = readSourceFile("docs/quiz-format.md");
    const size_t fence = doc.find("```gift\n");
    ASSERT_NE(fence, std::string::npos);
    const size_t start = fence + 8;
    EXPECT_EQ(doc.substr(start, doc.find("```", start) - start), fixture);

    ImportedQuiz quiz;
    ASSERT_TRUE(importGift(fixture, quiz));
    expectQuestions(quiz, {{4, "Quelle est la capitale de l'Italie ?", {"Rome"}},
                           {6, "Paris est la " + ellipsis + " de la France.", {"capitale"}},
                           {8, "Quelle ville est la capitale de la Suisse ?", {"Berne", "Bern"}},
                           {13, "Quel fleuve traverse Lisbonne ?", {"le Tage", "Tage"}}});
    expectFindings(quiz.warnings, {{13, "feedback"}, {16, "multiple-choice"}, {18, "true-false"}},
                   "warnings");
}

} // namespace
