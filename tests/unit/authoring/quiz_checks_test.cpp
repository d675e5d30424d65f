// Quizzes that can be stored but would not work in the player: refused or
// warned about by the packer, each with its field.
#include "authoring/clip_checks.h"
#include "authoring/quiz_checks.h"

#include "authoring/contrast.h"
#include "tests/unit/content/content_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using test_support::fieldsOf;

// A picture quiz that plays as written: no finding.
QuizSource playableQuiz() {
    // The two questions differ in their fourth value and in the second value of their pair, so a
    // case can change one question and the finding's field shows which; a finding names a question
    // from 1, so questions[1] is reported as question[2].
    QuizSource source;
    // Picture mode with two answers per question and a comment reveal is a combination that draws
    // no finding; every case below starts from it and changes only what it tests.
    source.quizMode = QuizMode::Pictures;
    source.answersPerQuestion = 2;
    source.revealMode = RevealMode::Comment;
    source.questions = {{"Paris", "France", "", "Ville lumi\xE8re"}, {"Lisbonne", "-", "", "Fado"}};
    return source;
}

// Each case edits a fresh playable quiz and lists the fields it expects to be refused or warned
// about, in order; a duplicated field means that field is expected to draw more than one finding.
TEST(CheckQuizPlays, RefusesWhatCannotBePlayedAndWarnsOfWhatPupilsWouldMiss) {
    const struct {
        const char* name;
        // Receives the case's own copy of the quiz, so an edit never carries over into the next
        // case.
        std::function<void(QuizSource&)> change;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        // The media list defaults to empty, so only the one case whose check reads file details
        // has to give a fifth value.
        std::vector<QuizMediaFile> media = {};
    } cases[] = {
        {"a quiz that plays", [](QuizSource&) {}, {}, {}},
        {"no question", [](QuizSource& s) { s.questions.clear(); }, {"question"}, {}},
        {"a list quiz of two answers",
         [](QuizSource& s) {
             // A list quiz refuses two answers per question; the reveal mode is set to None as
             // well so that "answers" is the only refusal left.
             s.quizMode = QuizMode::List;
             s.revealMode = RevealMode::None;
         },
         {"answers"},
         {}},
        {"a list quiz with a reveal mode",
         [](QuizSource& s) {
             // Here the answer count is set to 1 so it passes, which leaves the word-count reveal
             // as the only refusal a list quiz draws.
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
             // The comment is cleared exactly as in the warning case above, but a word-count
             // reveal never shows it, so no warning is expected.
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
             // The second answer below holds two such letters, so its field is expected twice: one
             // warning for each letter.
             s.questions[0].answer1 = "c\x9Cur";
             s.questions[1].answer2 = "\xABoui\xBB";
         },
         {},
         {"question[1].answer1", "question[2].answer2", "question[2].answer2"}},
        {"codes for the first scores only", [](QuizSource& s) { s.codes = {"UN"}; }, {}, {"codes"}},
        {"a code for every score",
         [](QuizSource& s) {
             // One code for each of the two scores a two-question quiz can reach leaves no score
             // without a code.
             s.codes = {"UN", "DEUX"};
         },
         {},
         {}},
        {"codes all empty: no codes",
         [](QuizSource& s) {
             // A list made only of empty codes counts as no codes at all, so it draws no warning
             // about missing scores.
             s.codes = {"", ""};
         },
         {},
         {}},
        {"labels hard to read on a dark red",
         [](QuizSource& s) {
             // This background and the one below differ only in colour, so the case pair shows the
             // warning depends on the contrast of the labels and not on the background simply
             // being dark.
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
             // An alternative spelling that pupils can type is enough to stop the warning about
             // letters that keyboards rarely produce.
             s.questions[0].answer1 = "c\x9Cur";
             s.questions[0].alternatives1 = {"coeur"};
         },
         {},
         {}},
    };
    // A case's name is streamed into each expectation, so a failure says which case broke.
    for (const auto& c : cases) {
        QuizSource source = playableQuiz();
        c.change(source);
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        // Errors and warnings go into separate vectors, so one finding can never count as both.
        checkQuizPlays(source, c.media, errors, warnings);
        EXPECT_EQ(fieldsOf(errors), c.errors) << c.name;
        EXPECT_EQ(fieldsOf(warnings), c.warnings) << c.name;
        // Every warning must explain itself; a field name on its own would not tell the author
        // what to change.
        for (const SourceFinding& finding : warnings)
            EXPECT_FALSE(finding.reason.empty()) << c.name;
    }
}

// A clip is refused unless it is a clip of its quiz's kind, and warned
// about where the chosen player may not play it. A few header bytes stand
// for each file: the checks read no further.
TEST(CheckClip, TakesTheQuizsKindOfClipAndWarnsOfWhatThePlayerMayNotPlay) {
    using namespace std::string_view_literals;
    constexpr QuizMode audio = QuizMode::Audio;
    constexpr QuizMode video = QuizMode::Video;
    constexpr PlayerSystem onLinux = PlayerSystem::Linux;
    constexpr PlayerSystem onWindows = PlayerSystem::Windows;
    constexpr PlayerSystem onWeb = PlayerSystem::Web;
    const struct {
        const char* name;
        // A string_view keeps the embedded zero bytes in the headers, so size() counts them; a
        // plain character pointer would stop at the first zero byte.
        std::string_view bytes;
        QuizMode mode;
        PlayerSystem player;
        std::string error;   // what the refusal says, or empty
        std::string warning; // what the warning says, or empty
    } cases[] = {
        {"WAVE", "RIFF\x24\x10\0\0WAVEfmt "sv, audio, onWindows, "", ""},
        {"MP3 with a tag", "ID3\x04\0\0"sv, audio, onWindows, "", ""},
        {"MP3 without", "\xFF\xFB\x90\x64"sv, audio, onLinux, "", ""},
        {"MIDI on Windows", "MThd\0\0\0\x06"sv, audio, onWindows, "", ""},
        {"MIDI on Linux", "MThd\0\0\0\x06"sv, audio, onLinux, "",
         "is MIDI, which the Linux player's media library does not play; convert it to WAVE, MP3 "
         "or Ogg"},
        {"Ogg on Linux", "OggS\0\x02"sv, audio, onLinux, "", ""},
        {"Ogg on Windows", "OggS\0\x02"sv, audio, onWindows, "",
         "is Ogg, which the Windows player writes out as a .MP3 file, and the system's media "
         "player picks its decoder by that name: it may not play; convert it to WAVE, MIDI or "
         "MP3"},
        {"a quiz source", "title = \"Quiz\"\n[[question]]\n"sv, audio, onLinux,
         "is a text file, not a sound clip: an audio quiz takes WAVE, MIDI, MP3 or Ogg files", ""},
        {"a photo", "\xFF\xD8\xFF\xE0\0\x10JFIF"sv, audio, onWindows,
         "is a JPEG picture, not a sound clip: an audio quiz takes WAVE, MIDI, MP3 or Ogg files",
         ""},
        {"a video in an audio quiz", "RIFF\x24\x10\0\0AVI LIST"sv, audio, onWindows,
         "is a video clip (AVI), not a sound clip: an audio quiz takes WAVE, MIDI, MP3 or Ogg "
         "files",
         ""},
        {"a sound in a video quiz", "RIFF\x24\x10\0\0WAVEfmt "sv, video, onWindows,
         "is a sound clip (WAVE), not a video clip: a video quiz takes AVI, ASF, MPEG, MP4/MOV "
         "or WebM/Matroska files",
         ""},
        {"a document", "%PDF-1.4\n"sv, video, onLinux,
         "is a PDF file, not a video clip: a video quiz takes AVI, ASF, MPEG, MP4/MOV or "
         "WebM/Matroska files",
         ""},
        {"AVI", "RIFF\x24\x10\0\0AVI LIST"sv, video, onWindows, "", ""},
        {"ASF", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv, video,
         onWindows, "", ""},
        {"MPEG", "\0\0\x01\xBA\x44\0\x04\0\x04\x01"sv, video, onWindows, "", ""},
        // The Windows player names it by its ninth byte, 'A' here.
        {"MPEG named AVI", "\0\0\x01\xBA\x44\0\x04\0A\x01"sv, video, onWindows, "",
         "is MPEG, which the Windows player writes out as a .AVI file, and the system's media "
         "player picks its decoder by that name: it may not play; convert it to AVI, ASF or MPEG"},
        {"MP4 on Linux",
         "\0\0\0\x18"
         "ftypisom"sv,
         video, onLinux, "", ""},
        {"MP4 on Windows",
         "\0\0\0\x18"
         "ftypisom"sv,
         video, onWindows, "",
         "is MP4/MOV, which the Windows player writes out as a .MPG file, and the system's media "
         "player picks its decoder by that name: it may not play; convert it to AVI, ASF or MPEG"},
        {"WebM on Windows", "\x1A\x45\xDF\xA3\x9F"sv, video, onWindows, "",
         "is WebM/Matroska, which the Windows player writes out as a .MP3 file, and the system's "
         "media player picks its decoder by that name: it may not play; convert it to AVI, ASF or "
         "MPEG"},
        {"MIDI on the web", "MThd\0\0\0\x06"sv, audio, onWeb, "",
         "is MIDI, which browsers do not play: the web player tells the pupil it cannot be "
         "loaded; convert it to WAVE, MP3 or Ogg"},
        {"WAVE on the web", "RIFF\x24\x10\0\0WAVEfmt "sv, audio, onWeb, "", ""},
        {"Ogg on the web", "OggS\0\x02"sv, audio, onWeb, "", ""},
        {"ASF on the web", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv,
         video, onWeb, "",
         "is ASF, which browsers do not play: the web player tells the pupil it cannot be loaded; "
         "convert it to MP4/MOV or WebM/Matroska"},
        {"WebM on the web", "\x1A\x45\xDF\xA3\x9F"sv, video, onWeb, "", ""},
        {"unknown", "fLaC\0\0\0\x22"sv, audio, onLinux, "",
         "is in a format not known here: an audio quiz takes WAVE, MIDI, MP3 or Ogg files; make "
         "sure the player plays it"},
    };
    for (const auto& c : cases) {
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        // The clip check reads raw bytes, so the header text is passed as unsigned bytes of the
        // same length.
        checkClip("question[2].clip", reinterpret_cast<const uint8_t*>(c.bytes.data()),
                  c.bytes.size(), c.mode, c.player, errors, warnings);
        // Collects only the reason texts, while checking that every finding names the field that
        // was passed in.
        const auto reasons = [](const std::vector<SourceFinding>& findings) {
            std::vector<std::string> texts;
            for (const SourceFinding& finding : findings) {
                EXPECT_EQ(finding.field, "question[2].clip");
                texts.push_back(finding.reason);
            }
            return texts;
        };
        const auto expected = [](const std::string& text) {
            // An empty expected text means no finding at all; any other text means exactly one
            // finding with that reason.
            return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
        };
        EXPECT_EQ(reasons(errors), expected(c.error)) << c.name;
        EXPECT_EQ(reasons(warnings), expected(c.warning)) << c.name;
    }
}

// Every score from 1 up shows its line of the code list; score 0 shows
// none by design, and is never named.
TEST(CheckQuizPlays, NamesTheScoresThatGetNoCode) {
    // The expected reason is only the start of the warning text, matched as a prefix, so any
    // advice after it is not pinned down.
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
        // Resizing keeps the first two questions and adds copies of this one, so the quiz reaches
        // the wanted question count. For example, codes {"", "B", "C", "D"} over five questions
        // leave score 1 with an empty code and score 5 past the end of the list, which gives
        // "scores 1 and 5".
        source.questions.resize(c.questionCount, {"reponse", "-", "", "commentaire"});
        source.codes = c.codes;
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizPlays(source, {}, errors, warnings);
        // ASSERT stops the case if no single warning on "codes" appears, so warnings[0] on the
        // next line always exists.
        ASSERT_EQ(fieldsOf(warnings), std::vector<std::string>{"codes"}) << c.reason;
        // Taking the warning's first characters, as many as the expected text has, makes this a
        // prefix check; the full warning is printed if it fails.
        EXPECT_EQ(warnings[0].reason.substr(0, c.reason.size()), c.reason) << warnings[0].reason;
    }
}

// A text too long to be stored is refused once, as pack checks it: it
// is not also measured against its label, of which nothing would show.
TEST(CheckQuizPlays, MeasuresNoTextRefusedAlready) {
    QuizSource source = playableQuiz();
    // The title holds 1 << 20 = 1048576 characters, far more than 259, so the source check refuses
    // it; the expected text spells out that count.
    source.title = std::string(1 << 20, 'W');
    // A comment of 4001 characters, with a single space splitting it into two long words, is
    // expected to be refused by the source check as well, as the second error below.
    source.questions[1].comment = std::string(2000, 'a') + " " + std::string(2000, 'b');
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    // The source check runs first and fills the shared vectors; the playable check then has to add
    // no warning about measuring either text against its label.
    checkQuizSource(source, errors, warnings);
    checkQuizPlays(source, {}, errors, warnings);
    EXPECT_EQ(fieldsOf(errors), (std::vector<std::string>{"title", "question[2].comment"}));
    EXPECT_EQ(errors[0].reason, "has 1048576 characters; at most 259 fit");
    // A streamed message is built only when the check fails, and then the vector is non-empty, so
    // warnings[0] is reached only when it exists.
    EXPECT_EQ(fieldsOf(warnings), std::vector<std::string>{}) << warnings[0].reason;
}

// The pane's labels are painted black or white on the background by the
// player's rule; a background that leaves them under 3:1 is warned about
// with one to try, which itself reaches 3:1.
TEST(CheckQuizPlays, OffersABackgroundTheLabelsCanBeReadOn) {
    // Each row is a background colour plus the start of the warning it draws; the contrast figures
    // in those texts are shown to one decimal place.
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
        // Only the background changes; everything else stays as in the playable quiz, so
        // "background" must be the only warning.
        source.backgroundRed = c.red;
        source.backgroundGreen = c.green;
        source.backgroundBlue = c.blue;
        std::vector<SourceFinding> errors;
        std::vector<SourceFinding> warnings;
        checkQuizPlays(source, {}, errors, warnings);
        ASSERT_EQ(fieldsOf(warnings), std::vector<std::string>{"background"}) << c.reason;
        const std::string& reason = warnings[0].reason;
        // strlen gives the length of the expected start, so the warning only has to begin with it.
        EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << reason;
        std::smatch tried;
        // The warning must offer a replacement as "try background = [r, g, b]"; the three captured
        // numbers are that colour.
        ASSERT_TRUE(std::regex_search(reason, tried,
                                      std::regex(R"(try background = \[(\d+), (\d+), (\d+)\])")))
            << reason;
        // The offered colour is rebuilt from the text, so the check tests what the author would
        // actually type in.
        const ui::Colour suggested =
            ui::rgb(std::stoi(tried[1]), std::stoi(tried[2]), std::stoi(tried[3]));
        // The offered background is measured with the same label-contrast function, so it must
        // itself reach the 3:1 that the warning asks for.
        EXPECT_GE(labelContrast(suggested), 3.0) << reason;
    }
}

} // namespace
