// zorbe-tool and web players: a quiz packed into a page, read back by
// inspect, load and results, checked against it; the output rules of
// players; damaged pages refused.
#include "platform/file_signatures.h"
#include "platform/web_page.h"
#include "tests/unit/tools/tool_fixture.h"

#include <string>

using namespace tooltest;

namespace {

const std::string archiveTag = R"(<script type="application/octet-stream" id="zorbe-archive">)";
const std::string linkTag = R"(<script type="application/octet-stream" id="zorbe-link-block">)";

// A stand-in for the web player: its signature, the two quiz elements as
// the empty player has them, and a script where the program would be.
std::string standInPage(const std::string& archiveText = "", const std::string& linkText = "",
                        const std::string& padding = "") {
    return std::string(signature::webPlayer) + "<html><head><title>Zorbe</title></head><body>\n" +
           linkTag + linkText + "</script>\n" + archiveTag + archiveText + "</script>\n" +
           "<script>var program = 'zorbe-archive';" + padding + "</script>\n</body></html>\n";
}

const char* const twoQuestions =
    "title = \"Capitales\"\nmode = \"pictures\"\ncodes = [\"UN\", \"DEUX\"]\n"
    "[[question]]\nanswer1 = \"Paris\"\npicture = \"p.png\"\n"
    "[[question]]\nanswer1 = \"Rome\"\npicture = \"p.png\"\n";

class WebPlayerTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        writeBytes(directory / "zorbe.html", standInPage());
        writeBytes(directory / "p.png", smallPicture(".png"));
        writeBytes(directory / "quiz.toml", twoQuestions);
    }
};

// The quiz packed into a page reads back through every command as from a
// Linux player, and the page around the quiz keeps its bytes.
TEST_F(WebPlayerTest, APackedPageCarriesTheQuizForEveryCommand) {
    ToolRun check = run("check quiz.toml --player zorbe.html");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    ToolRun packed = run("pack quiz.toml -o quiz.html --player zorbe.html");
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ASSERT_EQ(run("pack quiz.toml -o linux --player player").exitCode, 0);

    const std::string page = readText(directory / "quiz.html");
    const size_t archiveAt = page.find(archiveTag) + archiveTag.size();
    const size_t archiveEnd = page.find("</script>", archiveAt);
    const size_t linkAt = page.find(linkTag) + linkTag.size();
    const size_t linkEnd = page.find("</script>", linkAt);
    const std::string empty = standInPage();
    EXPECT_EQ(page.substr(0, linkAt), empty.substr(0, linkAt));
    EXPECT_EQ(page.substr(archiveEnd),
              empty.substr(empty.find("</script>", empty.find(archiveTag))));
    // The archive is the very bytes a Linux player carries after its program.
    std::vector<uint8_t> archive;
    ASSERT_TRUE(decodeBase64(page.substr(archiveAt, archiveEnd - archiveAt), archive));
    const PackedPlayer linux = readPacked(directory / "linux");
    ASSERT_EQ(linux.status, ArchiveStatus::Found);
    EXPECT_EQ(std::string(archive.begin(), archive.end()), linux.file.substr(linux.programSize));
    std::vector<uint8_t> block;
    ASSERT_TRUE(decodeBase64(page.substr(linkAt, linkEnd - linkAt), block));
    EXPECT_EQ(block.size(), linkBlockSize);

    const Json fromLinux = runJson("inspect linux");
    const Json fromPage = runJson("inspect quiz.html");
    EXPECT_EQ(fromPage, fromLinux);
    EXPECT_EQ(fromPage["title"], "Capitales");
    EXPECT_EQ(fromPage["messages"], Json::array());
    EXPECT_EQ(fromPage["media"].size(), 2u);
    Json loaded = runJson("load --player quiz.html");
    loaded.erase("media");
    Json inspected = fromPage;
    inspected.erase("media");
    EXPECT_EQ(loaded, inspected);

    writeBytes(directory / "quiz.txt", std::string("Paris\r\nRoma\r\n"));
    ToolRun results = run("results quiz.html quiz.txt");
    ASSERT_EQ(results.exitCode, 0) << results.err;
    EXPECT_NE(results.out.find("quiz.txt: \" 1 / 2\", code \"UN\""), std::string::npos)
        << results.out;

    // Packed again over itself, the page carries the second quiz only.
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Berlin\"\n");
    ASSERT_EQ(run("pack quiz.toml -o quiz.html --player quiz.html").exitCode, 0);
    const Json again = runJson("inspect quiz.html");
    EXPECT_EQ(again["questionCount"], 1);
    EXPECT_EQ(again["media"], Json::array());
}

// The empty player's page is a player without a quiz: the sample quiz and
// the program's own link block, as a program without a quiz gives (this
// tool is one: it carries the player's link block).
TEST_F(WebPlayerTest, TheEmptyPageIsThePlayerWithoutAQuiz) {
    const Json empty = runJson("inspect zorbe.html");
    EXPECT_EQ(empty, runJson("inspect '" ZORBE_TOOL_PATH "'"));
    EXPECT_EQ(empty["questionCount"], 7);
}

// preview hands the packed page to the desktop's opener (here a stand-in
// that keeps a copy of what it is given) and keeps its folder, which the
// browser reads after the tool has ended.
TEST_F(WebPlayerTest, PreviewOpensThePageWithTheDesktopsBrowser) {
    writeBytes(directory / "bin" / "xdg-open",
               "#!/bin/sh\ncp \"$1\" \"" + (directory / "opened.html").string() + "\"\n");
    fs::permissions(directory / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string command =
        "cd '" + directory.string() + "' && PATH='" + (directory / "bin").string() +
        "':\"$PATH\" '" ZORBE_TOOL_PATH "' preview quiz.toml --player zorbe.html >stdout 2>stderr";
    ASSERT_EQ(std::system(command.c_str()), 0) << readText(directory / "stderr");
    const std::string out = readText(directory / "stdout");
    EXPECT_EQ(runJson("inspect opened.html")["title"], "Capitales");
    const size_t kept = out.find("kept in ");
    ASSERT_NE(kept, std::string::npos) << out;
    const fs::path folder = out.substr(kept + 8, out.find('\n', kept) - kept - 8);
    EXPECT_TRUE(fs::exists(folder / "quiz.html")) << out;
    fs::remove_all(folder);
}

// Clips browsers do not play are warned about, by check and pack alike,
// for a web player only; the page is still written.
TEST_F(WebPlayerTest, ClipsBrowsersDoNotPlayAreWarnedAbout) {
    writeBytes(directory / "bips.wav", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16));
    writeBytes(directory / "air.mid", std::string("MThd\0\0\0\x06", 8));
    writeBytes(directory / "clips.toml",
               "mode = \"audio\"\n"
               "[[question]]\nanswer1 = \"premier\"\nclip = \"bips.wav\"\n"
               "[[question]]\nanswer1 = \"second\"\nclip = \"air.mid\"\n");
    const std::string warning =
        "warning: clips.toml:7: question[2].clip: is MIDI, which browsers do not play: the web "
        "player tells the pupil it cannot be loaded; convert it to WAVE, MP3 or Ogg\n";
    for (const char* arguments : {"check clips.toml --player zorbe.html",
                                  "pack clips.toml -o clips.html --player zorbe.html"}) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments << ": " << result.err;
        EXPECT_NE(result.err.find(warning), std::string::npos) << arguments << ": " << result.err;
        EXPECT_EQ(result.err.find("question[1].clip"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(fs::exists(directory / "clips.html"));
    // The Windows player plays MIDI: not a word there.
    writeBytes(directory / "windows-player", std::string("MZ\x90\0"));
    EXPECT_EQ(run("check clips.toml --player windows-player").err.find("question[2].clip"),
              std::string::npos);
}

// A page is written only under a page's name, only over a player, and
// never half: a write cut short leaves the page that was there.
TEST_F(WebPlayerTest, PagesFollowTheOutputRules) {
    writeBytes(directory / "notes.html", "<!DOCTYPE html>\n<p>mes notes</p>\n");
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"pack quiz.toml -o quiz.htm --player zorbe.html", "its name must end in .html"},
        {"pack quiz.toml -o quiz --player zorbe.html", "its name must end in .html"},
        {"pack quiz.toml -o quiz.html --player player", "not a web player"},
        {"pack quiz.toml -o notes.html --player zorbe.html", "only a player is replaced"},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_FALSE(fs::exists(directory / "quiz.htm") || fs::exists(directory / "quiz") ||
                     fs::exists(directory / "quiz.html"))
            << c.arguments;
    }
    EXPECT_EQ(readText(directory / "notes.html"), "<!DOCTYPE html>\n<p>mes notes</p>\n");
    ASSERT_EQ(run("pack quiz.toml -o QUIZ.HTML --player zorbe.html").exitCode, 0);

    // A page larger than the files the tool may write: the old page stays.
    writeBytes(directory / "big.html", standInPage("", "", std::string(900, ' ')));
    ASSERT_EQ(run("pack quiz.toml -o quiz.html --player zorbe.html").exitCode, 0);
    const std::string before = readText(directory / "quiz.html");
    EXPECT_NE(run("pack quiz.toml -o quiz.html --player big.html", 1).exitCode, 0);
    EXPECT_EQ(readText(directory / "quiz.html"), before);
}

// A page whose quiz elements are damaged is refused by every command that
// reads it, by name, and nothing is written from it.
TEST_F(WebPlayerTest, DamagedPagesAreRefused) {
    std::string archive;
    {
        std::vector<uint8_t> bytes;
        ArchiveEntry entry{"PATCH", 104, {1, 2, 3}};
        ASSERT_TRUE(buildArchive({entry}, bytes));
        archive = encodeBase64(bytes.data(), bytes.size());
    }
    const std::string block = encodeBase64(linkBlockMarker(), linkBlockSize);
    const std::string blank = standInPage();
    const struct {
        const char* name;
        std::string page;
        const char* error;
    } cases[] = {
        {"archive not base64", standInPage("QUJD!", block), "damaged resource archive"},
        {"archive cut in a group", standInPage(archive.substr(1), block),
         "damaged resource archive"},
        {"base64 of no archive", standInPage("QUJD", block), "damaged resource archive"},
        {"bytes before the archive", standInPage("QUJD" + archive, block),
         "damaged resource archive"},
        {"link block too short", standInPage(archive, block.substr(4)), "damaged link block"},
        {"link block not base64", standInPage(archive, "*" + block.substr(1)),
         "damaged link block"},
        {"no archive element", std::string(signature::webPlayer) + linkTag + "</script>",
         "without its quiz elements"},
        {"archive element twice", blank + archiveTag + "</script>", "elements repeat"},
        {"archive element not closed", blank.substr(0, blank.find(archiveTag) + archiveTag.size()),
         "not closed"},
    };
    for (const auto& c : cases) {
        writeBytes(directory / "damaged.html", c.page);
        writeBytes(directory / "quiz.txt", std::string("Paris\r\n"));
        for (const std::string command :
             {"inspect damaged.html", "load --player damaged.html", "results damaged.html quiz.txt",
              "pack quiz.toml -o out.html --player damaged.html"}) {
            ToolRun result = run(command);
            EXPECT_EQ(result.exitCode, 1) << c.name << ": " << command;
            EXPECT_NE(result.err.find(c.error), std::string::npos)
                << c.name << ": " << command << ": " << result.err;
            EXPECT_EQ(result.out, "") << c.name << ": " << command;
        }
        EXPECT_FALSE(fs::exists(directory / "out.html")) << c.name;
    }
}

} // namespace
