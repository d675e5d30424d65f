// zorbe-tool's load, pack and inspect, run as a quiz author runs them.
#ifndef _WIN32

#include "authoring/package_writer.h"
#include "authoring/quiz_toml.h"
#include "content/link_block.h"
#include "content/progress.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "shell/startup.h"

#include "../picture_files.h"
#include "tests/unit/content/content_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorbe-tool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // A stand-in for the player: all the packer needs is the marked
        // link block, and a small file keeps each run short.
        std::string player = "player code ";
        player.append(reinterpret_cast<const char*>(linkBlockMarker()), linkBlockMarkerSize);
        player.append(linkBlockSize, '\0');
        player += " more player code";
        writeBytes(directory / "player", player);
    }
    void TearDown() override { fs::remove_all(directory); }

    // fileLimit: the largest file the tool may write, in KiB (0: no limit);
    // a write past it ends the tool, as a full disk or a kill would.
    ToolRun run(const std::string& arguments, int fileLimit = 0) {
        const fs::path out = directory / "stdout";
        const fs::path err = directory / "stderr";
        const std::string limit =
            fileLimit > 0 ? "ulimit -f " + std::to_string(fileLimit) + " && " : "";
        std::string command = "cd '" + directory.string() + "' && " + limit +
                              "'" ZORBE_TOOL_PATH "' " + arguments + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        ToolRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readText(out);
        result.err = readText(err);
        return result;
    }

    Json runJson(const std::string& arguments) {
        ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Json json = Json::parse(result.out, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << result.out;
        return json;
    }

    // Packs quiz.toml, written with toml, into out.
    ToolRun pack(const std::string& toml, const std::string& options = "") {
        writeBytes(directory / "quiz.toml", toml);
        return run("pack quiz.toml -o out --player player " + options);
    }

    fs::path directory;
};

const std::vector<std::string> jsonKeys = {
    "messages",           "linkText",     "footerText", "quizMode",  "questionCount",
    "answersPerQuestion", "revealMode",   "title",      "author",    "explanation",
    "columnLabel1",       "columnLabel2", "background", "questions", "codes"};

std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

TEST_F(ToolTest, EveryCommandExplainsItself) {
    for (const char* command : {"load", "pack", "inspect"}) {
        ToolRun result = run(std::string(command) + " --help");
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_EQ(result.out.rfind("usage: zorbe-tool " + std::string(command), 0), 0u) << command;
    }
}

TEST_F(ToolTest, LoadPrintsTheLoadedState) {
    using test_support::stream;
    writeBytes(directory / "link", test_support::linkBlock("http://lien", "Pied \xE9t\xE9", true));
    std::string record = std::string("\0\x03\x02\x02", 4) + "Titre|Auteur|Expl|C1|C2|" +
                         "un|1|q1|deux|2|q2|" + std::string("\x04", 1) + "com\xE9|c2|" +
                         std::string("\x0A\x14\x1E", 3);
    writeBytes(directory / "record", test_support::scrambled(stream(record), 6));
    writeBytes(directory / "codes", test_support::scrambled(stream("A\r\nB\r\nC\r\n"), 0));
    writeBytes(directory / "alternatives",
               test_support::scrambled(stream("uno|eins\r\n\r\n\r\ntwo\r\n"), 0));

    Json json = runJson("load --link-block link --quiz-record record --code-list codes "
                        "--alternatives alternatives");
    EXPECT_EQ(keysOf(json), jsonKeys);
    EXPECT_EQ(json["messages"], Json::array());
    EXPECT_EQ(json["linkText"], "http://lien");
    EXPECT_EQ(json["footerText"], "Pied \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(json["quizMode"], 2);
    EXPECT_EQ(json["questionCount"], 2);
    EXPECT_EQ(json["answersPerQuestion"], 2);
    EXPECT_EQ(json["revealMode"], 4);
    EXPECT_EQ(json["title"], "Titre");
    EXPECT_EQ(json["columnLabel2"], "C2");
    EXPECT_EQ(json["background"], Json::parse("[10, 20, 30]"));
    EXPECT_EQ(json["questions"], Json::parse(R"([
        {"answer1": "un", "answer2": "1", "questionText": "q1", "comment": "com\u00e9",
         "alternatives1": ["uno", "eins"], "alternatives2": []},
        {"answer1": "deux", "answer2": "2", "questionText": "q2", "comment": "c2",
         "alternatives1": [], "alternatives2": ["two"]}])"));
    EXPECT_EQ(json["codes"], Json::parse(R"(["A", "B"])"));
}

TEST_F(ToolTest, LoadTreatsAbsentAndEmptyResourcesAsThePlayerDoes) {
    writeBytes(directory / "link", test_support::linkBlock("l", "f", false));
    writeBytes(directory / "empty", std::string());
    writeBytes(directory / "record",
               test_support::stream(std::string("\0\x01\x01\x01", 4) + "T|A|E|1|2|r|q|" +
                                    std::string("\0\x01\x02\x03", 4)));
    const std::string noQuiz = "Donn\xC3\xA9"
                               "es indisponibles";
    const struct {
        const char* arguments;
        std::string message;
        int questionCount;
    } cases[] = {
        {"", noQuiz, 7},
        {"--quiz-record empty", noQuiz, 7},
        {"--quiz-record record",
         "Erreur dans le d\xC3\xA9"
         "cryptage des codes",
         1},
        {"--quiz-record record --code-list empty",
         "Erreur dans le d\xC3\xA9"
         "cryptage des codes",
         1},
    };
    for (const auto& c : cases) {
        Json json = runJson(std::string("load --link-block link ") + c.arguments);
        ASSERT_EQ(json["messages"].size(), 1u) << c.arguments;
        EXPECT_EQ(json["messages"][0]["text"], c.message) << c.arguments;
        EXPECT_EQ(json["messages"][0]["caption"], "Zorbe") << c.arguments;
        EXPECT_EQ(json["questionCount"], c.questionCount) << c.arguments;
        EXPECT_EQ(json["codes"].size(), static_cast<size_t>(c.questionCount)) << c.arguments;
    }

    // An empty link block file is 70 zero bytes, which do not decode.
    Json json = runJson("load --link-block empty");
    EXPECT_EQ(json["messages"][0]["text"], "Erreur dans le d\xC3\xA9"
                                           "cryptage");
    EXPECT_EQ(json["questionCount"], 0);
    EXPECT_EQ(json["questions"], Json::array());
}

// A folder, a device or a pipe has no end to read up to: every command
// that reads a file refuses them by name, and writes nothing.
TEST_F(ToolTest, EveryCommandRefusesWhatIsNotAFile) {
    std::filesystem::create_directory(directory / "folder");
    writeBytes(directory / "quiz.toml", "title = \"T\"\n[[question]]\nanswer1 = \"A\"\n");
    writeBytes(directory / "pictures.toml",
               "mode = \"pictures\"\n[[question]]\nanswer1 = \"A\"\npicture = \"folder\"\n");
    const char* const commands[] = {
        "inspect folder",           "inspect /dev/null",
        "load --link-block folder", "png-decode folder out",
        "lzw-decode folder out",    "lzw-encode /dev/zero out",
        "pack folder -o out",       "pack quiz.toml -o out --player folder",
    };
    for (const char* arguments : commands) {
        ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_NE(result.err.find("not a file"), std::string::npos)
            << arguments << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(directory / "out")) << arguments;
    }
}

// A file far larger than any quiz is refused by its size, before it is
// read: parsing a hundred megabytes would only keep the author waiting.
TEST_F(ToolTest, ASourceLargerThanAnyQuizIsRefusedUnread) {
    writeBytes(directory / "quiz.toml", "title = \"T\"\n[[question]]\nanswer1 = \"A\"\n");
    std::filesystem::resize_file(directory / "quiz.toml", maxQuizSourceSize + 1);
    ToolRun result = run("check quiz.toml");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("quiz.toml: TOML: is 8 MB: a quiz source is at most 8 MB"),
              std::string::npos)
        << result.err;
    std::filesystem::resize_file(directory / "quiz.toml", maxQuizSourceSize);
    EXPECT_EQ(run("check quiz.toml").err.find("a quiz source is at most"), std::string::npos)
        << "a file of the largest size is read";
}

// An output is replaced only once its new contents are whole: a tool ended
// while writing leaves the old file as it was.
TEST_F(ToolTest, AnOutputIsWholeOrAsItWas) {
    std::string compressible(100000, 'a');
    std::string random;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245 + 12345;
        random += static_cast<char>(seed >> 24);
    }
    writeBytes(directory / "text", compressible);
    writeBytes(directory / "noise", random);
    ASSERT_EQ(run("lzw-encode text text.lzw").exitCode, 0);
    const struct {
        const char* arguments;
        int fileLimit; // KiB: less than the output
    } cases[] = {
        {"lzw-decode text.lzw out", 64},
        {"lzw-encode noise out", 8},
    };
    for (const auto& c : cases) {
        writeBytes(directory / "out", "the old output");
        ToolRun result = run(c.arguments, c.fileLimit);
        EXPECT_NE(result.exitCode, 0) << c.arguments;
        EXPECT_EQ(readText(directory / "out"), "the old output") << c.arguments;
        // Without the limit the same command writes the whole output.
        ASSERT_EQ(run(c.arguments).exitCode, 0) << c.arguments;
        EXPECT_GT(fs::file_size(directory / "out"), static_cast<uintmax_t>(c.fileLimit) * 1024)
            << c.arguments;
    }
}

TEST_F(ToolTest, LoadRefusesWhatItCannotRun) {
    writeBytes(directory / "long", std::string(71, 'x'));
    const struct {
        const char* arguments;
        int exitCode;
        const char* error;
    } cases[] = {
        {"load", 2, "--link-block is required"},
        {"load --link-block", 2, "missing file"},
        {"load --link-block long", 1, "a link block holds 70"},
        {"load --link-block missing", 1, "no such file: missing"},
        {"load --link-block long --bogus x", 2, "unknown argument"},
        {"inspect", 2, "one player file"},
        {"inspect quiz.toml", 1, "no such file"},
        {"inspect long", 1, "not a Zorbe player"},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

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

// Small pictures of each format, in two colours.
picturefiles::Bytes smallPicture(const std::string& extension) {
    const picturefiles::Rgba light{200, 220, 240}, dark{20, 40, 60};
    auto stripes = [&](int x, int) { return x % 4 < 2 ? light : dark; };
    if (extension == ".png")
        return picturefiles::png(12, 8, stripes);
    if (extension == ".gif")
        return picturefiles::gif(12, 8, {light, dark}, [](int x, int) { return x % 4 < 2; });
    if (extension == ".bmp")
        return picturefiles::bmp(12, 8, stripes);
    return picturefiles::jpeg(12, 8, stripes);
}

// Pictures kept as given are stored byte for byte: PNG files as raw data,
// the others for the platform's loader, swapped above the answer pictures'
// identifiers.
TEST_F(ToolTest, PackThenInspectGivesBackEveryModeOfQuiz) {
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
    picturefiles::Bytes a1Swapped = a1;
    for (uint8_t& byte : a1Swapped)
        byte = static_cast<uint8_t>(byte << 4 | byte >> 4);
    writeBytes(directory / "media/c1.mp3", std::string("ID3clip"));
    const std::string aviClip("RIFF\x24\0\0\0AVI LIST", 16);
    writeBytes(directory / "media/c1.avi", aviClip);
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
        for (const char* options : {"--keep-pictures", "--plain --keep-pictures"}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << options);
            ToolRun packed = pack(quizHeader + "codes = [\"premier\"]\n" + c.body, options);
            ASSERT_EQ(packed.exitCode, 0) << packed.err;
            const std::string written =
                "; out: " + std::to_string(fs::file_size(directory / "out")) + " bytes\n";
            EXPECT_EQ(packed.out.rfind("quiz.toml: 2 questions, ", 0), 0u) << packed.out;
            EXPECT_NE(packed.out.find(written), std::string::npos) << packed.out;

            Json json = runJson("inspect out");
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

            std::string file = readText(directory / "out");
            std::vector<ArchiveEntry> entries;
            size_t programSize = 0;
            ASSERT_EQ(readArchive(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                  entries, programSize),
                      ArchiveStatus::Found);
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
    std::string file = readText(directory / "out");
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ASSERT_EQ(readArchive(reinterpret_cast<const uint8_t*>(file.data()), file.size(), entries,
                          programSize),
              ArchiveStatus::Found);
    EXPECT_EQ(entries.size(), 2u); // the first quiz's picture is gone
    EXPECT_EQ(programSize, static_cast<size_t>(fs::file_size(directory / "player")));
}

// A real program with an archive appended still runs, and its link block
// is found in it.
TEST_F(ToolTest, APackedProgramStillRuns) {
    writeBytes(directory / "quiz.toml", "title = \"Quiz\"\n[[question]]\nanswer1 = \"Rome\"\n");
    ToolRun packed = run("pack quiz.toml -o out --player '" ZORBE_TOOL_PATH "'");
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(fs::status(directory / "out").permissions(),
              fs::status(ZORBE_TOOL_PATH).permissions());
    EXPECT_EQ(
        std::system(("'" + (directory / "out").string() + "' pack --help >/dev/null").c_str()), 0);
}

TEST_F(ToolTest, PackRefusesWhatThePlayerCannotShowAsWritten) {
    writeBytes(directory / "empty.jpg", std::string());
    std::string ninetySeven;
    for (int j = 0; j < 97; ++j)
        ninetySeven += "[[question]]\nanswer1 = \"reponse " + std::to_string(j) + "\"\n";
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
        fs::remove(directory / "out");
        ToolRun result = pack(c.toml);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.name << ":\n" << result.err;
        EXPECT_NE(result.err.find("nothing written"), std::string::npos) << c.name;
        EXPECT_FALSE(fs::exists(directory / "out")) << c.name;
    }
}

// Every picture is stored at the size the player shows it: JPEG files as
// JPEG for the platform's loader (answer pictures swapped), the rest as PNG
// for the player's own decoder, never swapped. The closing line counts
// what was done.
TEST_F(ToolTest, PackPreparesEveryPicture) {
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
    EXPECT_EQ(packed.out, "quiz.toml: 2 questions, 4 pictures (2 reduced, 2 enlarged, 1 "
                          "composited, 0 rotated), 0 clips; out: " +
                              std::to_string(fs::file_size(directory / "out")) + " bytes\n");
    std::string file = readText(directory / "out");
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ASSERT_EQ(readArchive(reinterpret_cast<const uint8_t*>(file.data()), file.size(), entries,
                          programSize),
              ArchiveStatus::Found);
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

// A picture no reader decodes is refused with its file, field and reason,
// whether it would be prepared or kept as given.
TEST_F(ToolTest, PackRefusesPicturesNoReaderDecodes) {
    auto cut = [](picturefiles::Bytes bytes) {
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    auto flip = [](picturefiles::Bytes bytes, size_t at) {
        bytes[at] ^= 0xFF;
        bytes[at + 1] ^= 0xFF;
        return bytes;
    };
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
    writeBytes(directory / "q.jpg", smallPicture(".jpg"));
    for (const auto& c : cases) {
        writeBytes(directory / c.name, c.bytes);
        for (const char* options : {"", "--keep-pictures"}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << options);
            fs::remove(directory / "out");
            ToolRun result = pack("mode = \"pictures\"\nreveal = \"picture\"\n[[question]]\n"
                                  "answer1 = \"Paris\"\npicture = \"q.jpg\"\n"
                                  "answer_picture = \"" +
                                      std::string(c.name) + "\"\n",
                                  options);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find("quiz.toml:6: question[1].answer_picture: " +
                                      std::string(c.reason)),
                      std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(directory / "out"));
        }
    }
}

TEST_F(ToolTest, PackWarnsAboutAnswersThatAreHardToGetRight) {
    ToolRun result = pack("[[question]]\nanswer1 = \" Paris\"\n[[question]]\nanswer1 = \"Oui\"\n"
                          "[[question]]\nanswer1 = \"oui\"\n");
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
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + result.err).find("\n" + line), std::string::npos)
                << c.name << ": no line " << line << " in:\n"
                << result.err;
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
        EXPECT_EQ(result.err.find(c.unsaid), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("zorbe-tool pack: 1 error;"), std::string::npos) << result.err;
    }
}

// Codes written as thresholds make the very player their list of one code
// a score makes.
TEST_F(ToolTest, PackStoresThresholdsAsTheirList) {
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
    EXPECT_EQ(players[0], players[1]);
    Json json = runJson("inspect out");
    EXPECT_EQ(json["codes"], Json::parse(R"(["", "ARGENT", "ARGENT", "OR", "OR"])"));
}

// Preview starts the player on this computer: a Windows one is refused by
// its own name, before anything is packed.
TEST_F(ToolTest, PreviewNeedsAPlayerOfThisComputer) {
    writeBytes(directory / "zorbe.exe", std::string("MZ") + std::string(200, '\0'));
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Paris\"\n");
    ToolRun result = run("preview quiz.toml --player zorbe.exe");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zorbe-tool preview: zorbe.exe is a Windows player: preview opens the "
                          "quiz on this computer, and needs a player of this computer (a Linux "
                          "one)\n");
    EXPECT_EQ(result.out, "");
}

// The lines of a tool's messages but its closing count of errors.
std::vector<std::string> findingLines(const std::string& err) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        std::string line = err.substr(start, end - start);
        if (line.rfind("zorbe-tool ", 0) != 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// check tells what pack would, line for line, and writes nothing.
TEST_F(ToolTest, CheckAndPackAgree) {
    writeBytes(directory / "p.png", smallPicture(".png"));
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
        fs::remove(directory / "out");
        const auto before = std::distance(fs::directory_iterator(directory), {});
        ToolRun checked = run("check quiz.toml --player player");
        EXPECT_EQ(checked.exitCode, packed.exitCode) << checked.err;
        EXPECT_EQ(findingLines(checked.err), findingLines(packed.err));
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), {}), before);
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
    writeBytes(directory / "chant.ogg", std::string("OggS\0\x02", 6));
    writeBytes(directory / "windows-player", std::string("MZ\x90\0"));
    const std::string quiz = "mode = \"audio\"\n"
                             "[[question]]\nanswer1 = \"Paris\"\nclip = \"quiz.toml\"\n"
                             "[[question]]\nanswer1 = \"Rome\"\nclip = \"photo.jpg\"\n"
                             "[[question]]\nanswer1 = \"Oslo\"\nclip = \"chant.ogg\"\n";
    writeBytes(directory / "quiz.toml", quiz);
    const ToolRun checked = run("check quiz.toml --player windows-player");
    EXPECT_EQ(checked.exitCode, 1);
    for (const char* finding :
         {"quiz.toml:4: question[1].clip: is a text file, not a sound clip: an audio quiz takes "
          "WAVE, MIDI, MP3 or Ogg files\n",
          "quiz.toml:7: question[2].clip: is a JPEG picture, not a sound clip",
          "warning: quiz.toml:10: question[3].clip: is Ogg, which the Windows player writes out "
          "as a .MP3 file"})
        EXPECT_NE(checked.err.find(finding), std::string::npos) << finding << "\n" << checked.err;

    const ToolRun packed = pack(quiz);
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_NE(packed.err.find("question[2].clip: is a JPEG picture"), std::string::npos)
        << packed.err;
    EXPECT_FALSE(fs::exists(directory / "out"));

    // The Linux player plays Ogg: it packs without a word.
    const ToolRun ogg = pack("mode = \"audio\"\n[[question]]\nanswer1 = \"Oslo\"\nclip = "
                             "\"chant.ogg\"\n");
    ASSERT_EQ(ogg.exitCode, 0) << ogg.err;
    EXPECT_EQ(ogg.err, "");
    EXPECT_EQ(runJson("inspect out")["media"][0]["format"], "Ogg");
}

// A pupil's player carries its clips whole: a clip above 200 MB is warned
// about, one of 200 MB is not. Sparse files: the sizes cost no disk.
TEST_F(ToolTest, AClipAbove200MBIsWarnedAbout) {
    for (const auto& [size, warned] :
         {std::pair{(size_t{200} << 20) + 1, true}, std::pair{size_t{200} << 20, false}}) {
        writeBytes(directory / "chant.ogg", std::string("OggS\0\x02", 6));
        fs::resize_file(directory / "chant.ogg", size);
        writeBytes(directory / "quiz.toml", "mode = \"audio\"\n[[question]]\nanswer1 = "
                                            "\"Oslo\"\nclip = \"chant.ogg\"\n");
        const ToolRun checked = run("check quiz.toml --player player");
        EXPECT_EQ(checked.exitCode, 0) << checked.err;
        EXPECT_EQ(checked.err.find("warning: quiz.toml:4: question[1].clip: is 200 MB: a pupil's "
                                   "player carries every clip whole") != std::string::npos,
                  warned)
            << size << "\n"
            << checked.err;
    }
}

// results runs the packed player's own shell on each progress file: what it
// prints is what the in-memory player showed when those answers were typed
// and saved, and its CSV reads back with Python's csv module.
TEST_F(ToolTest, ResultsGradeAsThePlayerShowed) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    ASSERT_EQ(
        pack("mode = \"pictures\"\nanswers = 2\ncodes = [\"UN\", \"DEUX\", \"3,\\\"ok\\\"\"]\n"
             "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\npicture = \"p.png\"\n"
             "[[question]]\nanswer1 = \"Lisbonne\"\nanswer2 = \"-\"\npicture = \"p.png\"\n"
             "[[question]]\nanswer1 = \"Anticonstitutionnellement\"\nanswer2 = "
             "\"\xC3\x89l\xC3\xA8ve\"\npicture = \"p.png\"\n")
            .exitCode,
        0);
    const std::string file = readText(directory / "out");
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<ArchiveEntry> entries;
    size_t programSize = 0;
    ASSERT_EQ(readArchive(bytes, file.size(), entries, programSize), ArchiveStatus::Found);
    size_t linkOffset = 0;
    ASSERT_EQ(findLinkBlock(bytes, programSize, linkOffset), LinkBlockSearch::Found);

    // Fields 1 to 6; the fourth is the hidden "-" the player fills itself.
    const std::vector<std::vector<std::string>> pupils = {
        {"paris", "Fr", "LISBONNE", "", "anticonstitusionelement", "eleve"},
        {" Paris ", "france", "lisbonne", "", "Anticonstitutionnellement", "\xC9l\xE8ve"},
    };
    struct Shown {
        std::string score, code;
        std::vector<std::string> labels;
    };
    std::vector<Shown> shown;
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    overrideModuleFileName((directory / "Quiz").c_str());
    for (size_t p = 0; p < pupils.size(); ++p) {
        memory::reset();
        clearResources();
        std::vector<ArchiveEntry> copy = entries;
        installArchive(copy);
        overrideLinkBlock(bytes + linkOffset);
        fs::remove(directory / "Quiz.txt");
        Player player;
        ASSERT_TRUE(startPlayer(player));
        ui::WindowHandle pane = player.state->questionPane;
        for (int i = 1; i <= 6; ++i) {
            if (i == 4)
                continue;
            ui::WindowHandle edit = ui::findControl(pane, answerEditOfField(i));
            ui::setText(edit, pupils[p][static_cast<size_t>(i - 1)].c_str());
            ui::sendEvent(edit, ui::Event{ui::EventKind::KeyUp, ui::keyReturn});
        }
        auto textOf = [](ui::WindowHandle window) {
            char text[300];
            ui::getText(window, text, sizeof text);
            return std::string(text);
        };
        Shown seen;
        seen.score = textOf(ui::findControl(player.state->headerPane, headerScoreId));
        seen.code = textOf(ui::findControl(player.state->headerPane, headerCodeId));
        for (int i = 1; i <= 6; ++i)
            seen.labels.push_back(codepage::toUtf8(
                textOf(ui::findControl(pane, resultLabelId(answerEditOfField(i))))));
        shown.push_back(seen);
        ASSERT_TRUE(saveProgress(*player.state));
        fs::rename(directory / "Quiz.txt", directory / ("pupil" + std::to_string(p + 1) + ".txt"));
        shutDownPlayer(player);
    }
    overrideLinkBlock(nullptr);
    overrideModuleFileName(nullptr);
    clearResources();
    memory::reset();
    fs::current_path(previous);
    // The two pupils differ, and some of the feedback is neither right nor
    // empty: a test of the grading, not only of the counting.
    ASSERT_EQ(shown[0].score, " 1 / 3");
    ASSERT_EQ(shown[1].score, " 3 / 3");
    ASSERT_EQ(shown[0].labels[4], "y a de l'id\xC3\xA9"
                                  "e");

    ToolRun text = run("results out pupil1.txt pupil2.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (size_t p = 0; p < shown.size(); ++p) {
        const std::string name = "pupil" + std::to_string(p + 1) + ".txt";
        // Score and code first, in the player's own words.
        EXPECT_NE(text.out.find(name + ": \"" + shown[p].score + "\", code \"" +
                                codepage::toUtf8(shown[p].code) + "\"\n"),
                  std::string::npos)
            << text.out;
        // The hidden "-" is judged right by the player, but it is no answer
        // of the pupil's.
        for (int i = 1; i <= 6; ++i) {
            const std::string line =
                "  question " + std::to_string((i + 1) / 2) + ", answer " +
                std::to_string(2 - i % 2) + ": " +
                (i == 4 ? "no second answer\n" : shown[p].labels[static_cast<size_t>(i - 1)]);
            EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
        }
    }

    ToolRun csv = run("results out pupil1.txt pupil2.txt --csv");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    writeBytes(directory / "class.csv", csv.out);
    const std::string command =
        "python3 -c 'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
        "newline=\"\", encoding=\"utf-8\")))))' '" +
        (directory / "class.csv").string() + "' >'" + (directory / "rows.json").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Json rows = Json::parse(readText(directory / "rows.json"));
    ASSERT_EQ(rows.size(), 3u) << csv.out;
    EXPECT_EQ(rows[0], Json::parse(R"(["file", "score", "questions", "code",
                                      "1.1", "1.2", "2.1", "2.2", "3.1", "3.2"])"));
    for (size_t p = 0; p < shown.size(); ++p) {
        Json expected = {"pupil" + std::to_string(p + 1) + ".txt",
                         shown[p].score.substr(1, shown[p].score.find(' ', 1) - 1), "3",
                         shown[p].code};
        for (size_t i = 0; i < shown[p].labels.size(); ++i)
            expected.push_back(i == 3 ? "" : shown[p].labels[i]);
        EXPECT_EQ(rows[p + 1], expected);
    }
}

// results as a teacher reads it: each column named by its question and
// answer and by what the page shows there, no verdict for the second answer
// a question does not have (the player fills it with a hidden "-" and
// judges that right), the typed answers on request, and the CSV a
// spreadsheet set to French opens in columns with its accents.
TEST_F(ToolTest, ResultsReadAsATeacherReadsThem) {
    writeBytes(directory / "p.png", smallPicture(".png"));
    ASSERT_EQ(pack("mode = \"pictures\"\nanswers = 2\ncolumn1 = \"Ville\"\n"
                   "column2 = \"Pays, r\xC3\xA9gion\"\ncodes = [\"UN\", \"DEUX\"]\n"
                   "[[question]]\nanswer1 = \"Paris\"\nanswer2 = \"France\"\npicture = \"p.png\"\n"
                   "[[question]]\nanswer1 = \"Lisbonne\"\nanswer2 = \"-\"\npicture = \"p.png\"\n")
                  .exitCode,
              0);
    fs::rename(directory / "out", directory / "grid");
    ASSERT_EQ(pack("codes = [\"UN\", \"DEUX\", \"TROIS\"]\n"
                   "[[question]]\ntext = \"Quel fleuve traverse Paris ?\"\nanswer1 = \"Seine\"\n"
                   "[[question]]\ntext = \"Capitale du Br\xC3\xA9sil ?\"\nanswer1 = \"Brasilia\"\n"
                   "[[question]]\nanswer1 = \"\xC3\x89t\xC3\xA9\"\n")
                  .exitCode,
              0);
    fs::rename(directory / "out", directory / "list");
    // Progress files are Windows-1252 lines; an empty one is a pupil who
    // typed nothing.
    writeBytes(directory / "empty.txt", std::string());
    writeBytes(directory / "pupil.txt", std::string("paris\r\nFrance\r\nLisbone\r\n-\r\n"));
    writeBytes(directory / "eleve.txt", std::string("seine\r\n=SOMME(1;2)\r\n\xC9t\xE9\r\n"));

    ToolRun text = run("results grid empty.txt pupil.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("empty.txt: \" 0 / 2\", no code\n"), std::string::npos) << text.out;
    const std::string noAnswer = "  question 2, answer 2: no second answer\n";
    const size_t first = text.out.find(noAnswer);
    ASSERT_NE(first, std::string::npos) << text.out;
    EXPECT_NE(text.out.find(noAnswer, first + 1), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("BRAVO (\"-\")"), std::string::npos) << text.out;

    const struct {
        const char* arguments;
        std::string out;
    } cases[] = {
        {"results grid empty.txt pupil.txt --csv",
         "file,score,questions,code,1.1 Ville,\"1.2 Pays, r\xC3\xA9gion\",2.1 Ville,"
         "\"2.2 Pays, r\xC3\xA9gion\"\r\n"
         "empty.txt,0,2,,?,?,?,\r\n"
         "pupil.txt,1,2,UN,BRAVO,BRAVO,Quasiment,\r\n"},
        {"results grid pupil.txt --excel --answers",
         "\xEF\xBB\xBF"
         "file;score;questions;code;1.1 Ville;1.1 Ville (typed);1.2 Pays, r\xC3\xA9gion;"
         "1.2 Pays, r\xC3\xA9gion (typed);2.1 Ville;2.1 Ville (typed);2.2 Pays, r\xC3\xA9gion;"
         "2.2 Pays, r\xC3\xA9gion (typed)\r\n"
         "pupil.txt;1;2;UN;BRAVO;paris;BRAVO;France;Quasiment;Lisbone;;\r\n"},
        // A typed text a spreadsheet would run as a formula stays text.
        {"results list eleve.txt --excel --answers",
         "\xEF\xBB\xBF"
         "file;score;questions;code;1 Quel fleuve traverse Paris ?;1 Quel fleuve traverse Paris "
         "? (typed);2 Capitale du Br\xC3\xA9sil ?;2 Capitale du Br\xC3\xA9sil ? (typed);3;"
         "3 (typed)\r\n"
         "eleve.txt;2;3;DEUX;BRAVO;seine;FAUX;\"'=SOMME(1;2)\";BRAVO;\xC3\x89t\xC3\xA9\r\n"},
        {"results list eleve.txt --csv --answers",
         "file,score,questions,code,1 Quel fleuve traverse Paris ?,1 Quel fleuve traverse Paris "
         "? (typed),2 Capitale du Br\xC3\xA9sil ?,2 Capitale du Br\xC3\xA9sil ? (typed),3,"
         "3 (typed)\r\n"
         "eleve.txt,2,3,DEUX,BRAVO,seine,FAUX,=SOMME(1;2),BRAVO,\xC3\x89t\xC3\xA9\r\n"},
    };
    for (const auto& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
    // The text output shows the typed answers already.
    EXPECT_EQ(run("results list eleve.txt --answers").exitCode, 2);
}

// What a pupil typed reaches the teacher's terminal as text: escape
// sequences, a line feed forging a line of its own, a backslash and the C1
// controls of the unassigned Windows-1252 bytes are written out, while the
// printable Windows-1252 bytes of that range (the euro, the oe) show as
// themselves. The CSV quotes them as it does. A file larger than any
// progress file the player reads is refused, not read.
TEST_F(ToolTest, ResultsKeepTheTerminalSafe) {
    ASSERT_EQ(
        pack("[[question]]\nanswer1 = \"Seine\"\n[[question]]\nanswer1 = \"Loire\"\n").exitCode, 0);
    writeBytes(directory / "hostile.txt",
               std::string("\x1B[2J\x1B]0;pwned\x07x\nquestion 2: BRAVO\r\n"
                           "a\\n\t\x80\x9C\x81\x7F\r\n"));
    ToolRun text = run("results out hostile.txt");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("  question 1: FAUX (\"\\x1B[2J\\x1B]0;pwned\\x07x\\nquestion 2: "
                            "BRAVO\")\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("(\"a\\\\n\\t\xE2\x82\xAC\xC5\x93\\x81\\x7F\")\n"), std::string::npos)
        << text.out;
    for (char control : {'\x1B', '\x07', '\t', '\x7F'})
        EXPECT_EQ(text.out.find(control), std::string::npos) << int(control);
    EXPECT_EQ(text.out.find("\xC2\x81"), std::string::npos);

    ToolRun csv = run("results out hostile.txt --csv --answers");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_NE(csv.out.find(",\"\x1B[2J\x1B]0;pwned\x07x\nquestion 2: BRAVO\","), std::string::npos)
        << csv.out;

    // Sparse: the size costs no disk.
    std::filesystem::resize_file(directory / "hostile.txt", maxProgressFileSize + 1);
    ToolRun large = run("results out hostile.txt");
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_EQ(large.out, "");
    EXPECT_NE(large.err.find("hostile.txt is larger than the 16777216 bytes a player reads"),
              std::string::npos)
        << large.err;
}

// A quiz without alternatives stores what players stored before
// alternatives existed, byte for byte (tests/unit/tools/plain-quiz), and no
// alternatives package; one with them stores that package too.
TEST_F(ToolTest, OnlyAlternativesAddAPackage) {
    const fs::path fixture = fs::path(ZORBE_SOURCE_DIR) / "tests/unit/tools/plain-quiz";
    const std::string toml = readText(fixture / "quiz.toml");
    auto packed = [&](const std::string& source) {
        std::vector<ArchiveEntry> entries;
        EXPECT_EQ(pack(source).exitCode, 0);
        const std::string file = readText(directory / "out");
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        size_t programSize = 0;
        EXPECT_EQ(readArchive(bytes, file.size(), entries, programSize), ArchiveStatus::Found);
        size_t offset = 0;
        EXPECT_EQ(findLinkBlock(bytes, programSize, offset), LinkBlockSearch::Found);
        entries.push_back({"link block", 0,
                           std::vector<uint8_t>(bytes + offset, bytes + offset + linkBlockSize)});
        return entries;
    };
    auto bytesOf = [](const ArchiveEntry& entry) {
        return std::string(entry.bytes.begin(), entry.bytes.end());
    };
    const std::vector<ArchiveEntry> plain = packed(toml);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].id, 104);
    EXPECT_EQ(bytesOf(plain[0]), readText(fixture / "patch104.bin"));
    EXPECT_EQ(plain[1].id, 105);
    EXPECT_EQ(bytesOf(plain[1]), readText(fixture / "patch105.bin"));
    EXPECT_EQ(bytesOf(plain[2]), readText(fixture / "link_block.bin"));

    std::string withAlternatives = toml;
    const std::string answer = "answer1 = \"Paris\"";
    withAlternatives.replace(withAlternatives.find(answer), answer.size(),
                             "answer1 = [\"Paris\", \"Lut\xC3\xA8"
                             "ce\"]");
    const std::vector<ArchiveEntry> more = packed(withAlternatives);
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(bytesOf(more[0]), bytesOf(plain[0]));
    EXPECT_EQ(bytesOf(more[1]), bytesOf(plain[1]));
    EXPECT_EQ(more[2].type, "PATCH");
    EXPECT_EQ(more[2].id, 106);
    EXPECT_EQ(bytesOf(more[3]), bytesOf(plain[2]));
    const Json questions = runJson("inspect out")["questions"];
    EXPECT_EQ(questions[0]["alternatives1"], Json::parse("[\"Lut\xC3\xA8"
                                                         "ce\"]"));
    EXPECT_EQ(questions[0]["alternatives2"], Json::array());
    EXPECT_EQ(questions[1]["alternatives1"], Json::array());
}

TEST_F(ToolTest, PackRefusesPlayersItCannotPatch) {
    writeBytes(directory / "notaplayer", std::string(200, 'x'));
    writeBytes(directory / "quiz.toml", "[[question]]\nanswer1 = \"Paris\"\n");
    ToolRun result = run("pack quiz.toml -o out --player notaplayer");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("not a Zorbe player"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(directory / "out"));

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
    fs::permissions(directory / "player",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_EQ(run("pack quiz.toml -o player --player player").exitCode, 0);
    EXPECT_NE(fs::status(directory / "player").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(run("pack quiz.toml -o player --player player").exitCode, 0) << "a player again";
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

// The example of the quiz format's documentation packs as it stands.
TEST_F(ToolTest, TheDocumentedExamplesPack) {
    const std::string doc = readText(fs::path(ZORBE_SOURCE_DIR) / "docs/quiz-format.md");
    int examples = 0;
    for (size_t fence = doc.find("```toml\n"); fence != std::string::npos;
         fence = doc.find("```toml\n", fence + 1)) {
        // A fence inside a list item is indented, and so is its text.
        const size_t lineStart = doc.rfind('\n', fence) + 1;
        const size_t indent = fence - lineStart;
        const size_t start = fence + 8;
        const size_t end = doc.find("```", start);
        std::string example;
        std::istringstream lines(doc.substr(start, end - start));
        for (std::string line; std::getline(lines, line);)
            example += (line.size() >= indent ? line.substr(indent) : "") + "\n";
        SCOPED_TRACE(example);
        std::regex mediaPath(R"re((picture|answer_picture|clip) = "([^"]+)")re");
        for (auto it = std::sregex_iterator(example.begin(), example.end(), mediaPath);
             it != std::sregex_iterator(); ++it)
            writeBytes(directory / (*it)[2].str(),
                       smallPicture(fs::path((*it)[2].str()).extension().string()));
        ToolRun result = pack(example);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        Json json = runJson("inspect out");
        EXPECT_EQ(json["messages"], Json::array());
        EXPECT_GT(json["questionCount"].get<int>(), 0);
        ++examples;
    }
    EXPECT_EQ(examples, 2);
}

} // namespace

#endif
