/*
 * Tests for the progress file: how its name comes from the program's path under the two namings,
 * and (on systems other than Windows) how saveProgress writes one line per answer edit, how
 * readProgressLines reads lines back, and how a save treats old lines, temporary files, links,
 * permissions, owners and groups. On Windows the tests cover read-only and hidden attributes
 * instead. Each file test sets the program name with overrideModuleFileName, so the progress file
 * sits in the current directory. It then builds a QuizState whose questionPane holds edit controls
 * numbered from 4001, saves, and compares the bytes on disk. memory::reset runs before and after
 * each test so that no window or file state carries over.
 */
#include "content/progress.h"
#include "content/quiz_state.h"
#include "platform/memory/memory_ui.h"
#include "platform/system.h"
#include "tests/unit/content/content_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// A quiz of one question, in state, whose answer field holds text.
void oneAnswerQuiz(QuizState& state, const char* text) {
    // The class is registered before createMainWindow names it; its handler answers 0 to every
    // event.
    ui::registerWindowClass("ProgressTest",
                            [](ui::WindowHandle, const ui::Event&) { return ui::Result{0}; });
    state.questionPane = ui::createMainWindow("ProgressTest", "pane", 100, 100);
    state.questionCount = 1;
    state.answersPerQuestion = 1;
    // Identifier 4001 is the first answer edit, so a quiz of one question and one answer saves
    // this edit's text as its only line.
    ui::createControl(state.questionPane, ui::ControlKind::Edit, 4001, text, 0, 0, 0, 10, 10);
}

// The whole of a file; empty where there is none.
std::string contents(const fs::path& name) {
    // A file that cannot be opened leaves the stream failed, so the iterator starts at its end and
    // the result is empty.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// From the cases below: both slash and backslash separate folders, and dots in folder names never
// count. The Windows naming replaces the extension, as in Test.exe to Test.txt, but "a.b" keeps
// its extension. An empty base name, from a trailing separator or an empty path, makes no name
// under either naming.
TEST(ProgressFileName, WindowsReplacesAnExtensionAndLinuxAppendsOne) {
    const struct {
        const char* program;
        const char* windows; // null: no name can be made
        const char* linux;
    } cases[] = {
        {"C:\\Jeux\\Test.exe", "Test.txt", "Test.exe.txt"},
        {"C:\\Jeux\\TEST.EXE", "TEST.txt", "TEST.EXE.txt"},
        {"/usr/local/bin/zorbe-demo", "zorbe-demo.txt", "zorbe-demo.txt"},
        {"/opt/quiz/zorbe.v2/player", "player.txt", "player.txt"},
        {"relative/Quiz.bin", "Quiz.txt", "Quiz.bin.txt"},
        {"mixed\\dir/Quiz.exe", "Quiz.txt", "Quiz.exe.txt"},
        {"/games/quiz.001", "quiz.txt", "quiz.001.txt"},
        {"/games/quiz.002", "quiz.txt", "quiz.002.txt"},
        {"/games/a.b", "a.b.txt", "a.b.txt"},
        {"/games/.exe", ".txt", ".exe.txt"},
        {"/games/", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::pair<ProgressNaming, const char*> namings[] = {
            {ProgressNaming::ReplaceExtension, c.windows},
            {ProgressNaming::AppendExtension, c.linux}};
        for (const auto& [naming, expected] : namings) {
            // The buffer is compared only when a name was made, so its contents after a refusal
            // are not checked.
            char name[64] = "unchanged";
            bool made = progressFileNameFor(c.program, naming, name, sizeof name);
            EXPECT_EQ(made, expected != nullptr) << c.program;
            if (expected) {
                EXPECT_STREQ(name, expected) << c.program;
            }
        }
    }
}

// The buffer of 9 bytes holds "abcd.txt" (8 characters and the NUL) but not "abcde.txt" (10 bytes
// with the NUL), nor the appended "abcd.exe.txt" (13).
TEST(ProgressFileName, StaysWithinItsBuffer) {
    char name[9];
    const ProgressNaming windows = ProgressNaming::ReplaceExtension;
    EXPECT_TRUE(progressFileNameFor("/x/abcd.exe", windows, name, sizeof name));
    EXPECT_STREQ(name, "abcd.txt");
    EXPECT_FALSE(progressFileNameFor("/x/abcde.exe", windows, name, sizeof name));
    EXPECT_FALSE(progressFileNameFor("/x/abcde", windows, name, sizeof name)); // abcde.txt: 10
    EXPECT_FALSE(
        progressFileNameFor("/x/abcd.exe", ProgressNaming::AppendExtension, name, sizeof name));
}

#ifndef _WIN32

// Runs each case in a fresh current directory, with the program named
// Quiz (Quiz.txt on every platform), as the progress file lives in the
// current directory.
class ProgressFileTest : public ::testing::Test {
protected:
    // The order matters: the program name and current directory are set before any save, and the
    // window class is registered before the pane that uses it is created.
    void SetUp() override {
        memory::reset();
        // mkdtemp writes the created path over the X characters in pattern, so pattern names the
        // new directory.
        char pattern[] = "/tmp/zorbe-progress-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        previous = fs::current_path();
        fs::current_path(directory);
        overrideModuleFileName("C:\\Jeux\\Quiz");
        state = std::make_unique<QuizState>();
        ui::registerWindowClass("ProgressTest",
                                [](ui::WindowHandle, const ui::Event&) { return ui::Result{0}; });
        state->questionPane = ui::createMainWindow("ProgressTest", "pane", 100, 100);
    }
    void TearDown() override {
        // The previous directory is restored before the temporary one is removed, so the process
        // never works inside a deleted directory.
        state.reset();
        overrideModuleFileName(nullptr);
        fs::current_path(previous);
        fs::remove_all(directory);
        memory::reset();
    }

    void addEdit(int id, const std::string& text) {
        ui::createControl(state->questionPane, ui::ControlKind::Edit, id, text.c_str(), 0, 0, 0, 10,
                          10);
    }
    void writeFile(const std::string& contents) {
        // An output stream opened without append truncates the file, so each call replaces the
        // whole file.
        std::ofstream out("Quiz.txt", std::ios::binary);
        out << contents;
    }
    std::string readFile() {
        std::ifstream in("Quiz.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> readLines(int count) { return test_support::readProgressLines(count); }
    std::vector<std::string> filesHere() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path directory;
    fs::path previous;
    std::unique_ptr<QuizState> state;
};

// With 3 questions of 2 answers, edits 4001 to 4006 are saved. Edit 4007 lies beyond them and is
// left out. Bytes above 0x7F are written as they are.
TEST_F(ProgressFileTest, SavesOneLinePerAnswerEditInIdentifierOrder) {
    state->questionCount = 3;
    state->answersPerQuestion = 2;
    // Created out of order: the file follows the identifiers.
    const char* texts[] = {"un", "deux", "", "quatre \xE9t\xE9", "cinq", "six"};
    for (int i = 5; i >= 0; --i)
        addEdit(4001 + i, texts[i]);
    addEdit(4007, "not an answer of this quiz");
    saveProgress(*state);
    EXPECT_EQ(readFile(), "un\r\ndeux\r\n\r\nquatre \xE9t\xE9\r\ncinq\r\nsix\r\n");
    // Only Quiz.txt remains, so the save left no temporary file behind.
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Quiz.txt"});
}

TEST_F(ProgressFileTest, MissingEditsGiveEmptyLinesAndNoQuestionsLeaveTheFileAsItWas) {
    state->questionCount = 2;
    state->answersPerQuestion = 2;
    addEdit(4001, "a");
    addEdit(4002, std::string(300, 'z'));
    EXPECT_TRUE(saveProgress(*state));
    // The 300 characters come back as 259. Edits 4003 and 4004 do not exist, and each gives an
    // empty line, so there are four lines in all.
    const std::string saved = "a\r\n" + std::string(259, 'z') + "\r\n\r\n\r\n";
    EXPECT_EQ(readFile(), saved);

    // A quiz that failed to load has no question: the answers of the quiz
    // the file belongs to stay.
    state->questionCount = 0;
    // No questions means nothing is written, yet the call still succeeds, both over an existing
    // file and where there is none.
    EXPECT_TRUE(saveProgress(*state));
    EXPECT_EQ(readFile(), saved);
    fs::remove("Quiz.txt");
    EXPECT_TRUE(saveProgress(*state));
    EXPECT_FALSE(fs::exists("Quiz.txt"));
}

TEST_F(ProgressFileTest, LinesBeyondThoseSavedAreWrittenBackUnchanged) {
    // A file of another quiz, or of this one read by a damaged player that
    // shows the sample quiz: the save keeps what it did not show.
    const struct {
        const char* name;
        std::string file;
        int questions;
        std::string saved; // after the edits' own lines "N1" to "Nn"
    } cases[] = {
        {"longer file", "a\r\nb\r\nc\r\nd\r\ne\r\n", 2, "c\r\nd\r\ne\r\n"},
        {"last line without its end", "a\r\nb\r\nc", 1, "b\r\nc"},
        {"odd bytes kept as they are", "a\r\nb\rjunk\n\xE9t\xE9\n\r\n", 1,
         "b\rjunk\n\xE9t\xE9\n\r\n"},
        {"as many lines as saved", "a\r\nb\r\n", 2, ""},
        {"fewer lines", "a\r\n", 3, ""},
        {"no file", "", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("Quiz.txt");
        if (!c.file.empty())
            writeFile(c.file);
        // A fresh state for each case keeps lines held in the previous case from being written
        // into this one.
        state = std::make_unique<QuizState>();
        state->questionPane = ui::createMainWindow("ProgressTest", "pane", 100, 100);
        state->questionCount = c.questions;
        state->answersPerQuestion = 1;
        ProgressReader reader;
        // The reader is opened, read by keepUnsavedLines and closed in that order. The edits are
        // added only afterwards, since reading does not depend on them.
        openProgress(reader);
        keepUnsavedLines(*state, reader);
        closeProgress(reader);
        std::string expected;
        for (int i = 1; i <= c.questions; ++i) {
            addEdit(4000 + i, "N" + std::to_string(i));
            expected += "N" + std::to_string(i) + "\r\n";
        }
        EXPECT_TRUE(saveProgress(*state));
        EXPECT_EQ(readFile(), expected + c.saved);
        // The lines held in the state still follow a save that has already rewritten the file they
        // came from.
        EXPECT_TRUE(saveProgress(*state)) << "a second save keeps them too";
        EXPECT_EQ(readFile(), expected + c.saved);
    }
}

TEST_F(ProgressFileTest, SavingReplacesTheWholeFile) {
    // One line of 5000 characters gives way to a single short line; nothing of the old text
    // remains and no temporary file stays.
    writeFile(std::string(5000, 'o') + "\r\n");
    state->questionCount = 1;
    addEdit(4001, "nouveau");
    saveProgress(*state);
    EXPECT_EQ(readFile(), "nouveau\r\n");
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Quiz.txt"});
}

// Lines end with a return and a line feed, and each is cut to its first 55 characters. A line feed
// alone ends nothing, so "un\ndeux\ntrois\n" is one line of 14 characters. A lone return ends the
// text of its line, and what follows it up to the line end is dropped, so "a\rb\r\nc\r\n" gives
// "a" then "c". Lines missing from the file read as empty.
TEST_F(ProgressFileTest, ReadsLinesCutToWhatAnEditTakes) {
    const std::string sixty(60, 's');
    const struct {
        const char* name;
        std::string contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain lines", "un\r\ndeux\r\ntrois\r\n", {"un", "deux", "trois", ""}},
        {"long line cut, next line kept",
         sixty + "\r\nsuite\r\n",
         {sixty.substr(0, 55), "suite", "", ""}},
        {"exactly 55", std::string(55, 'f') + "\r\nb\r\n", {std::string(55, 'f'), "b", "", ""}},
        {"empty lines", "\r\n\r\nc\r\n", {"", "", "c", ""}},
        {"last line without end", "a\r\nb", {"a", "b", "", ""}},
        {"line feeds alone", "un\ndeux\ntrois\n", {"un\ndeux\ntrois\n", "", "", ""}},
        {"return without line feed", "a\rb\r\nc\r\n", {"a", "c", "", ""}},
        {"more lines than edits", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}},
        {"empty file", "", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.contents);
        EXPECT_EQ(readLines(4), c.lines);
    }
}

TEST_F(ProgressFileTest, AMissingFileGivesEmptyLines) {
    EXPECT_EQ(readLines(2), (std::vector<std::string>{"", ""}));
}

// A text of exactly 55 characters survives a save and a read whole.
TEST_F(ProgressFileTest, SavedAnswersReadBack) {
    state->questionCount = 2;
    state->answersPerQuestion = 1;
    addEdit(4001, "Paris");
    addEdit(4002, std::string(55, 'L'));
    saveProgress(*state);
    EXPECT_EQ(readLines(2), (std::vector<std::string>{"Paris", std::string(55, 'L')}));
}

TEST_F(ProgressFileTest, AFailedSaveLeavesNoNewFileBehind) {
    // A directory in the way cannot be replaced by a file.
    fs::create_directory("Quiz.txt");
    state->questionCount = 1;
    addEdit(4001, "x");
    saveProgress(*state);
    EXPECT_TRUE(fs::is_directory("Quiz.txt"));
    EXPECT_EQ(filesHere(), std::vector<std::string>{"Quiz.txt"});
}

TEST_F(ProgressFileTest, ALinuxPlayerReadsTheFileOfTheOlderNameButNeverChangesIt) {
    // quiz.run used to save to quiz.txt, as quiz.001 and quiz.002 both did.
    overrideModuleFileName("/jeux/quiz.run");
    // The stream is a temporary, so it is closed and its bytes are on disk before the read below.
    std::ofstream("quiz.txt", std::ios::binary) << "ancien\r\n";
    state->questionCount = 1;
    addEdit(4001, "nouveau");
    EXPECT_EQ(readLines(1), std::vector<std::string>{"ancien"});
    EXPECT_TRUE(saveProgress(*state));
    std::ifstream own("quiz.run.txt", std::ios::binary), older("quiz.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(own), {}), "nouveau\r\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "ancien\r\n");
    // From then on the player's own file is the one read.
    EXPECT_EQ(readLines(1), std::vector<std::string>{"nouveau"});
}

TEST_F(ProgressFileTest, TheTemporaryFileHasAShortNameAndNoneOutlivesItsProcess) {
    // A name at the file-name limit still saves: the new file's name does
    // not grow with it.
    const std::string longName(251, 'q');
    overrideModuleFileName(("/x/" + longName).c_str());
    state->questionCount = 1;
    addEdit(4001, "oui");
    EXPECT_TRUE(saveProgress(*state));
    EXPECT_EQ(filesHere(), std::vector<std::string>{longName + ".txt"});
    fs::remove(longName + ".txt");

    // Files left by saves killed mid-way go at the next save, but only
    // those of this machine's processes that no longer run: another
    // machine sharing the folder may be saving under the same number.
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    char host[256] = {};
    // One byte is held back so the host name always ends with a NUL, even when it is cut. The
    // machine name is the part before the first dot.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const std::string machine = std::string(host).substr(0, std::string(host).find('.'));
    const std::string gone = std::to_string(ended);
    const std::string orphan = ".zorbe-" + machine + "-" + gone + ".tmp";
    const std::string running = ".zorbe-" + machine + "-" + std::to_string(getppid()) + ".tmp";
    // Each of these is kept: a longer host name, no host name, a number with letters, an empty
    // number, and a name outside the pattern. Only the orphan goes, and the parent process's file
    // stays because that process still runs.
    const std::vector<std::string> others = {
        ".zorbe-" + machine + "x-" + gone + ".tmp", // another machine's
        ".zorbe-" + gone + ".tmp",                  // no machine named
        ".zorbe-" + machine + "-12ab.tmp", ".zorbe-" + machine + "-.tmp", "notes.tmp"};
    for (const std::string& name : others)
        std::ofstream(name) << "x";
    std::ofstream(orphan) << "x";
    std::ofstream(running) << "x";
    EXPECT_TRUE(saveProgress(*state));
    std::vector<std::string> names = filesHere();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = others;
    expected.push_back(running);
    expected.push_back(longName + ".txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(ProgressFileTest, TheSavedFileKeepsThePermissionsOfTheOldOne) {
    writeFile("ancien\r\n");
    // Mode 0640 is set on the old file, and the new file must come out with the same mode.
    fs::permissions("Quiz.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    state->questionCount = 1;
    addEdit(4001, "nouveau");
    EXPECT_TRUE(saveProgress(*state));
    EXPECT_EQ(readFile(), "nouveau\r\n");
    EXPECT_EQ(fs::status("Quiz.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A symbolic link stays a link: the file it points to is replaced, in its
// own folder and with its own permissions. A link to nothing makes no file.
TEST_F(ProgressFileTest, ASymbolicLinkStaysALinkAndTheFileItPointsToIsSaved) {
    fs::create_directory("real");
    std::ofstream("real/answers.txt", std::ios::binary) << "ancien\r\n";
    const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("real/answers.txt", kept);
    fs::create_symlink("real/answers.txt", "Quiz.txt");
    state->questionCount = 1;
    addEdit(4001, "nouveau");
    EXPECT_TRUE(saveProgress(*state));
    EXPECT_TRUE(fs::is_symlink("Quiz.txt"));
    EXPECT_EQ(fs::read_symlink("Quiz.txt"), "real/answers.txt");
    EXPECT_EQ(contents("real/answers.txt"), "nouveau\r\n");
    EXPECT_EQ(fs::status("real/answers.txt").permissions(), kept);
    std::vector<std::string> names = filesHere();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Quiz.txt", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator("real"), fs::directory_iterator()), 1);

    fs::remove("Quiz.txt");
    // A link to a missing file makes the save fail, and no file appears at the target.
    fs::create_symlink("real/absent.txt", "Quiz.txt");
    EXPECT_FALSE(saveProgress(*state));
    EXPECT_TRUE(fs::is_symlink("Quiz.txt"));
    EXPECT_FALSE(fs::exists("real/absent.txt"));
}

// A saved file stays in its group where the saver may give it: the
// superuser's save keeps owner and group, a member of the group keeps the
// group (the file is then the member's).
TEST_F(ProgressFileTest, ASavedFileKeepsItsGroupWhereTheSaverMayGiveIt) {
    uid_t nobody = 0;
    gid_t nobodyGroup = 0;
    if (geteuid() != 0 || !test_support::unprivilegedUser(nobody, nobodyGroup))
        GTEST_SKIP() << "files of other users and groups need the superuser";
    // The shared group only has to differ from nobody's own group: 100, or 101 where nobody's
    // group is 100.
    const gid_t shared = nobodyGroup == 100 ? 101 : 100;
    writeFile("ancien\r\n");
    ASSERT_EQ(chown("Quiz.txt", nobody, shared), 0);
    ASSERT_EQ(chmod("Quiz.txt", 0660), 0);
    state->questionCount = 1;
    addEdit(4001, "nouveau");
    // The superuser's save keeps the owner nobody, the group and mode 0660.
    EXPECT_TRUE(saveProgress(*state));
    struct stat status;
    ASSERT_EQ(stat("Quiz.txt", &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, shared);
    EXPECT_EQ(status.st_mode & 07777, 0660u);

    // Another member of the group saves the superuser's file.
    ASSERT_EQ(chown("Quiz.txt", 0, shared), 0);
    ASSERT_EQ(chown(directory.c_str(), nobody, nobodyGroup), 0);
    ui::setText(ui::findControl(state->questionPane, 4001), "membre");
    pid_t member = fork();
    ASSERT_GE(member, 0);
    if (member == 0)
        _exit(test_support::giveUpSuperuserRights({shared}) && saveProgress(*state) ? 0 : 1);
    int outcome = 0;
    ASSERT_EQ(waitpid(member, &outcome, 0), member);
    EXPECT_TRUE(WIFEXITED(outcome) && WEXITSTATUS(outcome) == 0);
    ASSERT_EQ(stat("Quiz.txt", &status), 0);
    // After the member's save the file is nobody's, but it keeps the shared group and mode 0660.
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, shared);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_EQ(readFile(), "membre\r\n");
}

// What a player may not write stays as it is, and a save in a folder closed
// to new files writes the file itself. Permissions bind every user but the
// superuser, so as root the cases run again as nobody, in a folder of their
// own, from a copy of this program that nobody may run.
TEST(ProgressPermissions, AFileThePlayerMayNotWriteIsLeftAloneAndAClosedFolderIsWrittenInPlace) {
    // The test runs in two modes. Run as the superuser with no area set, it prepares a folder and
    // runs a copy of this program as nobody, limited to these tests. Run with the area set, it
    // does the checks inside that folder.
    const char* area = std::getenv("ZORBE_PERMISSION_AREA");
    if (area == nullptr && geteuid() == 0) {
        if (std::system("command -v runuser >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "runuser is needed to drop the superuser's rights";
        char pattern[] = "/tmp/zorbe-permissions-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path top = pattern;
        const fs::path work = top / "work";
        fs::create_directory(work);
        // The top folder opens for reading and entry to all, so nobody can reach the copied
        // program and the work folder. The work folder is then given to nobody by chown.
        fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file("/proc/self/exe", top / "tests");
        // Another user's answers, which nobody may not even read.
        std::ofstream(work / "theirs.txt") << "secret\r\n";
        fs::permissions(work / "theirs.txt", fs::perms::owner_read | fs::perms::owner_write);
        std::string command = "chown nobody " + work.string() +
                              " && ZORBE_PERMISSION_AREA=" + work.string() +
                              " runuser -u nobody -- " + (top / "tests").string() +
                              " --gtest_filter=ProgressPermissions.* --gtest_brief=1";
        // std::system returns the wait status of the shell, which is 0 only when chown and the
        // inner test run both succeed.
        int status = std::system(command.c_str());
        std::ifstream in(work / "theirs.txt", std::ios::binary);
        std::string theirs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(top);
        EXPECT_EQ(status, 0) << command;
        // The superuser's answers must come through the run as nobody unchanged.
        EXPECT_EQ(theirs, "secret\r\n");
        return;
    }
    // A user other than the superuser with no area set has nothing to run, so the test is skipped.
    if (area == nullptr)
        GTEST_SKIP() << "runs as the superuser, as nobody";
    memory::reset();
    fs::current_path(area);
    QuizState state;
    oneAnswerQuiz(state, "nouveau");

    // On Linux this program name gives theirs.txt, which nobody may not even read, so the save
    // fails.
    overrideModuleFileName("/x/theirs");
    EXPECT_FALSE(saveProgress(state)) << "another user's file";

    std::ofstream("locked.txt") << "ancien\r\n";
    // A file open only to reading makes the save fail and keeps both its text and its mode.
    fs::permissions("locked.txt", fs::perms::owner_read | fs::perms::group_read);
    overrideModuleFileName("/x/locked");
    EXPECT_FALSE(saveProgress(state)) << "a read-only file";
    EXPECT_EQ(contents("locked.txt"), "ancien\r\n");
    EXPECT_EQ(fs::status("locked.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read);

    fs::create_directory("closed");
    std::ofstream("closed/open.txt") << "ancien\r\n";
    // New files cannot be created in the closed folder, but open.txt stays writable, so the save
    // writes into it directly.
    fs::permissions("closed", fs::perms::owner_read | fs::perms::owner_exec);
    fs::current_path("closed");
    overrideModuleFileName("/x/open");
    EXPECT_TRUE(saveProgress(state)) << "a writable file in a closed folder";
    EXPECT_EQ(contents("open.txt"), "nouveau\r\n");
    // Written in place from pieces, as a packed player is: longer, then
    // shorter than the file was.
    const std::string part = "partie";
    // A piece with no data stands for that many zero bytes. Here the file grows from 9 bytes to 6
    // + 70001 = 70007 bytes.
    const std::vector<FilePiece> longer = {
        {reinterpret_cast<const uint8_t*>(part.data()), part.size()}, {nullptr, 70001}};
    EXPECT_TRUE(replaceFileContents("open.txt", longer));
    EXPECT_TRUE(contents("open.txt") == part + std::string(70001, '\0'));
    // This shrinks the file from 70007 bytes to 2 + 6 = 8, so a save in place cuts off the old
    // tail.
    const std::vector<FilePiece> shorter = {
        {nullptr, 2}, {reinterpret_cast<const uint8_t*>(part.data()), part.size()}};
    EXPECT_TRUE(replaceFileContents("open.txt", shorter));
    EXPECT_TRUE(contents("open.txt") == std::string(2, '\0') + part);
    fs::current_path("..");
    fs::permissions("closed", fs::perms::owner_all);
    overrideModuleFileName(nullptr);
    memory::reset();
}

#else

// A read-only progress file is left alone and the save fails; a replaced
// file keeps its attributes.
TEST(ProgressFileAttributes, AReadOnlyFileIsLeftAloneAndAHiddenOneStaysHidden) {
    memory::reset();
    // The folder name carries the process number, so concurrent test runs use separate folders.
    const fs::path folder =
        fs::temp_directory_path() / ("zorbe-attributes-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // Replacing the extension of Quiz.exe gives Quiz.txt.
    overrideModuleFileName("C:\\Jeux\\Quiz.exe");
    QuizState state;
    oneAnswerQuiz(state, "nouveau");

    std::ofstream("Quiz.txt", std::ios::binary) << "ancien\r\n";
    // Under the read-only attribute the save fails and the old text stays.
    SetFileAttributesA("Quiz.txt", FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(saveProgress(state));
    EXPECT_EQ(contents("Quiz.txt"), "ancien\r\n");

    // A hidden file is replaced, and the new file is hidden too.
    SetFileAttributesA("Quiz.txt", FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(saveProgress(state));
    EXPECT_EQ(contents("Quiz.txt"), "nouveau\r\n");
    EXPECT_NE(GetFileAttributesA("Quiz.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);

    // Clearing the attributes lets the folder and its file be removed.
    SetFileAttributesA("Quiz.txt", FILE_ATTRIBUTE_NORMAL);
    overrideModuleFileName(nullptr);
    fs::current_path(previous);
    fs::remove_all(folder);
    memory::reset();
}

#endif

} // namespace
