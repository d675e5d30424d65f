// Clip files: the extension read from a clip's first bytes, and the file a
// clip is written to, named, filled and deleted.
#include "../shell/shell_fixture.h"
#include "media/clip.h"
#include "platform/memory/memory_clip.h"
#include "platform/text_copy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string extensionOf(const std::string& clip) {
    return clipExtension(reinterpret_cast<const uint8_t*>(clip.data()), clip.size());
}

TEST(ClipExtension, FirstBytesChooseTheExtension) {
    using namespace std::string_literals;
    struct Case {
        std::string clip;
        const char* extension;
        const char* what;
    };
    const Case cases[] = {
        {"RIFF\x24\x10\0\0AVI LIST"s, "AVI", "RIFF AVI"},
        {"RIFF\x24\x10\0\0WAVEfmt "s, "WAV", "RIFF WAVE"},
        {"RIFF\x24\x10\0\0RMIDdata"s, "MP3", "RIFF of another form type"},
        {"MThd\0\0\0\x06"s, "MID", "MIDI"},
        {"\x30\x26\xB2\x75\x8E\x66\xCF\x11"s, "WMV", "ASF header object"},
        {"\0\0\x01\xBA\x44\0\x04\0\x04"s, "MPG", "MPEG program stream"},
        {"\0\0\0\0\0\0\0\0A"s, "AVI", "first byte 0, byte 8 'A'"},
        {"\0\0\0\0\0\0\0\0W"s, "AVI", "first byte 0, byte 8 'W'"},
        {"\0\0\0\0\0\0\0\0a"s, "MPG", "first byte 0, byte 8 'a'"},
        {"\xFF\x00\x01\x02"s, "MPG", "FF 00"},
        {"\xFF\xFB\x90\x64"s, "MP3", "MPEG audio frame"},
        {"ID3\x03\0\0\0\0\x10"s, "MP3", "ID3 tag"},
        {"OggS\0\x02"s, "MP3", "anything else"},
        {""s, "MP3", "no bytes at all"},
        // Bytes past the end of a short clip match nothing.
        {"RIFF\0\0\0\0"s, "MP3", "RIFF of 8 bytes"},
        {"RIFF\0\0\0\0W"s, "WAV", "RIFF of 9 bytes"},
        {"\0\0\x01\xBA"s, "MPG", "short MPEG"},
        {"\0"s, "MPG", "one zero byte"},
        {"\xFF"s, "MP3", "one FF byte"},
        {"M"s, "MID", "one M"},
        {"0"s, "WMV", "one 0x30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionOf(c.clip), c.extension) << c.what;
}

// The system's temporary folder is, for these tests, a folder of their own
// beside the current one, where the clips that cannot be written in the
// current folder go.
#ifdef _WIN32
constexpr const char* temporaryVariables[] = {"TMP", "TEMP"};
#else
constexpr const char* temporaryVariables[] = {"TMPDIR"};
#endif

void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

void setTemporaryFolder(const char* path) {
    for (const char* name : temporaryVariables)
        setVariable(name, path);
}

class ClipFileTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        quizRecord = std::make_unique<QuizState>();
        temporary = directory.string() + "-temporary";
        std::filesystem::create_directory(temporary);
        for (const char* name : temporaryVariables) {
            const char* value = std::getenv(name);
            previousTemporary.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        setTemporaryFolder(temporary.string().c_str());
        // A fresh media state: no clip written yet.
        mediaStartup(quiz());
    }
    void TearDown() override {
        mediaShutdown(quiz(), nullptr);
        for (size_t i = 0; i < std::size(temporaryVariables); ++i) {
            const auto& [was, value] = previousTemporary[i];
            setVariable(temporaryVariables[i], was ? value.c_str() : nullptr);
        }
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
        quizRecord.reset();
        ShellTest::TearDown();
    }

    QuizState& quiz() { return *quizRecord; }
    std::string fileText(const std::string& name) const {
        std::ifstream in(directory / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(directory / name); }
    // The program's own folders in the temporary folder.
    std::vector<std::filesystem::path> ownFolders() const {
        std::vector<std::filesystem::path> folders;
        for (const auto& entry : std::filesystem::directory_iterator(temporary))
            folders.push_back(entry.path());
        return folders;
    }

    std::unique_ptr<QuizState> quizRecord;
    std::filesystem::path temporary;
    std::vector<std::pair<bool, std::string>> previousTemporary; // set, value
};

TEST_F(ClipFileTest, AClipIsWrittenUnderItsIdentifierAndSniffedExtension) {
    const std::string wave = std::string("RIFF\x08\0\0\0WAVEdata", 16);
    const std::string mpeg = std::string("\xFF\xFB\x90\x64\x01\x02", 6);
    installResource("IMG", 402, bytesOf(wave));
    installResource("IMG", 412, bytesOf(mpeg));
    EXPECT_STREQ(lastClipFile(), "");

    ASSERT_TRUE(extractClip(quiz(), 402, clipKindAudio));
    EXPECT_STREQ(lastClipFile(), "zorbe402.WAV");
    EXPECT_EQ(fileText("zorbe402.WAV"), wave);

    // The next extraction names its own file; the old one is the pane's to
    // delete.
    ASSERT_TRUE(extractClip(quiz(), 412, clipKindAudio));
    EXPECT_STREQ(lastClipFile(), "zorbe412.MP3");
    EXPECT_EQ(fileText("zorbe412.MP3"), mpeg);
    EXPECT_TRUE(exists("zorbe402.WAV"));

    deleteLastClipFile();
    EXPECT_FALSE(exists("zorbe412.MP3"));
    EXPECT_TRUE(exists("zorbe402.WAV"));
    EXPECT_TRUE(memory::messages().empty());
}

TEST_F(ClipFileTest, TheMediaFolderPrefixesTheName) {
    std::filesystem::create_directory(directory / "clips");
    copyText("clips/", quiz().mediaFolder, mediaFolderCapacity);
    installResource("IMG", 401, bytesOf("MThd"));
    ASSERT_TRUE(extractClip(quiz(), 401, clipKindAudio));
    EXPECT_STREQ(lastClipFile(), "clips/zorbe401.MID");
    EXPECT_EQ(fileText("clips/zorbe401.MID"), "MThd");

    // A name longer than the clip file name field is not cut into another
    // file's name: nothing is written.
    std::string longFolder(300, 'd');
    copyText(longFolder.c_str(), quiz().mediaFolder, mediaFolderCapacity);
    EXPECT_FALSE(extractClip(quiz(), 401, clipKindAudio));
    EXPECT_STREQ(lastClipFile(), "clips/zorbe401.MID");
}

TEST_F(ClipFileTest, MissingAndDamagedClipsWriteNothing) {
    struct Case {
        bool listed; // the resource exists, without bytes
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {false, clipKindAudio, nullptr},
        {false, clipKindVideo, nullptr},
        {true, clipKindAudio, "Impossible de charger le fichier audio."},
        {true, clipKindVideo, "Impossible de charger le fichier vid\xE9o."},
    };
    for (const Case& c : cases) {
        clearResources();
        if (c.listed)
            installResource("IMG", 403, {});
        const size_t before = memory::messages().size();
        EXPECT_FALSE(extractClip(quiz(), 403, c.kind));
        EXPECT_STREQ(lastClipFile(), "");
        EXPECT_TRUE(std::filesystem::is_empty(directory));
        if (c.message == nullptr) {
            EXPECT_EQ(memory::messages().size(), before);
        } else {
            ASSERT_EQ(memory::messages().size(), before + 1);
            const memory::MessageRecord& shown = memory::messages().back();
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.caption, "Zorbe");
            EXPECT_EQ(shown.icon, ui::MessageIcon::None);
        }
    }
}

// What stands under the clip's name is the pupil's: it keeps its bytes, and
// the clip goes to the program's own folder, which goes at the end with the
// clip files.
TEST_F(ClipFileTest, WhatStandsUnderTheClipsNameIsKeptAndTheClipGoesElsewhere) {
    enum class Standing { ReadOnlyFile, Folder, Link };
    struct Case {
        Standing standing;
        const char* what;
    };
    std::vector<Case> cases = {{Standing::ReadOnlyFile, "a read-only file"},
                               {Standing::Folder, "a folder"}};
#ifndef _WIN32
    cases.push_back({Standing::Link, "a link to another file"});
#endif
    const std::string clip = std::string("ID3\x03") + "clip";
    installResource("IMG", 402, bytesOf(clip));
    const std::filesystem::path standing = directory / "zorbe402.MP3";
    const std::filesystem::path victim = directory / "precious.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mediaStartup(quiz());
        switch (c.standing) {
        case Standing::ReadOnlyFile:
            std::ofstream(standing, std::ios::binary) << "pupil's";
            std::filesystem::permissions(standing, std::filesystem::perms::owner_read);
            break;
        case Standing::Folder: std::filesystem::create_directory(standing); break;
        case Standing::Link:
            std::ofstream(victim, std::ios::binary) << "keep me";
            std::filesystem::create_symlink(victim, standing);
            break;
        }

        ASSERT_TRUE(extractClip(quiz(), 402, clipKindAudio));
        ASSERT_EQ(ownFolders().size(), 1u);
        const std::filesystem::path written = ownFolders()[0] / "zorbe402.MP3";
        EXPECT_EQ(std::filesystem::path(lastClipFile()), written);
        std::ifstream in(written, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), clip);
        in.close();
        EXPECT_TRUE(memory::messages().empty());

        // Played again: the program's own file is replaced, the pupil's not.
        deleteLastClipFile();
        EXPECT_FALSE(std::filesystem::exists(written));
        ASSERT_TRUE(extractClip(quiz(), 402, clipKindAudio));
        EXPECT_EQ(std::filesystem::path(lastClipFile()), written);
        deleteLastClipFile();
        switch (c.standing) {
        case Standing::ReadOnlyFile: EXPECT_EQ(fileText("zorbe402.MP3"), "pupil's"); break;
        case Standing::Folder: EXPECT_TRUE(std::filesystem::is_directory(standing)); break;
        case Standing::Link:
            EXPECT_TRUE(std::filesystem::is_symlink(standing));
            EXPECT_EQ(fileText("precious.txt"), "keep me");
            break;
        }

        // A clip file still there goes with the folder at the end.
        ASSERT_TRUE(extractClip(quiz(), 402, clipKindAudio));
        mediaShutdown(quiz(), nullptr);
        EXPECT_TRUE(ownFolders().empty());
        std::error_code ignored;
        std::filesystem::permissions(standing, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(standing, ignored);
        std::filesystem::remove(victim, ignored);
    }
}

// A folder that takes no new file (here one that is not there) sends the
// clip to the program's own folder; when that cannot be made either, the
// pupil is told the clip cannot be loaded.
TEST_F(ClipFileTest, AFolderThatRefusesTheClipSendsItToTheProgramsFolder) {
    copyText("missing/", quiz().mediaFolder, mediaFolderCapacity);
    installResource("IMG", 403, bytesOf("MThd"));
    installResource("IMG", 404, bytesOf(std::string("RIFF\x08\0\0\0AVI LIST", 16)));
    ASSERT_TRUE(extractClip(quiz(), 403, clipKindAudio));
    ASSERT_EQ(ownFolders().size(), 1u);
    EXPECT_EQ(std::filesystem::path(lastClipFile()), ownFolders()[0] / "zorbe403.MID");
    EXPECT_TRUE(memory::messages().empty());
    mediaShutdown(quiz(), nullptr);

    // The temporary folder is a file: no folder can be made in it.
    const std::string notAFolder = (temporary / "file").string();
    std::ofstream(notAFolder) << "x";
    setTemporaryFolder(notAFolder.c_str());
    const struct {
        int id, kind;
        const char* message;
    } cases[] = {{403, clipKindAudio, "Impossible de charger le fichier audio."},
                 {404, clipKindVideo, "Impossible de charger le fichier vid\xE9o."}};
    for (const auto& c : cases) {
        mediaStartup(quiz());
        memory::reset();
        EXPECT_FALSE(extractClip(quiz(), c.id, c.kind));
        ASSERT_EQ(memory::messages().size(), 1u);
        EXPECT_EQ(memory::messages()[0].text, c.message);
        EXPECT_EQ(memory::messages()[0].caption, "Zorbe");
        deleteLastClipFile();
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    EXPECT_EQ(ownFolders().size(), 1u) << "nothing but the file";
}

// Only what the program wrote in this run goes: a file another put into its
// folder stays, and the folder with it.
TEST_F(ClipFileTest, TheProgramsFolderGoesWithItsOwnFilesOnly) {
    std::ofstream(directory / "zorbe405.MP3") << "pupil's";
    installResource("IMG", 405, bytesOf("ID3\x03"));
    ASSERT_TRUE(extractClip(quiz(), 405, clipKindAudio));
    ASSERT_EQ(ownFolders().size(), 1u);
    const std::filesystem::path folder = ownFolders()[0];
    std::ofstream(folder / "other.txt") << "not the player's";
    mediaShutdown(quiz(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "zorbe405.MP3"));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.txt"));
    EXPECT_EQ(fileText("zorbe405.MP3"), "pupil's");
}

} // namespace
