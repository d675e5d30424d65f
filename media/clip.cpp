#include "media/clip.h"

#include "platform/file_signatures.h"
#include "platform/resources.h"
#include "platform/scratch_folder.h"
#include "platform/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The sniffing table: the first row whose first byte matches, and whose
// further byte (if it names one) is one of the listed values, gives the
// extension. It looks at one or two bytes of the signatures only, so it is
// looser than they are (any RIFF file of another form plays as MP3), and
// stored quizzes rely on the names it gives. RIFF files tell WAVE from AVI
// by their form type; MPEG program streams start 00 00 01 and MPEG audio
// frames FF.
struct SniffRow {
    uint8_t first;
    int position; // the further byte looked at, or noFurtherByte
    uint8_t values[2];
    int valueCount;
    const char* extension;
    FileKind named; // the kind of file the extension stands for
};
constexpr int noFurtherByte = -1;
constexpr int riffForm = static_cast<int>(signature::riffFormOffset);
constexpr uint8_t mpegAudioSync = 0xFF;

constexpr uint8_t firstByte(std::string_view bytes) {
    return static_cast<uint8_t>(bytes[0]);
}

constexpr uint8_t riffByte = firstByte(signature::riff);
constexpr uint8_t waveByte = firstByte(signature::riffWave);
constexpr uint8_t aviByte = firstByte(signature::riffAvi);
constexpr uint8_t midiByte = firstByte(signature::midi);
constexpr uint8_t asfByte = firstByte(signature::asf);
constexpr uint8_t mpegByte = firstByte(signature::mpegProgramStream);
// clang-format off
constexpr SniffRow sniffTable[] = {
    {riffByte,      riffForm,      {aviByte},           1, "AVI", FileKind::Avi},
    {riffByte,      riffForm,      {waveByte},          1, "WAV", FileKind::Wave},
    {riffByte,      noFurtherByte, {},                  0, "MP3", FileKind::Mp3},
    {midiByte,      noFurtherByte, {},                  0, "MID", FileKind::Midi},
    {asfByte,       noFurtherByte, {},                  0, "WMV", FileKind::Asf},
    {mpegByte,      riffForm,      {aviByte, waveByte}, 2, "AVI", FileKind::Avi},
    {mpegByte,      noFurtherByte, {},                  0, "MPG", FileKind::Mpeg},
    {mpegAudioSync, 1,             {0x00},              1, "MPG", FileKind::Mpeg},
    {mpegAudioSync, noFurtherByte, {},                  0, "MP3", FileKind::Mp3},
};
// clang-format on
// Anything else, ID3-tagged MPEG audio ('I') included.
constexpr SniffRow otherRow = {0, noFurtherByte, {}, 0, "MP3", FileKind::Mp3};

constexpr const char* clipsCannotPlayMessage =
    "Les extraits de ce quiz ne peuvent pas \xEAtre lus sur cet ordinateur.";

const char* const damagedClipMessage[] = {
    "Impossible de charger le fichier audio.",
    "Impossible de charger le fichier vid\xE9o.",
};
constexpr const char* messageCaption = "Zorbe";

// The media state of the process: zero at start-up.
struct MediaState {
    bool hostLoaded = false;
    bool playerRefused = false; // a block was left without its player
    ClipSlot table[maxQuestions];
    int current = 0;
    char lastClipFile[clipFileCapacity] = {};
    // Whether the file named by lastClipFile was made here. A name whose
    // file could not be created may belong to someone else's file, which
    // deleting would destroy where a read-only file can still be unlinked.
    bool lastClipWritten = false;
    // The folder of the program's own that takes the clips the current
    // folder cannot (empty until one is needed), and the clip files written
    // into it and not yet deleted.
    std::string scratchFolder;
    std::vector<std::string> scratchFiles;
};

MediaState& media() {
    static MediaState state;
    return state;
}

bool clipMode(const QuizState& quiz) {
    return isClipMode(quiz.quizMode);
}

ClipSlot* slotAt(int slot) {
    if (slot < 0 || slot >= maxQuestions)
        return nullptr;
    return &media().table[slot];
}

void tellClipCannotLoad(int kind) {
    if (kind == clipKindAudio || kind == clipKindVideo)
        ui::messageBox(damagedClipMessage[kind - 1], messageCaption);
}

// Writes the clip under fileName in the program's own folder, made the
// first time; the full name goes to name. Only this program writes there,
// so a file found under the name is one it wrote and may go.
bool writeInScratchFolder(MediaState& state, const char* fileName, const ResourceBytes& clip,
                          char (&name)[clipFileCapacity]) {
    if (state.scratchFolder.empty() && !makeScratchFolder(state.scratchFolder))
        return false;
    const std::string path = state.scratchFolder + fileName;
    if (path.size() >= sizeof name)
        return false;
    std::vector<std::string>& files = state.scratchFiles;
    if (std::find(files.begin(), files.end(), path) != files.end())
        std::remove(path.c_str());
    else
        files.push_back(path);
    std::memcpy(name, path.c_str(), path.size() + 1);
    return writeFreshFile(path.c_str(), clip.data, clip.size);
}

// The program's own folder goes at the end with the clip files it still
// holds; anything else found in it stays, and the folder with it.
void removeScratchFiles(MediaState& state) {
    for (const std::string& file : state.scratchFiles)
        std::remove(file.c_str());
    state.scratchFiles.clear();
    removeScratchFolder(state.scratchFolder);
    state.scratchFolder.clear();
}

bool rowMatches(const SniffRow& row, const uint8_t* data, size_t size) {
    if (size == 0 || data[0] != row.first)
        return false;
    if (row.position == noFurtherByte)
        return true;
    if (static_cast<size_t>(row.position) >= size)
        return false;
    for (int i = 0; i < row.valueCount; ++i) {
        if (data[row.position] == row.values[i])
            return true;
    }
    return false;
}

const SniffRow& sniffedRow(const uint8_t* data, size_t size) {
    for (const SniffRow& row : sniffTable) {
        if (rowMatches(row, data, size))
            return row;
    }
    return otherRow;
}

} // namespace

const char* clipExtension(const uint8_t* data, size_t size) {
    return sniffedRow(data, size).extension;
}

FileKind clipNamedKind(const uint8_t* data, size_t size) {
    return sniffedRow(data, size).named;
}

bool clipNameFor(FileKind kind) {
    for (const SniffRow& row : sniffTable) {
        if (row.named == kind)
            return true;
    }
    return false;
}

void mediaStartup(const QuizState& quiz) {
    removeScratchFiles(media());
    media() = MediaState{};
    if (clipMode(quiz))
        media().hostLoaded = ui::mediaHostStartup();
}

void mediaShutdown(const QuizState& quiz, ui::WindowHandle mainWindow) {
    if (clipMode(quiz)) {
        ui::destroyWindow(mainWindow);
        if (media().hostLoaded)
            ui::mediaHostShutdown();
    }
    // The clip windows and players are gone, and with them every hold on
    // the clip files; the last one went with the question pane.
    removeScratchFiles(media());
    media() = MediaState{};
}

// A pane cut short at its first clip would otherwise say nothing at all.
void warnWhenClipsCannotPlay(const QuizState& quiz) {
    if (!clipMode(quiz) || !media().playerRefused)
        return;
    std::string text = clipsCannotPlayMessage;
    const char* remedy = ui::mediaHostRemedy();
    if (remedy[0] != '\0')
        text = text + "\n" + remedy;
    ui::messageBox(text.c_str(), messageCaption, ui::MessageIcon::Warning);
}

bool createClipHost(const QuizState& quiz, ui::WindowHandle pane, int question, int x, int y) {
    ClipSlot* slot = slotAt(question - 1);
    if (slot == nullptr)
        return false;
    const bool video = quiz.quizMode == QuizMode::Video;
    *slot = ClipSlot{};
    slot->clipWindow =
        ui::createControl(pane, ui::ControlKind::Static, mediaWindowId(question), "",
                          ui::style::child | ui::style::visible | ui::style::border, x, y,
                          video ? videoWindowWidth : 0, video ? videoWindowHeight : 0);
    slot->player = ui::createClipPlayer(slot->clipWindow, video);
    if (slot->player == nullptr)
        media().playerRefused = true;
    return slot->player != nullptr;
}

bool extractClip(const QuizState& quiz, int id, int kind) {
    ResourceBytes clip = findResource(mediaResourceType, id);
    if (clip.size == 0) {
        // Our resources come with their bytes once found: a clip listed
        // without any is the one that cannot be loaded.
        if (resourceExists(mediaResourceType, id))
            tellClipCannotLoad(kind);
        return false;
    }
    // A playlist or a reference would have the media host open other files
    // or reach the network in the clip's place: it is no clip to play.
    if (namesOtherMedia(guessFileKind(clip.data, clip.size))) {
        releaseResource(clip);
        tellClipCannotLoad(kind);
        return false;
    }
    MediaState& state = media();
    char name[clipFileCapacity];
    int length = std::snprintf(name, sizeof name, "%szorbe%d.%s", quiz.mediaFolder, id,
                               clipExtension(clip.data, clip.size));
    if (length < 0 || length >= static_cast<int>(sizeof name)) {
        // A cut name would write and later delete some other file.
        releaseResource(clip);
        return false;
    }
    std::memcpy(state.lastClipFile, name, static_cast<size_t>(length) + 1);
    state.lastClipWritten = false;

    // The clip's place is taken only where nothing stands: a pupil's file
    // of that name (or a link planted there) is never replaced. The clip
    // then goes to the program's own folder, as it does when the current
    // folder refuses new files.
    bool written = writeFreshFile(name, clip.data, clip.size);
    const std::string fileName = name + std::strlen(quiz.mediaFolder);
    if (!written && writeInScratchFolder(state, fileName.c_str(), clip, name)) {
        std::memcpy(state.lastClipFile, name, std::strlen(name) + 1);
        written = true;
    }
    state.lastClipWritten = written;
    releaseResource(clip);
    if (!written)
        tellClipCannotLoad(kind);
    return written;
}

const char* lastClipFile() {
    return media().lastClipFile;
}

void deleteLastClipFile() {
    MediaState& state = media();
    if (!state.lastClipWritten)
        return;
    std::vector<std::string>& files = state.scratchFiles;
    if (std::remove(state.lastClipFile) == 0)
        files.erase(std::remove(files.begin(), files.end(), state.lastClipFile), files.end());
    state.lastClipWritten = false;
}

void setClipFile(int slot, const char* fileName) {
    ClipSlot* entry = slotAt(slot);
    if (entry != nullptr && entry->player != nullptr)
        ui::setClipPlayerFile(entry->player, fileName);
}

void playClip(int slot) {
    ClipSlot* entry = slotAt(slot);
    if (entry != nullptr && entry->player != nullptr)
        ui::playClipPlayer(entry->player);
}

void stopClip(int slot) {
    ClipSlot* entry = slotAt(slot);
    if (entry != nullptr && entry->player != nullptr)
        ui::stopClipPlayer(entry->player);
}

void playQuestionClip(const QuizState& quiz, int question) {
    if (slotAt(question - 1) == nullptr)
        return;
    MediaState& state = media();
    for (int slot = 0; slot < maxQuestions; ++slot) {
        stopClip(slot);
        state.table[slot].state = clipStopped;
    }
    deleteLastClipFile();
    state.current = question;
    const int kind = quiz.quizMode == QuizMode::Audio ? clipKindAudio : clipKindVideo;
    if (!extractClip(quiz, questionMediaId(question), kind))
        return;
    // A fresh file for every play: the clip always starts from its beginning.
    setClipFile(question - 1, state.lastClipFile);
    playClip(question - 1);
    state.table[question - 1].state = clipPlaying;
}

void stopCurrentClip() {
    MediaState& state = media();
    ClipSlot* slot = slotAt(state.current - 1);
    if (slot == nullptr)
        return;
    slot->state = clipStopped;
    if (slot->player != nullptr) {
        stopClip(state.current - 1);
        deleteLastClipFile();
    }
}

void clipRefused(const QuizState& quiz, int question) {
    MediaState& state = media();
    ClipSlot* slot = slotAt(question - 1);
    if (slot == nullptr || question != state.current || slot->state != clipPlaying)
        return;
    slot->state = clipStopped;
    tellClipCannotLoad(quiz.quizMode == QuizMode::Audio ? clipKindAudio : clipKindVideo);
}

const ClipSlot& clipSlot(int slot) {
    static const ClipSlot none;
    const ClipSlot* entry = slotAt(slot);
    return entry != nullptr ? *entry : none;
}

int currentClip() {
    return media().current;
}
