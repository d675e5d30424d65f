// zorbe-tool pack: players written with a quiz packed in, read back by
// inspect.
#include "authoring/package_writer.h"
#include "platform/archive.h"
#include "tests/unit/content/content_test_support.h"
#include "tests/unit/tools/tool_fixture.h"

#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tooltest;

namespace {

// The header shared by the quizzes below.
const std::string quizHeader = R"(title = "Quiz"
author = "Zoé"
explanation = "Explications"
column1 = "Un"
column2 = "Deux"
background = [1, 2, 3]
link = "https://a.example"
footer = "Pied"
)";

// Pictures kept as given are stored byte for byte: PNG files as raw data,
// the others for the platform's loader, swapped above the answer pictures'
// identifiers.
TEST_F(ToolTest, PackThenInspectGivesBackEveryModeOfQuiz) {
    // The question pictures are a JPEG and a PNG. The answer pictures are a GIF and a 5 by 5
    // single-colour PNG.
    const picturefiles::Bytes q1 = smallPicture(".jpg");
    const picturefiles::Bytes q2 = smallPicture(".png");
    const picturefiles::Bytes a1 = smallPicture(".gif");
    const picturefiles::Bytes a2 = picturefiles::png(5, 5, [](int, int) {
        return picturefiles::Rgba{1, 2, 3};
    });
    writeBytes(directory / "media/q1.jpg", q1);
    writeBytes(directory / "media/q2.png", q2);
    writeBytes(directory / "media/a1.gif", a1);
    writeBytes(directory / "media/a2.png", a2);
    // The expected stored form of a non-PNG answer picture has the two halves of every byte
    // swapped: for example 0x47 becomes 0x74. PNG pictures and question pictures are stored
    // unchanged.
    picturefiles::Bytes a1Swapped = a1;
    for (uint8_t& byte : a1Swapped)
        byte = static_cast<uint8_t>(byte << 4 | byte >> 4);
    writeBytes(directory / "media/c1.mp3", std::string("ID3clip"));
    // The size is passed because the literal holds NUL bytes, which would otherwise end the string
    // at the first one.
    const std::string aviClip("RIFF\x24\0\0\0AVI LIST", 16);
    writeBytes(directory / "media/c1.avi", aviClip);
    // Each case gives the quiz body, the mode numbers inspect must report, the comments, and the
    // media entries expected in archive order. Question media get the ids 401 and 402. Answer
    // pictures get 10401 and 10402. PNG pictures use the "#10" type; every other file uses "IMG".
    const struct {
        const char* name;
        std::string body;
        int quizMode;
        int revealMode;
        int answers;
        std::vector<std::string> comments;
        std::vector<ArchiveEntry> media;
    } cases[] = {
        {"list, nothing revealed",
         "mode = \"list\"\n[[question]]\nanswer1 = \"Paris\"\ntext = \"Capitale ?\"\n"
         "[[question]]\nanswer1 = \"Rome\"\ntext = \"Et l'Italie ?\"\n",
         0,
         0,
         1,
         {"", ""},
         {}},
        {"audio with comments",
         "mode = \"audio\"\nreveal = \"comment\"\n[[question]]\nanswer1 = \"Paris\"\n"
         "comment = \"Ville lumière\"\n[[question]]\nanswer1 = \"Rome\"\ncomment = \"\"\n",
         2,
         2,
         1,
         {"Ville lumi\xC3\xA8re", ""},
         {}},
        {"pictures, two answers, comment and picture",
         "mode = \"pictures\"\nanswers = 2\nreveal = \"comment-and-picture\"\n"
         "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\ncomment = \"c1\"\n"
         "picture = \"media/q1.jpg\"\nanswer_picture = \"media/a1.gif\"\n"
         "[[question]]\nanswer1 = \"Rome\"\nanswer2 = \"-\"\ncomment = \"c2\"\n"
         "picture = \"media/q2.png\"\nanswer_picture = \"media/a2.png\"\n",
         1,
         3,
         2,
         {"c1", "c2"},
         {{"IMG", 401, q1}, {"IMG", 10401, a1Swapped}, {"#10", 402, q2}, {"#10", 10402, a2}}},
        {"pictures, answer picture only",
         "mode = \"pictures\"\nreveal = \"picture\"\n[[question]]\nanswer1 = \"Paris\"\n"
         "answer_picture = \"media/a1.gif\"\n[[question]]\nanswer1 = \"Rome\"\n",
         1,
         1,
         1,
         {"", ""},
         {{"IMG", 10401, a1Swapped}}},
        {"audio, all comments at the end",
         "mode = \"audio\"\nreveal = \"all-comments\"\n[[question]]\nanswer1 = \"Paris\"\n"
         "comment = \"a\"\nclip = \"media/c1.mp3\"\n[[question]]\nanswer1 = \"Rome\"\ncomment = "
         "\"b\"\n",
         2,
         4,
         1,
         {"a", "b"},
         {{"IMG", 401, test_support::bytesOf("ID3clip")}}},
        {"video, word counts",
         "mode = \"video\"\nanswers = 2\nreveal = \"word-count\"\n[[question]]\nanswer1 = "
         "\"Paris\"\n"
         "answer2 = \"France\"\nclip = \"media/c1.avi\"\n[[question]]\nanswer1 = \"Rome\"\n"
         "answer2 = \"Italie\"\nclip = \"" +
             (directory / "media/c1.avi").string() + "\"\n",
         3,
         5,
         2,
         {"", ""},
         {{"IMG", 401, test_support::bytesOf(aviClip)},
          {"IMG", 402, test_support::bytesOf(aviClip)}}},
    };
    for (const auto& c : cases) {
        // Each quiz is packed both with and without --plain, and both must read back alike.
        for (const char* options : {"--keep-pictures", "--plain --keep-pictures"}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << options);
            // One code is given for two questions, and inspect reports ["premier", ""]. The code
            // list is therefore padded with empty codes up to the question count.
            ToolRun packed = pack(quizHeader + "codes = [\"premier\"]\n" + c.body, options);
            ASSERT_EQ(packed.exitCode, 0) << packed.err;
            // The closing summary must name the size in bytes the output file really has.
            const std::string written =
                "; out: " + std::to_string(fs::file_size(directory / "out")) + " bytes\n";
            // rfind with start 0 checks only the very beginning, so this tests that the output
            // starts with the summary.
            EXPECT_EQ(packed.out.rfind("quiz.toml: 2 questions, ", 0), 0u) << packed.out;
            EXPECT_NE(packed.out.find(written), std::string::npos) << packed.out;

            Json json = runJson("inspect out");
            // inspect reports the same keys as load plus "media".
            std::vector<std::string> inspectKeys = jsonKeys;
            inspectKeys.push_back("media");
            EXPECT_EQ(keysOf(json), inspectKeys);
            ASSERT_EQ(json["media"].size(), c.media.size());
            for (size_t i = 0; i < c.media.size(); ++i) {
                EXPECT_EQ(json["media"][i]["type"], c.media[i].type) << i;
                EXPECT_EQ(json["media"][i]["id"], c.media[i].id) << i;
                EXPECT_EQ(json["media"][i]["bytes"], c.media[i].bytes.size()) << i;
            }
            EXPECT_EQ(json["messages"], Json::array());
            EXPECT_EQ(json["linkText"], "https://a.example");
            EXPECT_EQ(json["footerText"], "Pied");
            EXPECT_EQ(json["author"], "Zo\xC3\xA9");
            EXPECT_EQ(json["columnLabel1"], "Un");
            EXPECT_EQ(json["background"], Json::parse("[1, 2, 3]"));
            EXPECT_EQ(json["quizMode"], c.quizMode);
            EXPECT_EQ(json["revealMode"], c.revealMode);
            EXPECT_EQ(json["answersPerQuestion"], c.answers);
            EXPECT_EQ(json["questionCount"], 2);
            ASSERT_EQ(json["questions"].size(), 2u);
            EXPECT_EQ(json["questions"][0]["answer1"], "Paris");
            EXPECT_EQ(json["questions"][1]["answer1"], "Rome");
            for (size_t j = 0; j < 2; ++j)
                EXPECT_EQ(json["questions"][j]["comment"], c.comments[j]);
            EXPECT_EQ(json["codes"], Json::parse(R"(["premier", ""])"));

            const PackedPlayer player = readPacked(directory / "out");
            ASSERT_EQ(player.status, ArchiveStatus::Found);
            const std::vector<ArchiveEntry>& entries = player.entries;
            // The archive always starts with two PATCH entries, 104 and 105, followed by the media
            // in the order inspect lists them.
            ASSERT_EQ(entries.size(), 2 + c.media.size());
            EXPECT_EQ(entries[0].type, "PATCH");
            EXPECT_EQ(entries[0].id, 104);
            EXPECT_EQ(entries[1].id, 105);
            for (size_t i = 0; i < c.media.size(); ++i) {
                EXPECT_EQ(entries[2 + i].type, c.media[i].type) << i;
                EXPECT_EQ(entries[2 + i].id, c.media[i].id) << i;
                EXPECT_EQ(entries[2 + i].bytes, c.media[i].bytes) << i;
            }
        }
    }
}

// The second pack takes as its player the output of the first. The result holds only the new quiz,
// and the new quiz has no link, so linkText is empty.
TEST_F(ToolTest, RepackingReplacesTheQuizAndKeepsThePlayer) {
    writeBytes(directory / "media/q1.jpg", smallPicture(".jpg"));
    ASSERT_EQ(pack(quizHeader + "mode = \"pictures\"\n[[question]]\nanswer1 = \"Paris\"\n"
                                "picture = \"media/q1.jpg\"\n")
                  .exitCode,
              0);
    fs::copy_file(directory / "out", directory / "first");
    writeBytes(directory / "quiz.toml", "title = \"Second\"\n[[question]]\nanswer1 = \"Rome\"\n");
    ToolRun second = run("pack quiz.toml -o out --player first --plain");
    ASSERT_EQ(second.exitCode, 0) << second.err;

    Json json = runJson("inspect out");
    EXPECT_EQ(json["title"], "Second");
    EXPECT_EQ(json["linkText"], "");
    EXPECT_EQ(json["questions"][0]["answer1"], "Rome");
    const PackedPlayer packed = readPacked(directory / "out");
    ASSERT_EQ(packed.status, ArchiveStatus::Found);
    EXPECT_EQ(packed.entries.size(), 2u); // the first quiz's picture is gone
    // The program part ends where the original player file ends. The first quiz's archive is cut
    // off before the new one is appended, rather than added after it.
    EXPECT_EQ(packed.programSize, static_cast<size_t>(fs::file_size(directory / "player")));
}

// A real program with an archive appended still runs, and its link block
// is found in it.
TEST_F(ToolTest, APackedProgramStillRuns) {
    writeBytes(directory / "quiz.toml", "title = \"Quiz\"\n[[question]]\nanswer1 = \"Rome\"\n");
    ToolRun packed = run("pack quiz.toml -o out --player '" ZORBE_TOOL_PATH "'");
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // The output keeps the player's permissions, and it still runs as the tool: "pack --help" must
    // exit 0.
    EXPECT_EQ(fs::status(directory / "out").permissions(),
              fs::status(ZORBE_TOOL_PATH).permissions());
    EXPECT_EQ(
        std::system(("'" + (directory / "out").string() + "' pack --help >/dev/null").c_str()), 0);
}

// Every picture is stored at the size the player shows it: JPEG files as
// JPEG for the platform's loader (answer pictures swapped), the rest as PNG
// for the player's own decoder, never swapped. The closing line counts
// what was done.
TEST_F(ToolTest, PackPreparesEveryPicture) {
    // Both source images are half one colour and half another, and one of the colours carries a
    // partial alpha.
    const picturefiles::Rgba half{255, 0, 0, 128}, opaque{0, 0, 255};
    writeBytes(directory / "photo.jpg",
               picturefiles::jpeg(800, 600, [&](int x, int) { return x < 400 ? half : opaque; }));
    writeBytes(directory / "logo.png",
               picturefiles::png(100, 50, [&](int x, int) { return x < 50 ? half : opaque; }));
    writeBytes(directory / "flag.bmp", smallPicture(".bmp"));
    ToolRun packed =
        pack(quizHeader + "mode = \"pictures\"\nreveal = \"picture\"\n"
                          "[[question]]\nanswer1 = \"Paris\"\npicture = \"photo.jpg\"\n"
                          "answer_picture = \"logo.png\"\n"
                          "[[question]]\nanswer1 = \"Rome\"\npicture = \"flag.bmp\"\n"
                          "answer_picture = \"photo.jpg\"\n");
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // The summary counts four pictures: the photo shrunk twice, the logo and the flag enlarged,
    // one composited and none rotated.
    EXPECT_EQ(packed.out, "quiz.toml: 2 questions, 4 pictures (2 reduced, 2 enlarged, 1 "
                          "composited, 0 rotated), 0 clips; out: " +
                              std::to_string(fs::file_size(directory / "out")) + " bytes\n");
    const PackedPlayer player = readPacked(directory / "out");
    ASSERT_EQ(player.status, ArchiveStatus::Found);
    const std::vector<ArchiveEntry>& entries = player.entries;
    // Every stored picture is 260 pixels wide. The 800 by 600 photo becomes 260 by 195 (600 × 260
    // / 800), and the 100 by 50 logo becomes 260 by 130. JPEG sources stay JPEG with type IMG, and
    // only their answer copy, 10402, is swapped. The other pictures become PNG with type "#10".
    const struct {
        const char* type;
        int id;
        bool swapped;
        const char* format;
        int width, height;
    } expected[] = {
        {"IMG", 401, false, "JPEG", 260, 195},
        {"#10", 10401, false, "PNG", 260, 130},
        {"#10", 402, false, "PNG", 260, 173},
        {"IMG", 10402, true, "JPEG", 260, 195},
    };
    ASSERT_EQ(entries.size(), 2 + std::size(expected));
    // inspect lists them as the player reads them.
    const Json media = runJson("inspect out")["media"];
    ASSERT_EQ(media.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(media[i]["type"], expected[i].type);
        EXPECT_EQ(media[i]["id"], expected[i].id);
        EXPECT_EQ(media[i]["format"], expected[i].format);
        EXPECT_EQ(media[i]["bytes"], entries[2 + i].bytes.size());
        EXPECT_EQ(media[i]["width"], expected[i].width);
        EXPECT_EQ(media[i]["height"], expected[i].height);
    }
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        const ArchiveEntry& entry = entries[2 + i];
        EXPECT_EQ(entry.type, expected[i].type);
        EXPECT_EQ(entry.id, expected[i].id);
        picturefiles::Bytes bytes = entry.bytes;
        // The half swap is its own inverse, so doing it again gives back the bytes the size reader
        // understands.
        if (expected[i].swapped) {
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(byte << 4 | byte >> 4);
        }
        int width = 0, height = 0;
        ASSERT_TRUE(picturefiles::storedSize(bytes, width, height));
        EXPECT_EQ(width, expected[i].width);
        EXPECT_EQ(height, expected[i].height);
    }
}

// Codes written as thresholds make the very player their list of one code
// a score makes.
TEST_F(ToolTest, PackStoresThresholdsAsTheirList) {
    // Five questions make five possible scores. The thresholds give score 1 nothing, scores 2 and
    // 3 ARGENT, and scores 4 and 5 OR, which is the explicit list on the second line.
    std::string questions;
    for (int j = 1; j <= 5; ++j)
        questions += "[[question]]\nanswer1 = \"reponse " + std::to_string(j) + "\"\n";
    const std::string quizzes[] = {
        "codes = { 2 = \"ARGENT\", 4 = \"OR\" }\n",
        "codes = [\"\", \"ARGENT\", \"ARGENT\", \"OR\", \"OR\"]\n",
    };
    std::string players[2];
    for (int i = 0; i < 2; ++i) {
        ToolRun result = pack(quizzes[i] + questions, "--plain");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("warning: quiz.toml:1: codes: score 1 gets no reward code"),
                  std::string::npos)
            << result.err;
        players[i] = readText(directory / "out");
    }
    // The two outputs are compared byte for byte, not only as inspect reads them.
    EXPECT_EQ(players[0], players[1]);
    Json json = runJson("inspect out");
    EXPECT_EQ(json["codes"], Json::parse(R"(["", "ARGENT", "ARGENT", "OR", "OR"])"));
}

// A quiz without alternatives stores what players stored before
// alternatives existed, byte for byte (tests/unit/tools/plain-quiz), and no
// alternatives package; one with them stores that package too.
TEST_F(ToolTest, OnlyAlternativesAddAPackage) {
    const fs::path fixture = fs::path(ZORBE_SOURCE_DIR) / "tests/unit/tools/plain-quiz";
    const std::string toml = readText(fixture / "quiz.toml");
    // The link block found in the program part is added as a last pseudo-entry, so one comparison
    // covers it too. EXPECT is used inside the lambda because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    auto packed = [&](const std::string& source) {
        EXPECT_EQ(pack(source).exitCode, 0);
        PackedPlayer read = readPacked(directory / "out");
        EXPECT_EQ(read.status, ArchiveStatus::Found);
        size_t offset = 0;
        EXPECT_EQ(findLinkBlock(read.bytes(), read.programSize, offset), LinkBlockSearch::Found);
        const uint8_t* block = read.bytes() + offset;
        read.entries.push_back(
            {"link block", 0, std::vector<uint8_t>(block, block + linkBlockSize)});
        return read.entries;
    };
    auto bytesOf = [](const ArchiveEntry& entry) {
        return std::string(entry.bytes.begin(), entry.bytes.end());
    };
    // The plain quiz must reproduce the fixture's two patches and link block exactly, and nothing
    // more.
    const std::vector<ArchiveEntry> plain = packed(toml);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].id, 104);
    EXPECT_EQ(bytesOf(plain[0]), readText(fixture / "patch104.bin"));
    EXPECT_EQ(plain[1].id, 105);
    EXPECT_EQ(bytesOf(plain[1]), readText(fixture / "patch105.bin"));
    EXPECT_EQ(bytesOf(plain[2]), readText(fixture / "link_block.bin"));

    std::string withAlternatives = toml;
    const std::string answer = "answer1 = \"Paris\"";
    // Turning the first answer into a list of two texts is enough to add the alternatives package.
    withAlternatives.replace(withAlternatives.find(answer), answer.size(),
                             "answer1 = [\"Paris\", \"Lut\xC3\xA8"
                             "ce\"]");
    const std::vector<ArchiveEntry> more = packed(withAlternatives);
    // Package 106 goes between the two old patches and the link block, and those three keep their
    // bytes.
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(bytesOf(more[0]), bytesOf(plain[0]));
    EXPECT_EQ(bytesOf(more[1]), bytesOf(plain[1]));
    EXPECT_EQ(more[2].type, "PATCH");
    EXPECT_EQ(more[2].id, 106);
    EXPECT_EQ(bytesOf(more[3]), bytesOf(plain[2]));
    const Json questions = runJson("inspect out")["questions"];
    // Only the second text of the list appears among the alternatives; the first stays the answer
    // itself.
    EXPECT_EQ(questions[0]["alternatives1"], Json::parse("[\"Lut\xC3\xA8"
                                                         "ce\"]"));
    EXPECT_EQ(questions[0]["alternatives2"], Json::array());
    EXPECT_EQ(questions[1]["alternatives1"], Json::array());
}

// A file that is not a player is refused with exit 1, and no output file is created.
TEST_F(ToolTest, PackRefusesPlayersItCannotPatch) {
    writeBytes(directory / "notaplayer", std::string(200, 'x'));
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Paris\"\n");
    ToolRun result = run("pack quiz.toml -o out --player notaplayer");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("not a Zorbe player"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(directory / "out"));

    // Without -o the command is a usage error, exit 2.
    ToolRun usage = run("pack quiz.toml");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("-o OUT are required"), std::string::npos) << usage.err;
}

// The output is a player: never the quiz or its pictures, never a file that
// is not a player, and named for the system its player runs on. A player
// packed over itself keeps running.
TEST_F(ToolTest, PackWritesOnlyOverAPlayer) {
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Paris\"\n");
    writeBytes(directory / "pictures.toml",
               "mode = \"pictures\"\n[[question]]\nanswer1 = \"Paris\"\npicture = \"p.png\"\n");
    writeBytes(directory / "p.png", smallPicture(".png"));
    writeBytes(directory / "notes.txt", "mes notes");
    // Each case names the file that must keep its bytes after the refusal, when there is one. No
    // case may create out.EXE, since the player is not a Windows program.
    const struct {
        const char* arguments;
        const char* error;
        const char* untouched; // a file that must keep its bytes
    } cases[] = {
        {"pack quiz.toml -o quiz.toml", "is the quiz source itself", "quiz.toml"},
        {"pack pictures.toml -o p.png", "is one of the quiz's pictures", "p.png"},
        {"pack quiz.toml -o notes.txt", "is not a player", "notes.txt"},
        {"pack quiz.toml -o out.EXE", "not a Windows program", nullptr},
    };
    for (const auto& c : cases) {
        const std::string before = c.untouched ? readText(directory / c.untouched) : "";
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        if (c.untouched) {
            EXPECT_EQ(readText(directory / c.untouched), before) << c.arguments;
        }
        EXPECT_FALSE(fs::exists(directory / "out.EXE")) << c.arguments;
    }
    // The player is set to be executable and readable by its group. Packing it over itself must
    // leave it executable and still recognised as a player, so a second pack over it also
    // succeeds.
    fs::permissions(directory / "player",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_EQ(run("pack quiz.toml -o player --player player").exitCode, 0);
    EXPECT_NE(fs::status(directory / "player").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(run("pack quiz.toml -o player --player player").exitCode, 0) << "a player again";
}

// The example of the quiz format's documentation packs as it stands.
TEST_F(ToolTest, TheDocumentedExamplesPack) {
    const std::string doc = readText(fs::path(ZORBE_SOURCE_DIR) / "docs/quiz-format.md");
    int examples = 0;
    // Each "```toml" fence in the format documentation is taken as one example to pack.
    for (size_t fence = doc.find("```toml\n"); fence != std::string::npos;
         fence = doc.find("```toml\n", fence + 1)) {
        // A fence inside a list item is indented, and so is its text.
        const size_t lineStart = doc.rfind('\n', fence) + 1;
        const size_t indent = fence - lineStart;
        // 8 is the length of "```toml\n", so the example starts right after the fence line.
        const size_t start = fence + 8;
        const size_t end = doc.find("```", start);
        std::string example;
        std::istringstream lines(doc.substr(start, end - start));
        for (std::string line; std::getline(lines, line);)
            example += (line.size() >= indent ? line.substr(indent) : "") + "\n";
        SCOPED_TRACE(example);
        // Every media path the example names is created as a small file of the same extension, so
        // packing can find it.
        std::regex mediaPath(R"re((picture|answer_picture|clip) = "([^"]+)")re");
        for (auto it = std::sregex_iterator(example.begin(), example.end(), mediaPath);
             it != std::sregex_iterator(); ++it)
            writeBytes(directory / (*it)[2].str(),
                       smallPicture(fs::path((*it)[2].str()).extension().string()));
        ToolRun result = pack(example);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The examples must pack without any warning, not merely succeed.
        EXPECT_EQ(result.err, "");
        Json json = runJson("inspect out");
        EXPECT_EQ(json["messages"], Json::array());
        EXPECT_GT(json["questionCount"].get<int>(), 0);
        ++examples;
    }
    // Exactly two examples are expected, so a fence that is added or lost fails here.
    EXPECT_EQ(examples, 2);
}

// zorbe-tool packs the demo into a Windows player and reads the same quiz
// back from it as from the quiz source; a damaged player is refused with a
// message and nothing written.
TEST(PeResources, ToolPacksAndInspectsWindowsPlayers) {
    std::filesystem::path source(ZORBE_SOURCE_DIR);
    std::filesystem::path player = source / "build" / "win64" / "zorbe.exe";
    // The test is skipped, not failed, when the Windows player has not been built.
    if (!std::filesystem::exists(player))
        GTEST_SKIP() << player << " not built";
    // The process id in the directory name keeps runs started at the same time apart.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorbe-pe-tool-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string tool = ZORBE_TOOL_PATH;
    const std::string out = (dir / "demo.exe").string();
    std::string pack = "'" + tool + "' pack '" + (source / "resources/demo/demo.toml").string() +
                       "' -o '" + out + "' --player '" + player.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    ASSERT_EQ(std::system(("'" + tool + "' inspect '" + out + "' >'" + out + ".json'").c_str()), 0);
    std::string json = readText(out + ".json");
    EXPECT_NE(json.find("\"title\": \"Drapeaux du monde\""), std::string::npos);
    EXPECT_NE(json.find("\"questionCount\": 9"), std::string::npos);
    EXPECT_NE(json.find("\"messages\": []"), std::string::npos);

    // Half of the player's bytes are enough for it to be refused as damaged. Nothing may be
    // written, and stderr must say why.
    std::string damaged = readText(player);
    damaged.resize(damaged.size() / 2);
    writeBytes(dir / "damaged.exe", damaged);
    std::string refused = "'" + tool + "' pack '" + (source / "resources/demo/demo.toml").string() +
                          "' -o '" + (dir / "never.exe").string() + "' --player '" +
                          (dir / "damaged.exe").string() + "' 2>'" + (dir / "err").string() + "'";
    EXPECT_NE(std::system(refused.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.exe"));
    EXPECT_NE(readText(dir / "err").find("damaged executable"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
