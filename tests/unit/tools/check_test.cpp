// What zorbe-tool check and pack tell of a quiz source: every way it would
// be refused or misbehave, each with its file, line and field; and preview's
// player.
#include "authoring/quiz_toml.h"
#include "tests/unit/tools/tool_fixture.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace tooltest;

namespace {

// A file far larger than any quiz is refused by its size, before it is
// read: parsing a hundred megabytes would only keep the author waiting.
TEST_F(ToolTest, ASourceLargerThanAnyQuizIsRefusedUnread) {
    // A small valid source is written first and then grown without new content, so only its size
    // can be refused.
    writeBytes(directory / "quiz.toml", "title = \"T\"\n[[question]]\nanswer1 = \"A\"\n");
    // resize_file pads with null bytes, making the file one byte over the limit.
    std::filesystem::resize_file(directory / "quiz.toml", maxQuizSourceSize + 1);
    ToolRun result = run("check quiz.toml");
    EXPECT_EQ(result.exitCode, 1);
    // The size is reported in whole megabytes, so one byte over the limit still reads as the
    // limit's own figure.
    EXPECT_NE(result.err.find("quiz.toml: TOML: is 8 MB: a quiz source is at most 8 MB"),
              std::string::npos)
        << result.err;
    // At exactly the limit the file is read. The null padding may still fail parsing, but never
    // with the size message.
    std::filesystem::resize_file(directory / "quiz.toml", maxQuizSourceSize);
    EXPECT_EQ(run("check quiz.toml").err.find("a quiz source is at most"), std::string::npos)
        << "a file of the largest size is read";
}

TEST_F(ToolTest, PackRefusesWhatThePlayerCannotShowAsWritten) {
    // An empty file for the "empty media file" case, which must be refused as empty rather than as
    // missing.
    writeBytes(directory / "empty.jpg", std::string());
    std::string ninetySeven;
    // 97 minimal questions, one more than the limit the error names.
    for (int j = 0; j < 97; ++j)
        ninetySeven += "[[question]]\nanswer1 = \"reponse " + std::to_string(j) + "\"\n";
    // Line numbers in expected messages count from the source's first line, so a key on the second
    // line of the TOML is reported at ":2".
    const struct {
        const char* name;
        std::string toml;
        std::string error; // a line of stderr holds it
    } cases[] = {
        {"character outside Windows-1252", "title = \"Tōkyō\"\n",
         "quiz.toml:1: title: holds \"\xC5\x8D\", which has no Windows-1252 form"},
        {"separator in a text", "[[question]]\nanswer1 = \"a|b\"\n",
         "quiz.toml:2: question[1].answer1: holds \"|\""},
        {"text too long", "explanation = \"" + std::string(260, 'e') + "\"\n",
         "quiz.toml:1: explanation: has 260 characters; at most 259 fit"},
        {"link too long", "link = \"" + std::string(25, 'l') + "\"\n",
         "quiz.toml:1: link: has 25 characters; at most 24 fit"},
        {"link and footer beyond the block",
         "link = \"abcdefghijklmnopqrstuvwx\"\nfooter = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"\n",
         "quiz.toml:1: link: link and footer take"},
        {"97 questions", ninetySeven, "question: has 97 questions; a quiz holds at most 96"},
        {"missing media file",
         "mode = \"pictures\"\n[[question]]\nanswer1 = \"Paris\"\npicture = \"nowhere.jpg\"\n",
         "quiz.toml:4: question[1].picture: no such file"},
        {"empty media file",
         "mode = \"pictures\"\n[[question]]\nanswer1 = \"Paris\"\npicture = \"empty.jpg\"\n",
         "quiz.toml:4: question[1].picture: is an empty file"},
        {"picture in a list quiz", "[[question]]\nanswer1 = \"Paris\"\npicture = \"x.jpg\"\n",
         "quiz.toml:3: question[1].picture: pictures are shown only in the pictures mode"},
        {"comment never shown", "[[question]]\nanswer1 = \"Paris\"\ncomment = \"c\"\n",
         "quiz.toml:3: question[1].comment: is stored only with the reveal modes"},
        {"second answer of a one-answer quiz",
         "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\n",
         "quiz.toml:3: question[1].answer2: is stored only with two answers per question"},
        {"second answer missing", "answers = 2\n[[question]]\nanswer1 = \"Paris\"\n",
         "question[1].answer2: missing"},
        {"first answer missing", "[[question]]\ntext = \"?\"\n", "question[1].answer1: missing"},
        {"more codes than questions", "codes = [\"a\", \"b\"]\n[[question]]\nanswer1 = \"Paris\"\n",
         "quiz.toml:1: codes: has 2 codes for 1 question;"},
        {"unknown key", "titel = \"x\"\n", "quiz.toml:1: titel: unknown key"},
        {"unknown question key", "[[question]]\nanswer = \"x\"\n",
         "question[1].answer: unknown key"},
        {"a code threshold past the last question",
         "codes = { 1 = \"BRONZE\", 2 = \"OR\" }\n[[question]]\nanswer1 = \"Paris\"\n",
         "quiz.toml:1: codes.2: is not a score of this quiz"},
        {"unknown mode", "mode = \"slides\"\n", "quiz.toml:1: mode: must be one of"},
        {"wrong answer count", "answers = 3\n", "quiz.toml:1: answers: must be 1 or 2"},
        {"background out of range", "background = [1, 2, 300]\n",
         "quiz.toml:1: background: must be"},
        {"text of the wrong type", "title = 12\n", "quiz.toml:1: title: must be a text"},
        {"not TOML", "title = \n", "quiz.toml:1: TOML:"},
        {"an empty list of answers", "[[question]]\nanswer1 = []\n",
         "quiz.toml:2: question[1].answer1: must hold at least one text"},
        {"an alternative that is no text", "[[question]]\nanswer1 = [\"Paris\", 3]\n",
         "quiz.toml:2: question[1].answer1[2]: must be a text"},
        {"an empty alternative", "[[question]]\nanswer1 = [\"Paris\", \"\", \"Lutece\"]\n",
         "quiz.toml:2: question[1].answer1[2]: is empty: an accepted text holds at least one "
         "character"},
        {"an alternative the same as the answer",
         "[[question]]\nanswer1 = [\"la cl\xC3\xA9\", \"LA CL\xC3\x89 \"]\n",
         "quiz.toml:2: question[1].answer1[2]: is the same accepted text as "
         "question[1].answer1[1]"},
    };
    for (const auto& c : cases) {
        // out is removed first so that output left by an earlier case cannot pass for a write by
        // this one.
        fs::remove(directory / "out");
        ToolRun result = pack(c.toml);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        // Messages are matched as substrings, so a case may give only the start of its line, as
        // "link and footer take" does.
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.name << ":\n" << result.err;
        EXPECT_NE(result.err.find("nothing written"), std::string::npos) << c.name;
        // Every refusal must write nothing at all: no out, even partly.
        EXPECT_FALSE(fs::exists(directory / "out")) << c.name;
    }
}

// A picture no reader decodes is refused with its file, field and reason,
// whether it would be prepared or kept as given.
TEST_F(ToolTest, PackRefusesPicturesNoReaderDecodes) {
    // cut keeps the first half of a picture's bytes, a file cut short in the middle.
    auto cut = [](picturefiles::Bytes bytes) {
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    // flip inverts two adjacent bytes at a position and leaves the size unchanged. The BMP case
    // flips at offset 28, inside its header.
    auto flip = [](picturefiles::Bytes bytes, size_t at) {
        bytes[at] ^= 0xFF;
        bytes[at + 1] ^= 0xFF;
        return bytes;
    };
    // The PNG bytes are kept because flip needs their size to pick the middle.
    const picturefiles::Bytes png = smallPicture(".png");
    const picturefiles::Bytes gif = smallPicture(".gif");
    const struct {
        const char* name;
        picturefiles::Bytes bytes;
        const char* reason;
    } cases[] = {
        {"cut.jpg", cut(smallPicture(".jpg")), "damaged or cut short"},
        {"flipped.png", flip(png, png.size() / 2), "damaged or cut short"},
        {"cut.gif", cut(gif), "damaged or cut short"},
        {"flipped.bmp", flip(smallPicture(".bmp"), 28), "damaged or cut short"},
        {"text.jpg", picturefiles::Bytes{'t', 'e', 'x', 't'}, "not a picture the player reads"},
    };
    // The question picture is valid, so only answer_picture can be at fault.
    writeBytes(directory / "q.jpg", smallPicture(".jpg"));
    for (const auto& c : cases) {
        writeBytes(directory / c.name, c.bytes);
        // Each bad picture is tried twice, once prepared by the tool and once with
        // --keep-pictures. Both must refuse, so decoding is checked even for pictures kept as
        // given.
        for (const char* options : {"", "--keep-pictures"}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << options);
            fs::remove(directory / "out");
            ToolRun result = pack("mode = \"pictures\"\nreveal = \"picture\"\n[[question]]\n"
                                  "answer1 = \"Paris\"\npicture = \"q.jpg\"\n"
                                  "answer_picture = \"" +
                                      std::string(c.name) + "\"\n",
                                  options);
            EXPECT_EQ(result.exitCode, 1);
            // answer_picture is the source's sixth line: mode, reveal, the table header, answer1,
            // picture, then it.
            EXPECT_NE(result.err.find("quiz.toml:6: question[1].answer_picture: " +
                                      std::string(c.reason)),
                      std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(directory / "out"));
        }
    }
}

TEST_F(ToolTest, PackWarnsAboutAnswersThatAreHardToGetRight) {
    // Three warnings are expected: a leading blank, an answer of only three characters, and "oui"
    // matching the earlier "Oui" when case is ignored.
    ToolRun result = pack("[[question]]\nanswer1 = \" Paris\"\n[[question]]\nanswer1 = \"Oui\"\n"
                          "[[question]]\nanswer1 = \"oui\"\n");
    // Warnings alone leave the exit code at 0 and out written.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const char* warnings[] = {
        "warning: quiz.toml:2: question[1].answer1: begins or ends with a blank",
        "warning: quiz.toml:4: question[2].answer1: has at most 3 characters",
        "warning: quiz.toml:6: question[3].answer1: is the same answer as question[2].answer1",
    };
    for (const char* warning : warnings)
        EXPECT_NE(result.err.find(warning), std::string::npos) << warning << "\n" << result.err;
    EXPECT_TRUE(fs::exists(directory / "out"));
}

// Quizzes that could be stored but would misbehave: refused (exit 1,
// nothing written) or packed with a warning, every finding of a source in
// one run, each with its file, line and field.
TEST_F(ToolTest, PackTellsEveryWayAQuizWouldMisbehave) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    // The last case mixes one error with two warnings. Findings go on being gathered after an
    // error, and the closing count counts the error only.
    const struct {
        const char* name;
        std::string toml;
        int exitCode;
        std::vector<std::string> lines; // each a line of stderr
    } cases[] = {
        {"no question",
         "title = \"Capitales\"\n",
         1,
         {"quiz.toml: question: the quiz has no question: add a [[question]] table"}},
        {"a list quiz of two answers",
         "answers = 2\n[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\n",
         1,
         {"quiz.toml:1: answers: a list quiz shows one answer field per question: second "
          "answers could never be typed, nor the quiz won; use answers = 1, or a pictures, "
          "audio or video quiz"}},
        {"a list quiz with a reveal mode",
         "reveal = \"word-count\"\n[[question]]\nanswer1 = \"Paris\"\n",
         1,
         {"quiz.toml:1: reveal: a list quiz has no comment line and no picture, so this reveal "
          "mode would never show anything; use reveal = \"none\", or a pictures, audio or "
          "video quiz"}},
        {"a text wider than its label",
         "author = \"Camille Dupont-Lefebvre\"\n[[question]]\nanswer1 = \"Paris\"\n",
         0,
         {"warning: quiz.toml:1: author: does not fit its label (1 line of 105 px): only "
          "\"Camille\" shows (measured in the Linux player's font; the Windows player may "
          "differ by a few pixels)"}},
        {"what the reveal mode shows, missing, and a text never shown",
         "mode = \"pictures\"\nreveal = \"comment-and-picture\"\n[[question]]\n"
         "answer1 = \"Paris\"\npicture = \"p.png\"\ntext = \"Capitale ?\"\n",
         0,
         {"warning: quiz.toml:3: question[1].answer_picture: is missing: this reveal mode "
          "shows the answer picture, and the question's picture would stay",
          "warning: quiz.toml:3: question[1].comment: is missing: this reveal mode shows the "
          "question's comment, and an empty line would show",
          "warning: quiz.toml:6: question[1].text: is never shown: question texts show in the "
          "list mode only"}},
        {"letters keyboards rarely type",
         "[[question]]\nanswer1 = \"c\xC5\x93ur\"\n[[question]]\nanswer1 = "
         "\"l\xE2\x80\x99\xC3\xA9t\xC3\xA9\"\n",
         0,
         {"warning: quiz.toml:2: question[1].answer1: holds \xC5\x93, which keyboards rarely "
          "type: a pupil typing oe instead is never judged right",
          "warning: quiz.toml:4: question[2].answer1: holds \xE2\x80\x99, which keyboards "
          "rarely type: a pupil typing ' instead is never judged right"}},
        {"scores without a reward code",
         "codes = [\"BRONZE\"]\n[[question]]\nanswer1 = \"Paris\"\n[[question]]\n"
         "answer1 = \"Rome\"\n[[question]]\nanswer1 = \"Oslo\"\n",
         0,
         {"warning: quiz.toml:1: codes: scores 2 and 3 get no reward code: the header's code "
          "field stays empty; give every score one, for instance with thresholds: codes = { 1 = "
          "\"BRONZE\", 20 = \"OR\" }"}},
        {"scores below the first threshold",
         "[[question]]\nanswer1 = \"Paris\"\n[[question]]\nanswer1 = \"Rome\"\n"
         "[codes]\n2 = \"OR\"\n",
         0,
         {"warning: quiz.toml:5: codes: score 1 gets no reward code"}},
        {"a background the labels are hard to read on",
         "title = \"Capitales\"\nbackground = [100, 70, 70]\n[[question]]\nanswer1 = \"Paris\"\n",
         0,
         {"warning: quiz.toml:2: background: makes the question pane's black labels hard to "
          "read: 2.5:1 contrast, under 3:1; try background = "}},
        {"errors and warnings at once",
         "answers = 2\nauthor = \"Camille Dupont-Lefebvre\"\n[[question]]\n"
         "answer1 = \"c\xC5\x93ur\"\nanswer2 = \"-\"\n",
         1,
         {"quiz.toml:1: answers: a list quiz shows one answer field per question",
          "warning: quiz.toml:2: author: does not fit its label",
          "warning: quiz.toml:4: question[1].answer1: holds \xC5\x93",
          "zorbe-tool pack: 1 error; nothing written"}},
    };
    for (const auto& c : cases) {
        fs::remove(directory / "out");
        ToolRun result = pack(c.toml);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ":\n" << result.err;
        // Each expected text must begin a line of stderr. Putting a newline in front of both sides
        // lets the very first line match as well.
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + result.err).find("\n" + line), std::string::npos)
                << c.name << ": no line " << line << " in:\n"
                << result.err;
        // out exists exactly when the exit code is 0: warnings never stop the write, and any error
        // always does.
        EXPECT_EQ(fs::exists(directory / "out"), c.exitCode == 0) << c.name;
    }
}

// A key a slip away from a known one names it, and is all that is said of
// the key it stands for: the questions or the answer misspelt are not also
// missing.
TEST_F(ToolTest, PackNamesTheKeyAMisspeltKeyStandsFor) {
    const struct {
        std::string toml;
        const char* error;
        // unsaid must not appear: the misspelt key is the only finding about what it stands for.
        const char* unsaid;
    } cases[] = {
        {"[[question]]\nanwser1 = \"Paris\"\n",
         "quiz.toml:2: question[1].anwser1: unknown key: did you mean answer1?", "missing"},
        {"[[questions]]\nanswer1 = \"Paris\"\n",
         "quiz.toml:1: questions: unknown key: did you mean question?", "has no question"},
    };
    for (const auto& c : cases) {
        ToolRun result = pack(c.toml);
        EXPECT_EQ(result.exitCode, 1) << c.toml;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        // The closing count says exactly 1 error, so the missing key or question is not counted
        // again.
        EXPECT_EQ(result.err.find(c.unsaid), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("zorbe-tool pack: 1 error;"), std::string::npos) << result.err;
    }
}

// The syntax errors authors make most come with what to do about them.
TEST_F(ToolTest, PackExplainsCommonSyntaxErrors) {
    const struct {
        const char* what;
        std::string toml;
        const char* hint;
    } cases[] = {
        {"unclosed quote", "title = \"Capitales\n", "closing quote is missing"},
        {"backslash", "title = \"C:\\dossier\"\n", "single quotes"},
        {"not UTF-8", "title = \"caf\xE9\"\n", "save it as UTF-8"},
    };
    for (const auto& c : cases) {
        writeBytes(directory / "quiz.toml", c.toml + "[[question]]\nanswer1 = \"Paris\"\n");
        ToolRun result = run("pack quiz.toml -o out");
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find("quiz.toml:1: TOML:"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.hint), std::string::npos) << c.what << ": " << result.err;
    }
}

// The lines of a tool's messages but its closing count of errors.
std::vector<std::string> findingLines(const std::string& err) {
    // Splits stderr on newlines and keeps every line except those starting with the tool's name.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        // A last line without a newline runs to the end of the text.
        if (end == std::string::npos)
            end = err.size();
        std::string line = err.substr(start, end - start);
        // rfind from position 0 tests for a prefix. Dropping the closing count lets check and pack
        // agree, though that line names a different command in each.
        if (line.rfind("zorbe-tool ", 0) != 0)
            lines.push_back(line);
        // When stderr ends with a newline, start then equals its size and the loop stops without
        // adding an empty line.
        start = end + 1;
    }
    return lines;
}

// check tells what pack would, line for line, and writes nothing.
TEST_F(ToolTest, CheckAndPackAgree) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    // The sources cover a clean quiz, pictures, warnings, a long comment, a missing file, a TOML
    // error and no question. Agreement is thus tested on success, warning and refusal alike.
    const std::string sources[] = {
        "[[question]]\nanswer1 = \"Paris\"\n",
        "mode = \"pictures\"\nreveal = \"picture\"\n[[question]]\nanswer1 = \"Paris\"\n"
        "picture = \"p.png\"\nanswer_picture = \"p.png\"\n",
        "author = \"Camille Dupont-Lefebvre\"\n[[question]]\nanswer1 = \"c\xC5\x93ur\"\n",
        "answers = 2\nreveal = \"comment\"\n[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"-\"\n"
        "comment = \"" +
            std::string(300, 'c') + "\"\n",
        "mode = \"pictures\"\n[[question]]\nanswer1 = \"Paris\"\npicture = \"nowhere.png\"\n",
        "title = \"Capitales\n[[question]]\nanswer1 = \"Paris\"\n",
        "title = \"Capitales\"\n",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        fs::remove(directory / "out");
        ToolRun packed = pack(source);
        // out is removed again before counting, so the count is of the directory as check finds
        // it.
        fs::remove(directory / "out");
        // Entries are counted before and after check, so any file check writes shows as a
        // difference.
        const auto before = std::distance(fs::directory_iterator(directory), {});
        ToolRun checked = run("check quiz.toml --player player");
        EXPECT_EQ(checked.exitCode, packed.exitCode) << checked.err;
        EXPECT_EQ(findingLines(checked.err), findingLines(packed.err));
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), {}), before);
        // On success check writes a line beginning with the source name and "packs: " to stdout.
        // On failure its closing count goes to stderr.
        if (checked.exitCode == 0)
            EXPECT_EQ(checked.out.rfind("quiz.toml: packs: ", 0), 0u) << checked.out;
        else
            EXPECT_NE(checked.err.find("zorbe-tool check: "), std::string::npos) << checked.err;
    }
}

// A clip that is no clip is refused by check and pack with its file, line
// and field, before anything is written; one the chosen player may not play
// is warned about; inspect names each clip's format.
TEST_F(ToolTest, AClipThatIsNoClipIsRefused) {
    writeBytes(directory / "photo.jpg", smallPicture(".jpg"));
    // Six bytes that begin with the Ogg signature are enough for the clip to be read as Ogg.
    writeBytes(directory / "chant.ogg", std::string("OggS\0\x02", 6));
    // A player file beginning with MZ is taken as a Windows player, which brings the Ogg warning
    // into play.
    writeBytes(directory / "windows-player", std::string("MZ\x90\0"));
    // quiz.toml itself is given as the first clip, so that clip is refused as a text file.
    const std::string quiz = "mode = \"audio\"\n"
                             "[[question]]\nanswer1 = \"Paris\"\nclip = \"quiz.toml\"\n"
                             "[[question]]\nanswer1 = \"Rome\"\nclip = \"photo.jpg\"\n"
                             "[[question]]\nanswer1 = \"Oslo\"\nclip = \"chant.ogg\"\n";
    writeBytes(directory / "quiz.toml", quiz);
    const ToolRun checked = run("check quiz.toml --player windows-player");
    EXPECT_EQ(checked.exitCode, 1);
    // The first finding is matched with its newline, so the list of accepted formats must end its
    // line.
    for (const char* finding :
         {"quiz.toml:4: question[1].clip: is a text file, not a sound clip: an audio quiz takes "
          "WAVE, MIDI, MP3 or Ogg files\n",
          "quiz.toml:7: question[2].clip: is a JPEG picture, not a sound clip",
          "warning: quiz.toml:10: question[3].clip: is Ogg, which the Windows player writes out "
          "as a .MP3 file"})
        EXPECT_NE(checked.err.find(finding), std::string::npos) << finding << "\n" << checked.err;

    // pack is given no player here, yet still refuses the JPEG clip and writes nothing.
    const ToolRun packed = pack(quiz);
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_NE(packed.err.find("question[2].clip: is a JPEG picture"), std::string::npos)
        << packed.err;
    EXPECT_FALSE(fs::exists(directory / "out"));

    // The Linux player plays Ogg: it packs without a word.
    const ToolRun ogg = pack("mode = \"audio\"\n[[question]]\nanswer1 = \"Oslo\"\nclip = "
                             "\"chant.ogg\"\n");
    ASSERT_EQ(ogg.exitCode, 0) << ogg.err;
    // Not even a warning: stderr stays wholly empty.
    EXPECT_EQ(ogg.err, "");
    // inspect reports each clip's format in its JSON under media.
    EXPECT_EQ(runJson("inspect out")["media"][0]["format"], "Ogg");
}

// A pupil's player carries its clips whole: a clip above 200 MB is warned
// about, one of 200 MB is not. Sparse files: the sizes cost no disk.
TEST_F(ToolTest, AClipAbove200MBIsWarnedAbout) {
    // One byte above and exactly 200 << 20 bytes; only the first must warn.
    for (const auto& [size, warned] :
         {std::pair{(size_t{200} << 20) + 1, true}, std::pair{size_t{200} << 20, false}}) {
        writeBytes(directory / "chant.ogg", std::string("OggS\0\x02", 6));
        fs::resize_file(directory / "chant.ogg", size);
        writeBytes(directory / "quiz.toml", "mode = \"audio\"\n[[question]]\nanswer1 = "
                                            "\"Oslo\"\nclip = \"chant.ogg\"\n");
        const ToolRun checked = run("check quiz.toml --player player");
        // A large clip is only a warning, so check still exits 0 for both sizes.
        EXPECT_EQ(checked.exitCode, 0) << checked.err;
        EXPECT_EQ(checked.err.find("warning: quiz.toml:4: question[1].clip: is 200 MB: a pupil's "
                                   "player carries every clip whole") != std::string::npos,
                  warned)
            << size << "\n"
            << checked.err;
    }
}

// Preview starts the player on this computer: a Windows one is refused by
// its own name, before anything is packed.
TEST_F(ToolTest, PreviewNeedsAPlayerOfThisComputer) {
    // MZ followed by null bytes makes the file read as a Windows player.
    writeBytes(directory / "zorbe.exe", std::string("MZ") + std::string(200, '\0'));
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Paris\"\n");
    ToolRun result = run("preview quiz.toml --player zorbe.exe");
    EXPECT_EQ(result.exitCode, 1);
    // The whole of stderr is compared: the refusal is its single line.
    EXPECT_EQ(result.err, "zorbe-tool preview: zorbe.exe is a Windows player: preview opens the "
                          "quiz on this computer, and needs a player of this computer (a Linux "
                          "one)\n");
    // stdout stays empty, since the refusal comes before anything is packed.
    EXPECT_EQ(result.out, "");
}

} // namespace
