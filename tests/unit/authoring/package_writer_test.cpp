/*
 * Tests the quiz packer end to end, starting with checkQuizSource's errors and warnings, which are
 * named by field with indexes counted from 1. Every source the check refuses is also refused by
 * packQuiz. Packed quizzes are installed where the loader reads them: the link block through
 * overrideLinkBlock, and the quiz record and code list as PATCH resources. They are then loaded
 * into a QuizState that must match the source field by field, scrambled or not. Further tests pin
 * the bytes of the alternatives, link and code list records, the search for the link block by its
 * marker, and the numbers of the result codes.
 */
#include "authoring/package_writer.h"
#include "authoring/pe_resources.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "content/lzw.h"
#include "content/quiz_state.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"

#include "tests/unit/content/content_test_support.h"

#include "tests/unit/code_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::fieldsOf;

// A source the check accepts with no warning, which each case below changes in one way. Each
// question lists answer1, answer2, text and comment in that order, and the second question's "-"
// marks it as having no second answer.
QuizSource baseSource() {
    QuizSource source;
    source.linkText = "https://quiz.example";
    source.footerText = "Pied de page";
    source.quizMode = QuizMode::Pictures;
    source.answersPerQuestion = 2;
    source.revealMode = RevealMode::CommentAndPicture;
    source.title = "Capitales";
    source.author = "Zo\xE9";
    source.explanation = "Trouvez la capitale";
    source.columnLabel1 = "Ville";
    source.columnLabel2 = "Pays";
    source.questions = {
        {"Paris", "France", "Premi\xE8re", "Ville lumi\xE8re"},
        {"Berlin", "-", "Deuxi\xE8me", ""},
        {"Lisbonne", "Portugal", "Troisi\xE8me", "Fado"},
    };
    source.codes = {"UN", "DEUX"};
    source.backgroundRed = 1;
    source.backgroundGreen = 2;
    source.backgroundBlue = 3;
    return source;
}

TEST(CheckQuizSource, AcceptsAQuizItCanStore) {
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    checkQuizSource(baseSource(), errors, warnings);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST(CheckQuizSource, RefusesWhatCannotBeStoredFaithfully) {
    // Field names count from 1: questions[1] is "question[2]" and codes[1] is "codes[2]". In
    // "answer1[n]", n = 1 is the answer itself and the alternatives start at 2, so
    // alternatives1[1] is "answer1[3]".
    const struct {
        const char* name;
        std::function<void(QuizSource&)> change;
        std::vector<std::string> fields;
    } cases[] = {
        {"separator in a text", [](QuizSource& s) { s.title = "a|b"; }, {"title"}},
        {"separator in an answer",
         [](QuizSource& s) { s.questions[1].answer1 = "|"; },
         {"question[2].answer1"}},
        {"text of 260",
         [](QuizSource& s) { s.explanation = std::string(260, 'e'); },
         {"explanation"}},
        {"question text of 260",
         [](QuizSource& s) { s.questions[0].questionText = std::string(260, 'q'); },
         {"question[1].text"}},
        {"comment of 260",
         [](QuizSource& s) { s.questions[2].comment = std::string(260, 'c'); },
         {"question[3].comment"}},
        {"link of 25", [](QuizSource& s) { s.linkText = std::string(25, 'l'); }, {"link"}},
        {"footer of 43", [](QuizSource& s) { s.footerText = std::string(43, 'f'); }, {"footer"}},
        {"link and footer too long once encoded",
         [](QuizSource& s) {
             // A link of 24 and a footer of 42 each pass alone, as the cases of 25 and 43 show,
             // yet together they are refused once encoded, and the finding falls on the link.
             s.linkText = std::string("abcdefghijklmnopqrstuvwx");
             s.footerText = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&*");
         },
         {"link"}},
        {"separator in the footer", [](QuizSource& s) { s.footerText = "a|b"; }, {"footer"}},
        {"97 questions",
         [](QuizSource& s) {
             // 97 questions, one past the 96 a quiz holds; the finding names the whole list, with
             // no index.
             s.questions.clear();
             for (int j = 0; j < 97; ++j)
                 s.questions.push_back({"r" + std::to_string(j), "s" + std::to_string(j), "", ""});
         },
         {"question"}},
        {"more codes than questions", [](QuizSource& s) { s.codes.assign(4, "c"); }, {"codes"}},
        {"code with a line break", [](QuizSource& s) { s.codes[1] = "a\r\nb"; }, {"codes[2]"}},
        {"code of 260", [](QuizSource& s) { s.codes[0] = std::string(260, 'k'); }, {"codes[1]"}},
        {"second answer with one answer per question",
         [](QuizSource& s) {
             // The other two second answers are cleared, so question 1's "France" is the only
             // finding.
             s.answersPerQuestion = 1;
             s.questions[1].answer2 = "";
             s.questions[2].answer2 = "";
         },
         {"question[1].answer2"}},
        {"comment without a comment reveal mode",
         [](QuizSource& s) { s.revealMode = RevealMode::Picture; },
         {"question[1].comment", "question[3].comment"}},
        {"quiz mode out of range",
         [](QuizSource& s) { s.quizMode = static_cast<QuizMode>(4); },
         {"mode"}},
        {"answers out of range", [](QuizSource& s) { s.answersPerQuestion = 3; }, {"answers"}},
        {"reveal mode out of range",
         [](QuizSource& s) { s.revealMode = static_cast<RevealMode>(6); },
         {"reveal"}},
        {"an alternative the same as the answer once trimmed and folded",
         [](QuizSource& s) {
             // " PARIS " matches the answer "Paris" once trimmed and case-folded, so
             // alternatives1[1] is refused as answer1[3].
             s.questions[0].alternatives1 = {"Lutece", " PARIS "};
         },
         {"question[1].answer1[3]"}},
        {"two alternatives the same",
         [](QuizSource& s) {
             s.questions[2].alternatives2 = {"le Portugal", "Le portugal"};
         },
         {"question[3].answer2[3]"}},
        {"nine alternatives",
         [](QuizSource& s) {
             for (char c = 'a'; c <= 'i'; ++c)
                 s.questions[0].alternatives1.push_back(std::string("ville ") + c);
         },
         {"question[1].answer1"}},
        {"an alternative with a separator or a line break, or of 260",
         [](QuizSource& s) {
             s.questions[0].alternatives1 = {"a|b", "a\r\nb", std::string(260, 'a')};
         },
         {"question[1].answer1[2]", "question[1].answer1[3]", "question[1].answer1[4]"}},
        {"alternatives to no second answer",
         [](QuizSource& s) { s.questions[1].alternatives2 = {"Allemagne"}; },
         {"question[2].answer2"}},
    };
    for (const auto& c : cases) {
        QuizSource source = baseSource();
        c.change(source);
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizSource(source, errors, warnings);
        EXPECT_EQ(fieldsOf(errors), c.fields) << c.name;
        QuizPackages packages;
        // Every source the check refuses also makes packQuiz return InvalidSource, so nothing is
        // packed from it.
        EXPECT_EQ(packQuiz(source, true, packages), PackResult::InvalidSource) << c.name;
    }
}

TEST(CheckQuizSource, WarnsAboutAnswersThatAreHardToGetRight) {
    // Each case here adds warnings only; none of them keeps the quiz from being stored.
    const struct {
        const char* name;
        std::function<void(QuizSource&)> change;
        std::vector<std::string> fields;
    } cases[] = {
        {"leading blank",
         [](QuizSource& s) { s.questions[0].answer1 = " Paris"; },
         {"question[1].answer1"}},
        {"trailing blank",
         [](QuizSource& s) { s.questions[2].answer2 = "Portugal "; },
         {"question[3].answer2"}},
        {"three characters",
         [](QuizSource& s) { s.questions[1].answer1 = "Oui"; },
         {"question[2].answer1"}},
        {"empty answer",
         [](QuizSource& s) { s.questions[0].answer2 = ""; },
         {"question[1].answer2"}},
        {"longer than an answer field",
         [](QuizSource& s) { s.questions[0].answer1 = std::string(56, 'a'); },
         {"question[1].answer1"}},
        {"same answer in two questions, case aside",
         [](QuizSource& s) { s.questions[2].answer1 = "PARIS"; },
         {"question[3].answer1"}},
        {"same accented answer",
         [](QuizSource& s) {
             // Both answers are three bytes long and differ only in case. Question 1 is warned for
             // its length, and question 2 both for its length and for repeating question 1's
             // answer.
             s.questions[0].answer1 = "\xE9t\xE9";
             s.questions[1].answer1 = "\xC9T\xC9";
         },
         {"question[1].answer1", "question[2].answer1", "question[2].answer1"}},
    };
    for (const auto& c : cases) {
        QuizSource source = baseSource();
        c.change(source);
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizSource(source, errors, warnings);
        EXPECT_TRUE(errors.empty()) << c.name;
        EXPECT_EQ(fieldsOf(warnings), c.fields) << c.name;
    }
}

TEST(CheckQuizSource, TheMarkForNoSecondAnswerIsNotAnAnswer) {
    QuizSource source = baseSource();
    source.questions[0].answer2 = "-";
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    checkQuizSource(source, errors, warnings);
    EXPECT_TRUE(warnings.empty()); // neither too short nor the same as question 2's "-"
}

// Each test starts and ends with the memory tracker and the installed resources reset, and
// TearDown also clears the link block override.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory::reset();
        clearResources();
    }
    void TearDown() override {
        overrideLinkBlock(nullptr);
        clearResources();
        memory::reset();
    }

    // Puts the packages where loadContent reads them: the link block is copied into the fixture's
    // array and given to overrideLinkBlock, and the quiz record and code list become PATCH
    // resources 104 and 105. The alternatives package is not installed. A fresh state is then
    // loaded.
    std::unique_ptr<QuizState> loadPackages(const QuizPackages& packages) {
        std::copy(std::begin(packages.linkBlock), std::end(packages.linkBlock), link);
        overrideLinkBlock(link);
        installResource("PATCH", 104, packages.quizRecord);
        installResource("PATCH", 105, packages.codeList);
        auto state = std::make_unique<QuizState>();
        loadContent(*state);
        return state;
    }

    // Holds the copied link block for the whole test.
    uint8_t link[linkBlockSize] = {};
};

// True when the bytes decode as they are, without descrambling; an unscrambled package must, a
// scrambled one must not.
bool decodesAsStored(const std::vector<uint8_t>& stored) {
    std::unique_ptr<uint8_t[]> output;
    size_t length = 0;
    return decode(stored.data(), stored.size(), output, length) == DecodeResult::Ok;
}

// Compares everything the loader fills from the source, and the loader must report no memory
// messages. The question list must link through next and end right after the last question. A
// question without a code loads an empty one, so with two codes and three questions the third code
// is "".
void expectStateHolds(const QuizState& state, const QuizSource& source) {
    EXPECT_TRUE(memory::messages().empty());
    EXPECT_EQ(state.linkText, source.linkText);
    EXPECT_EQ(state.footerText, source.footerText);
    EXPECT_EQ(state.quizMode, source.quizMode);
    EXPECT_EQ(state.answersPerQuestion, source.answersPerQuestion);
    EXPECT_EQ(state.revealMode, source.revealMode);
    EXPECT_EQ(state.title, source.title);
    EXPECT_EQ(state.author, source.author);
    EXPECT_EQ(state.explanation, source.explanation);
    EXPECT_EQ(state.columnLabel1, source.columnLabel1);
    EXPECT_EQ(state.columnLabel2, source.columnLabel2);
    EXPECT_EQ(state.backgroundRed, source.backgroundRed);
    EXPECT_EQ(state.backgroundGreen, source.backgroundGreen);
    EXPECT_EQ(state.backgroundBlue, source.backgroundBlue);
    ASSERT_EQ(state.questionCount, static_cast<int>(source.questions.size()));
    const QuestionEntry* entry = state.firstQuestion;
    for (const SourceQuestion& question : source.questions) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->answer1, question.answer1);
        EXPECT_EQ(entry->answer2, question.answer2);
        EXPECT_EQ(entry->questionText, question.questionText);
        EXPECT_EQ(entry->comment, question.comment);
        entry = entry->next;
    }
    EXPECT_EQ(entry, nullptr);
    for (int i = 0; i < state.questionCount; ++i) {
        std::string expected = i < static_cast<int>(source.codes.size()) ? source.codes[i] : "";
        EXPECT_EQ(state.codes[i], expected) << i;
    }
}

TEST_F(PackTest, PackedQuizzesLoadBackAsWritten) {
    std::vector<QuizSource> sources;
    // Every quiz mode 0 to 3 with every reveal mode 0 to 5 makes 24 sources. The answer count
    // alternates between 1 and 2 as the sum of the two modes does: mode 0 with reveal 0 gives 1,
    // and with reveal 1 gives 2.
    for (int mode = 0; mode < 4; ++mode) {
        for (int reveal = 0; reveal < 6; ++reveal) {
            QuizSource source = baseSource();
            source.quizMode = static_cast<QuizMode>(mode);
            source.revealMode = static_cast<RevealMode>(reveal);
            source.answersPerQuestion = 1 + (mode + reveal) % 2;
            for (SourceQuestion& question : source.questions) {
                // Second answers and comments are cleared where the check cases above show they
                // would be refused.
                if (source.answersPerQuestion == 1)
                    question.answer2.clear();
                if (!revealCarriesComments(source.revealMode))
                    question.comment.clear();
            }
            sources.push_back(source);
        }
    }
    // A source with no question at all must also pack and load back.
    QuizSource empty;
    empty.questions.clear();
    sources.push_back(empty);
    // 96 questions, the most a quiz holds, with 259-character texts, the longest allowed, and a
    // code for each.
    QuizSource full = baseSource();
    full.questions.clear();
    full.codes.clear();
    for (int j = 0; j < 96; ++j) {
        full.questions.push_back({"reponse " + std::to_string(j), "autre " + std::to_string(j),
                                  std::string(259, static_cast<char>('a' + j % 26)),
                                  std::string(200, 'c')});
        full.codes.push_back("code " + std::to_string(j));
    }
    sources.push_back(full);

    for (size_t i = 0; i < sources.size(); ++i) {
        for (bool scramble : {true, false}) {
            SCOPED_TRACE(testing::Message() << "source " << i << ", scrambled " << scramble);
            // Each round starts on fresh memory and resources, since the loop does not pass
            // through SetUp again.
            memory::reset();
            clearResources();
            QuizPackages packages;
            ASSERT_EQ(packQuiz(sources[i], scramble, packages), PackResult::Ok);
            // The link block is a fixed-size array, copied into a vector so it is decoded like the
            // two records.
            std::vector<uint8_t> linkBytes(std::begin(packages.linkBlock),
                                           std::end(packages.linkBlock));
            // The loader takes a package that decodes as stored for a plain one.
            EXPECT_EQ(decodesAsStored(linkBytes), !scramble);
            EXPECT_EQ(decodesAsStored(packages.quizRecord), !scramble);
            EXPECT_EQ(decodesAsStored(packages.codeList), !scramble);
            auto state = loadPackages(packages);
            expectStateHolds(*state, sources[i]);
        }
    }
}

// A scrambled stream may also decode as it is, and the loader would then
// take its scrambled bytes for the content. With the key's first byte, a
// second byte of 11 hexadecimal turns the stream's second code into the end
// code.
TEST_F(PackTest, NoScrambledPackageDecodesWithoutDescrambling) {
    QuizSource source = baseSource();
    // The literal is split so that "BC" is not taken into the hex escape after 11.
    source.codes = {"A\x11"
                    "BC",
                    "DEUX"};
    // usual is the same code list scrambled with the argument 0, and the assertion shows that this
    // stream decodes as stored.
    std::vector<uint8_t> usual = test_support::scrambled(
        test_support::stream(source.codes[0] + "\r\n" + source.codes[1] + "\r\n"), 0);
    ASSERT_TRUE(decodesAsStored(usual));

    QuizPackages packages;
    ASSERT_EQ(packQuiz(source, true, packages), PackResult::Ok);
    // Packed by packQuiz, the same code list must not decode as stored, and must still load back
    // as written.
    EXPECT_FALSE(decodesAsStored(packages.codeList));
    auto state = loadPackages(packages);
    expectStateHolds(*state, source);
}

// The alternatives package holds a line a field, in the progress file's
// order; a quiz without alternatives stores none. One past the decoder's
// limits is refused, not cut.
TEST(AlternativesRecord, OneLineAFieldOrNoPackage) {
    QuizSource source = baseSource();
    QuizPackages packages;
    ASSERT_EQ(packQuiz(source, true, packages), PackResult::Ok);
    // With no alternatives anywhere, the record is empty and packQuiz stores no package.
    EXPECT_TRUE(alternativesRecord(source).empty());
    EXPECT_TRUE(packages.alternatives.empty());

    source.questions[0].alternatives1 = {"Lutece", "Lut\xE8"
                                                   "ce"};
    source.questions[2].alternatives2 = {"le Portugal"};
    const std::vector<uint8_t> record = alternativesRecord(source);
    // One line per answer field, answer1 then answer2 for each question. A field's alternatives
    // are joined by "|" and each line ends with CRLF. Three questions of two fields give six
    // lines, and only the first and the last hold text.
    EXPECT_EQ(std::string(record.begin(), record.end()), "Lutece|Lut\xE8"
                                                         "ce\r\n\r\n\r\n\r\n\r\nle Portugal\r\n");
    ASSERT_EQ(packQuiz(source, true, packages), PackResult::Ok);
    EXPECT_FALSE(packages.alternatives.empty());

    // 96 questions of eight alternatives of 200 characters: far more than
    // the 120 000 bytes a package decodes to.
    source.questions.clear();
    source.codes.clear();
    for (int j = 0; j < 96; ++j) {
        SourceQuestion question{"r" + std::to_string(j), "-", "", ""};
        for (int k = 0; k < 8; ++k)
            question.alternatives1.push_back(std::to_string(j) + "-" + std::to_string(k) +
                                             std::string(200, 'a' + k));
        source.questions.push_back(question);
    }
    source.revealMode = RevealMode::None;
    // 96 lines of eight alternatives of 203 or 204 characters, with their separators and line
    // ends, come to some 157 600 bytes: refused as AlternativesTooLong rather than cut.
    EXPECT_EQ(packQuiz(source, true, packages), PackResult::AlternativesTooLong);
}

TEST(LinkRecord, HoldsTwoUnusedBytesAndTheTwoTexts) {
    QuizSource source;
    source.linkText = "l";
    source.footerText = "f";
    // Two zero bytes, then each text followed by "|": "l|f|".
    const std::vector<uint8_t> expected = {0, 0, 'l', '|', 'f', '|'};
    EXPECT_EQ(linkRecord(source), expected);
    source.codes = {"a", ""};
    // Each code is followed by CRLF, an empty one included; a list with no codes at all still
    // gives one CRLF.
    EXPECT_EQ(codeListRecord(source), test_support::bytesOf("a\r\n\r\n"));
    source.codes.clear();
    EXPECT_EQ(codeListRecord(source), test_support::bytesOf("\r\n"));
}

TEST(FindLinkBlock, FindsTheBlockByItsMarkerOnce) {
    const std::vector<uint8_t> marker(linkBlockMarker(), linkBlockMarker() + linkBlockMarkerSize);
    auto fileOf = [&](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> file;
        for (const auto& part : parts)
            file.insert(file.end(), part.begin(), part.end());
        return file;
    };
    const std::vector<uint8_t> block(linkBlockSize, 0x55);
    const std::vector<uint8_t> pad(10, 0);
    // On success, offset is where the block starts, just past the marker: 10 bytes of padding plus
    // the marker. Failures leave it at 0. A marker followed by fewer than linkBlockSize bytes is
    // Cut, and two markers are Ambiguous. A file starting with "MZ" is WindowsProgram even with a
    // whole block in it.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        LinkBlockSearch result;
        size_t offset;
    } cases[] = {
        {"found", fileOf({pad, marker, block, pad}), LinkBlockSearch::Found,
         10 + linkBlockMarkerSize},
        {"block at the very end", fileOf({marker, block}), LinkBlockSearch::Found,
         linkBlockMarkerSize},
        {"missing", fileOf({pad, block}), LinkBlockSearch::Missing, 0},
        {"twice", fileOf({marker, block, marker, block}), LinkBlockSearch::Ambiguous, 0},
        {"cut", fileOf({pad, marker, pad}), LinkBlockSearch::Cut, 0},
        {"empty file", {}, LinkBlockSearch::Missing, 0},
        {"Windows program", fileOf({{'M', 'Z'}, marker, block}), LinkBlockSearch::WindowsProgram,
         0},
    };
    for (const auto& c : cases) {
        size_t offset = 0;
        EXPECT_EQ(findLinkBlock(c.file.data(), c.file.size(), offset), c.result) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
    }
    // A Windows executable is searched past its "MZ", whatever follows.
    const std::vector<uint8_t> windows = fileOf({{'M', 'Z', 'M', 'Z'}, marker, block});
    size_t offset = 0;
    EXPECT_EQ(findPeLinkBlock(windows.data(), windows.size(), offset), LinkBlockSearch::Found);
    // The block is found past the four leading bytes, at 4 plus the marker's size.
    EXPECT_EQ(offset, 4 + linkBlockMarkerSize);
}

TEST(PackResults, NumbersAndTexts) {
    // Pins each packing result to its number; renumbering one breaks this test.
    expectCodeNumbers<PackResult>(
        {
            {PackResult::Ok, 0},
            {PackResult::InvalidSource, -1},
            {PackResult::LinkBlockTooLong, -2},
            {PackResult::RecordTooLong, -3},
            {PackResult::EncodingFailed, -4},
            {PackResult::AlternativesTooLong, -5},
        },
        packResultText);
    // The search results follow the same pattern: Found is 0 and each failure has its own negative
    // number.
    expectCodeNumbers<LinkBlockSearch>(
        {
            {LinkBlockSearch::Found, 0},
            {LinkBlockSearch::Missing, -1},
            {LinkBlockSearch::Ambiguous, -2},
            {LinkBlockSearch::Cut, -3},
            {LinkBlockSearch::WindowsProgram, -4},
        },
        linkBlockSearchText);
}

} // namespace
