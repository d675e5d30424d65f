#include "content/progress.h"

#include "platform/system.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* progressExtension = "txt";
constexpr int extensionLength = 3;
constexpr uint8_t carriageReturn = 0x0D;
constexpr uint8_t lineFeed = 0x0A;
constexpr const char* lineEnd = "\r\n";

// Room for the program's full path, as the platform gives it.
constexpr int modulePathCapacity = 4096;

// Reads the whole file; false when it cannot be opened or read, when it is
// not a plain file (a pipe or a device planted under its name would hold
// the player at start-up, or never end), or when it is larger than any the
// player writes by far, as a file that cannot be mapped is where the whole
// file is mapped.
bool readFile(const char* name, std::unique_ptr<uint8_t[]>& contents, size_t& size) {
    std::vector<uint8_t> bytes;
    if (!readFileContents(name, maxProgressFileSize, bytes) || bytes.empty())
        return false;
    contents.reset(new (std::nothrow) uint8_t[bytes.size()]);
    if (!contents)
        return false;
    std::memcpy(contents.get(), bytes.data(), bytes.size());
    size = bytes.size();
    return true;
}

// Where the line holding position p ends: past its carriage return and the
// line feed that follows (the reader's rule: anything between them is
// dropped), or just past the end of the file, where every further line of
// a short file is read, and stays.
size_t endOfLine(const uint8_t* bytes, size_t size, size_t p) {
    while (p < size && bytes[p] != carriageReturn)
        ++p;
    while (p < size && bytes[p] != lineFeed)
        ++p;
    return std::min(p, size) + 1;
}

ProgressNaming hostNaming() {
    return programNamesCarryExtensions() ? ProgressNaming::ReplaceExtension
                                         : ProgressNaming::AppendExtension;
}

} // namespace

bool progressFileNameFor(const char* programPath, ProgressNaming naming, char* buffer,
                         int capacity) {
    if (!programPath || capacity <= 0)
        return false;
    const char* name = programPath;
    for (const char* c = programPath; *c; ++c) {
        if (*c == '\\' || *c == '/')
            name = c + 1;
    }
    size_t length = std::strlen(name);
    if (length == 0)
        return false;
    // Only a real extension is replaced: on systems whose programs have
    // none, cutting three characters would garble the name.
    bool hasExtension = naming == ProgressNaming::ReplaceExtension &&
                        length > static_cast<size_t>(extensionLength) &&
                        name[length - extensionLength - 1] == '.';
    size_t stem = hasExtension ? length - extensionLength : length;
    size_t total = hasExtension ? length : length + 1 + extensionLength;
    if (total >= static_cast<size_t>(capacity))
        return false;
    std::memcpy(buffer, name, stem);
    if (!hasExtension)
        buffer[stem++] = '.';
    std::memcpy(buffer + stem, progressExtension, extensionLength);
    buffer[total] = '\0';
    return true;
}

bool progressFileName(char* buffer, int capacity) {
    char path[modulePathCapacity];
    if (moduleFileName(path, modulePathCapacity) == 0)
        return false;
    return progressFileNameFor(path, hostNaming(), buffer, capacity);
}

namespace {

// What a save writes: one line per answer edit, then the lines kept from
// the file read at start-up.
std::string progressContents(const QuizState& state) {
    std::string contents;
    const int lines = answerFieldCount(state);
    for (int i = 0; i < lines; ++i) {
        char text[textCapacity] = {};
        ui::WindowHandle edit = ui::findControl(state.questionPane, answerEditOfField(i + 1));
        int length = edit ? ui::getText(edit, text, sizeof text) : 0;
        if (length > 0)
            contents.append(text, static_cast<size_t>(length));
        contents += lineEnd;
    }
    return contents + state.progressKept;
}

} // namespace

bool saveProgress(QuizState& state) {
    // Nothing to save, and whatever the file holds belongs to some quiz.
    if (answerFieldCount(state) <= 0)
        return true;
    char name[modulePathCapacity];
    if (!progressFileName(name, modulePathCapacity))
        return false;
    std::string contents = progressContents(state);
    if (!replaceFileContents(name, reinterpret_cast<const uint8_t*>(contents.data()),
                             contents.size()))
        return false;
    state.progressSeen = std::move(contents);
    return true;
}

namespace {

// "Les réponses n'ont pas pu être enregistrées dans NAME."
std::string saveFailureText() {
    char name[modulePathCapacity] = "";
    progressFileName(name, modulePathCapacity);
    return std::string("Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9"
                       "es dans ") +
           name + ".";
}

constexpr const char* saveFailureCaption = "Zorbe";
constexpr const char* closeAnywayQuestion = "Fermer sans enregistrer ?";

// Whether the file holds answers this player has not seen. A file gone,
// emptied or unreadable holds none to lose.
bool changedElsewhere(const QuizState& state, const char* name) {
    std::vector<uint8_t> bytes;
    if (!readFileContents(name, maxProgressFileSize, bytes) || bytes.empty())
        return false;
    return bytes.size() != state.progressSeen.size() ||
           std::memcmp(bytes.data(), state.progressSeen.data(), bytes.size()) != 0;
}

// "Les réponses de NAME ont été modifiées par une autre fenêtre depuis leur
// ouverture." and "Les remplacer par celles de cette fenêtre ?"
bool mayReplaceOtherAnswers(const char* name) {
    const std::string question = std::string("Les r\xE9ponses de ") + name +
                                 " ont \xE9t\xE9 modifi\xE9"
                                 "es par une autre fen\xEAtre depuis leur ouverture.\n"
                                 "Les remplacer par celles de cette fen\xEAtre ?";
    return ui::askYesNo(question.c_str(), saveFailureCaption, ui::MessageIcon::Warning);
}

enum class SaveOutcome { Saved, Failed, Declined };

// A save the user asked for or the closing one; the platform is told of
// each that is made, and why.
SaveOutcome saveAskingFirst(QuizState& state, ui::SaveReason reason) {
    char name[modulePathCapacity];
    // A quiz without answers writes no file, and has none to ask about.
    const bool writesFile =
        answerFieldCount(state) > 0 && progressFileName(name, modulePathCapacity);
    if (writesFile && changedElsewhere(state, name) && !mayReplaceOtherAnswers(name))
        return SaveOutcome::Declined;
    if (!saveProgress(state) || (writesFile && !ui::progressSaved(name, reason)))
        return SaveOutcome::Failed;
    return SaveOutcome::Saved;
}

} // namespace

bool saveProgressTellingFailure(QuizState& state) {
    const SaveOutcome outcome = saveAskingFirst(state, ui::SaveReason::UserAsked);
    if (outcome == SaveOutcome::Failed)
        ui::messageBox(saveFailureText().c_str(), saveFailureCaption, ui::MessageIcon::Error);
    return outcome == SaveOutcome::Saved;
}

bool saveProgressBeforeClosing(QuizState& state) {
    switch (saveAskingFirst(state, ui::SaveReason::Closing)) {
    case SaveOutcome::Saved: return true;
    case SaveOutcome::Declined:
        return ui::askYesNo(closeAnywayQuestion, saveFailureCaption, ui::MessageIcon::Warning);
    case SaveOutcome::Failed: break;
    }
    std::string question = saveFailureText() + "\n" + closeAnywayQuestion;
    return ui::askYesNo(question.c_str(), saveFailureCaption, ui::MessageIcon::Warning);
}

bool saveProgressQuietly(QuizState& state) {
    if (answerFieldCount(state) <= 0)
        return true;
    char name[modulePathCapacity];
    if (!progressFileName(name, modulePathCapacity))
        return false;
    // Nobody is there to be asked whether another window's answers may go:
    // they stay, and this window's are kept only if it has none of its own
    // beyond what it read or wrote.
    if (changedElsewhere(state, name))
        return progressContents(state) == state.progressSeen;
    return saveProgress(state) && ui::progressSaved(name, ui::SaveReason::Quiet);
}

void openProgress(ProgressReader& reader) {
    reader.contents.reset();
    reader.size = 0;
    reader.position = 0;
    reader.olderName = false;
    char path[modulePathCapacity];
    char name[modulePathCapacity];
    if (moduleFileName(path, modulePathCapacity) == 0 ||
        !progressFileNameFor(path, hostNaming(), name, modulePathCapacity))
        return;
    ui::progressOpening(name);
    // Where programs once had their extension replaced too (quiz.run gave
    // quiz.txt), a player finding no file of its own reads that one; it saves
    // under its own name and never changes the old file, which another
    // player may still use.
    char older[modulePathCapacity];
    if (hostNaming() == ProgressNaming::AppendExtension && !pathExists(name) &&
        progressFileNameFor(path, ProgressNaming::ReplaceExtension, older, modulePathCapacity) &&
        pathExists(older)) {
        std::memcpy(name, older, std::strlen(older) + 1);
        reader.olderName = true;
    }
    if (!readFile(name, reader.contents, reader.size)) {
        reader.contents.reset();
        reader.size = 0;
    }
}

void readProgressLine(ProgressReader& reader, char line[answerFieldLimit + 1]) {
    const uint8_t* bytes = reader.contents.get();
    size_t size = bytes ? reader.size : 0;
    size_t p = reader.position;
    int copied = 0;
    while (p < size && bytes[p] != carriageReturn && copied < answerFieldLimit)
        line[copied++] = static_cast<char>(bytes[p++]);
    line[copied] = '\0';
    // The rest of a line longer than an edit accepts is dropped.
    reader.position = endOfLine(bytes, size, p);
}

void keepUnsavedLines(QuizState& state, const ProgressReader& reader) {
    state.progressKept.clear();
    const uint8_t* bytes = reader.contents.get();
    size_t size = bytes ? reader.size : 0;
    size_t p = 0;
    const int saved = answerFieldCount(state);
    for (int i = 0; i < saved && p < size; ++i)
        p = endOfLine(bytes, size, p);
    if (p < size)
        state.progressKept.assign(reinterpret_cast<const char*>(bytes + p), size - p);
}

void rememberProgressRead(QuizState& state, const ProgressReader& reader) {
    state.progressSeen.clear();
    if (reader.contents && !reader.olderName)
        state.progressSeen.assign(reinterpret_cast<const char*>(reader.contents.get()),
                                  reader.size);
}

void closeProgress(ProgressReader& reader) {
    reader.contents.reset();
    reader.size = 0;
    reader.position = 0;
}
