// The readers of teachers' lists: decoding, CSV, flash cards and note
// exports, each from texts written after the format's description.
#include "authoring/import_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(ImportDecoding, EveryEncodingBecomesUtf8WithLineFeeds) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        const char* encoding;
    } cases[] = {
        {"UTF-8", "caf\xC3\xA9\n", "caf\xC3\xA9\n", "UTF-8"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9", "UTF-8"},
        {"UTF-16LE with its mark",
         std::string("\xFF\xFE"
                     "c\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE",
                     14),
         "c\xC3\xA9\n\xF0\x9F\x98\x80", "UTF-16LE"},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0c\0\xE9", 6), "c\xC3\xA9", "UTF-16BE"},
        {"a lone surrogate", std::string("\xFF\xFE\x00\xD8x\0", 6), "\xEF\xBF\xBDx", "UTF-16LE"},
        {"Windows-1252",
         "caf\xE9 \x80\r\n\x9C"
         "a\r",
         "caf\xC3\xA9 \xE2\x82\xAC\n\xC5\x93"
         "a\n",
         "Windows-1252"},
        {"CR alone and CR LF", "a\rb\r\nc\n", "a\nb\nc\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string encoding;
        EXPECT_EQ(decodeImportedText(bytesOf(c.bytes), encoding), c.text);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST(ImportDecoding, FormatsComeFromTheNameAndThenTheContents) {
    const struct {
        const char* name;
        const char* text;
        ImportFormat format;
    } cases[] = {
        {"mots.csv", "a\tb", ImportFormat::Csv},
        {"MOTS.CSV", "", ImportFormat::Csv},
        {"banque.gift", "", ImportFormat::Gift},
        {"notes.txt", "#separator:tab\na\tb\n", ImportFormat::Notes},
        {"notes.txt", "#html:true\na\tb\n", ImportFormat::Notes},
        {"cartes.tsv", "chien\tdog\n", ImportFormat::Cards},
        {"unicode.txt", "Question\tR\xC3\xA9ponse\nchien\tdog\n", ImportFormat::Csv},
        {"cartes.txt", "chien dog\n", ImportFormat::Unknown},
        {"dossier.csv/liste", "a\tb", ImportFormat::Unknown},
        {"liste.xlsx", "a,b", ImportFormat::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importFormatOf(c.name, c.text), c.format);
    }
}

struct Expected {
    int line;
    std::string text;
    std::vector<std::string> answers1;
    std::vector<std::string> answers2 = {};
};

void expectQuestions(const ImportedQuiz& quiz, const std::vector<Expected>& expected) {
    ASSERT_EQ(quiz.questions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quiz.questions[i].line, expected[i].line);
        EXPECT_EQ(quiz.questions[i].text, expected[i].text);
        EXPECT_EQ(quiz.questions[i].answers1, expected[i].answers1);
        EXPECT_EQ(quiz.questions[i].answers2, expected[i].answers2);
    }
}

std::string findingsOf(const std::vector<ImportFinding>& findings) {
    std::string text;
    for (const ImportFinding& finding : findings)
        text += std::to_string(finding.line) + ": " + finding.text + "\n";
    return text;
}

TEST(ImportCsv, ReadsSpreadsheetFiles) {
    const struct {
        const char* name;
        std::string text;
        ImportOptions options;
        std::vector<Expected> questions;
    } cases[] = {
        {"commas, no header",
         "France,Paris\nItalie,Rome\n",
         {},
         {{1, "France", {"Paris"}}, {2, "Italie", {"Rome"}}}},
        {"semicolons, quotes and a line break inside them",
         "\"Le fleuve; de Paris\";\"la \"\"Seine\"\"\"\n\n\"Deux\nlignes\";Lyon\n\"x\";y",
         {},
         {{1, "Le fleuve; de Paris", {"la \"Seine\""}},
          {3, "Deux\nlignes", {"Lyon"}},
          {5, "x", {"y"}}}},
        {"a comma inside a semicolon file",
         "Rome, Italie;capitale\nMilan, Italie;ville\n",
         {},
         {{1, "Rome, Italie", {"capitale"}}, {2, "Milan, Italie", {"ville"}}}},
        {"an English header, columns in any order",
         "answer1,Text , answer2\nParis,France,Seine\n",
         {},
         {{2, "France", {"Paris"}, {"Seine"}}}},
        {"a French header, with and without accents",
         "Question;R\xC3\xA9ponse;REPONSE 2\nFrance;Paris;-\n",
         {},
         {{2, "France", {"Paris"}, {"-"}}}},
        {"accepted texts split, blanks and empty ones dropped",
         "text,answer1\nclef, la cl\xC3\xA9 / la clef /  / \n",
         {',', " / ", true},
         {{2, "clef", {"la cl\xC3\xA9", "la clef"}}}},
        {"a separator given", "a|b\n", {'|', "", true}, {{1, "a", {"b"}}}},
        {"tabs, as a spreadsheet's Unicode text",
         "text\tanswer1\nUn, deux\ttrois\n",
         {},
         {{2, "Un, deux", {"trois"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedQuiz quiz;
        EXPECT_TRUE(importCsv(c.text, c.options, quiz)) << findingsOf(quiz.errors);
        expectQuestions(quiz, c.questions);
    }
}

TEST(ImportCsv, HeaderColumnsFillEveryField) {
    ImportedQuiz quiz;
    ASSERT_TRUE(importCsv("image,extrait,commentaire,texte?,r\xC3\xA9ponse\n"
                          "img/a.png,a.wav,note,,A\n",
                          {}, quiz) == false);
    EXPECT_EQ(findingsOf(quiz.errors).find("1: unknown column \"texte?\""), 0u)
        << findingsOf(quiz.errors);

    quiz = {};
    ASSERT_TRUE(
        importCsv("image,extrait,commentaire,r\xC3\xA9ponse\nimg/a.png,a.wav,note,A\n", {}, quiz));
    ASSERT_EQ(quiz.questions.size(), 1u);
    EXPECT_EQ(quiz.questions[0].picture, "img/a.png");
    EXPECT_EQ(quiz.questions[0].clip, "a.wav");
    EXPECT_EQ(quiz.questions[0].comment, "note");
}

TEST(ImportCsv, ErrorsNameTheirLine) {
    const struct {
        const char* name;
        std::string text;
        std::string errors;
    } cases[] = {
        {"a row without its answer", "France;Paris\nItalie;\n\nEspagne\n",
         "2: the row has no answer\n4: the row has no answer\n"},
        {"a quote never closed", "a,b\nc,\"d\ne,f\n",
         "2: a quoted field is never closed: its closing '\"' is missing\n"},
        {"a header without an answer column", "text,picture\na,b\n",
         "1: the header names no answer column (answer1 or r\xC3\xA9ponse)\n"
         "2: the row has no answer\n"},
        {"a column named twice", "text,answer1,question\na,b,c\n",
         "1: column \"question\" is named twice\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedQuiz quiz;
        EXPECT_FALSE(importCsv(c.text, {}, quiz));
        EXPECT_EQ(findingsOf(quiz.errors), c.errors);
    }
}

TEST(ImportCards, EitherSideIsTyped) {
    const std::string cards = "chien\tdog\n\nchat\t a cat \textra\n";
    ImportedQuiz quiz;
    ASSERT_TRUE(importCards(cards, {}, quiz));
    expectQuestions(quiz, {{1, "dog", {"chien"}}, {3, "a cat", {"chat"}}});
    EXPECT_EQ(findingsOf(quiz.warnings), "3: fields after the definition are left out\n");

    quiz = {};
    ImportOptions definition;
    definition.typeTerm = false;
    ASSERT_TRUE(importCards(cards, definition, quiz));
    expectQuestions(quiz, {{1, "chien", {"dog"}}, {3, "chat", {"a cat"}}});

    quiz = {};
    EXPECT_FALSE(importCards("chien dog\n\tdog\n", {}, quiz));
    EXPECT_EQ(findingsOf(quiz.errors), "1: no tab between the term and its definition\n"
                                       "2: the term, which is typed, is empty\n");
}

TEST(ImportNotes, HeaderLinesAndHtmlAreRead) {
    const std::string notes = "#separator:Semicolon\n"
                              "#html:true\n"
                              "#columns:Front;Back\n"
                              "\"<b>Capitale</b> de la<br>France&nbsp;?\";<div>Paris</div>\n"
                              "\"1 &lt; 2; vrai\";\"&#86;&#x72;ai &amp; s&ucirc;r &zorbe;\"\n";
    ImportedQuiz quiz;
    ASSERT_TRUE(importNotes(notes, {}, quiz)) << findingsOf(quiz.errors);
    expectQuestions(quiz, {{4, "Capitale de la France ?", {"Paris"}},
                           {5, "1 < 2; vrai", {"Vrai & s\xC3\xBBr &zorbe;"}}});
    EXPECT_EQ(findingsOf(quiz.warnings), "3: header line left out: #columns:Front;Back\n");

    quiz = {};
    ASSERT_TRUE(importNotes("#separator:tab\n#html:false\na<br>b\tc&amp;d\n", {}, quiz));
    expectQuestions(quiz, {{3, "a<br>b", {"c&amp;d"}}});

    quiz = {};
    EXPECT_FALSE(importNotes("#separator:two\nq\n", {}, quiz));
    EXPECT_EQ(findingsOf(quiz.errors), "1: unknown separator \"two\"\n"
                                       "2: the note has no second field, its answer\n");
}

} // namespace
