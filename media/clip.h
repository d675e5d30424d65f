// Sound and video clips of the audio and video quizzes. The clip of
// question n is a whole media file in resource "IMG" questionMediaId(n). Starting it
// writes it out to a new file in the current directory (or, where that
// cannot be, in the program's own temporary folder), named after the type
// its first bytes show, and hands that file to the media host's player in
// the question's clip window. Only one clip file exists at a time: the one
// written last is deleted before the next is written, when the clip is
// stopped and when the question pane closes.
#pragma once

#include "content/quiz_state.h"
#include "platform/clip_player.h"
#include "platform/file_signatures.h"
#include "resources/identifiers.h"

#include <cstddef>
#include <cstdint>

// The video area of a block; audio clip windows have no size at all.
constexpr int videoWindowWidth = 260;
constexpr int videoWindowHeight = 200;
// Clip file names, terminating zero included.
constexpr int clipFileCapacity = 260;

// What extractClip writes: the kind chooses the message of a damaged clip.
constexpr int clipKindAudio = 1;
constexpr int clipKindVideo = 2;

constexpr int clipStopped = 0;
constexpr int clipPlaying = 1;

// One entry of the clip table per question: question n uses entry n - 1.
struct ClipSlot {
    ui::WindowHandle clipWindow = nullptr;
    ui::ClipPlayer* player = nullptr; // null when none could be made
    int state = clipStopped;
};

// The extension of a clip file, from the clip's first bytes; bytes past the
// end of a short clip match nothing.
const char* clipExtension(const uint8_t* data, size_t size);
// The kind of file that extension stands for. The platform's media player
// picks its decoder by the extension: a clip of another kind may not play.
FileKind clipNamedKind(const uint8_t* data, size_t size);
// Whether the kind has an extension of its own among those of the clip
// files.
bool clipNameFor(FileKind kind);

// Loads the media host in the audio and video modes; nothing otherwise.
// Starts the clip table and the last clip file afresh.
void mediaStartup(const QuizState& quiz);
// In the audio and video modes: destroys the main window (and with it the
// panes and clip windows still there), then releases the media host. The
// program's own clip folder goes, with the clip files it wrote there.
void mediaShutdown(const QuizState& quiz, ui::WindowHandle mainWindow);

// When a block could not be given its player, tells the user once that
// the quiz's clips cannot play here, and what would help.
void warnWhenClipsCannotPlay(const QuizState& quiz);

// Makes the clip window of question n at x, y in the pane (260 × 200 for
// video, 0 × 0 for audio) and its player. False when the player cannot be
// made: the window stays, without a player.
bool createClipHost(const QuizState& quiz, ui::WindowHandle pane, int question, int x, int y);

// Writes the clip in resource id to a file and names it in lastClipFile,
// which names the file before it is written. The file is made in the
// current folder (after mediaFolder) only where nothing stands under its
// name; otherwise, or when that folder refuses it, in a folder of the
// program's own in the system's temporary folder, removed with its clip
// files by mediaShutdown. False, silently, when there is no such clip.
// False, after telling the user the clip cannot be loaded, when the clip is
// listed without bytes, when it is a playlist or other list of media (which
// would have the media host open other files or addresses), or when
// neither folder takes the file.
bool extractClip(const QuizState& quiz, int id, int kind);
const char* lastClipFile();
// Deletes the file named by lastClipFile, if this program wrote it in this
// run.
void deleteLastClipFile();

// The player operations on slot n - 1; nothing for a slot without player.
void setClipFile(int slot, const char* fileName);
void playClip(int slot);
void stopClip(int slot);

// The question pane's clip buttons. Play: every clip stops, the last clip
// file goes, and question's clip is written and played from its beginning.
// Stop: the clip started last stops and its file goes; before any play,
// nothing.
void playQuestionClip(const QuizState& quiz, int question);
void stopCurrentClip();
// The media host found it cannot play question's clip (ui::notifyClipFailed):
// when that clip is the one playing, it counts as stopped and the user is
// told it cannot be loaded. A refusal of a clip stopped since says nothing.
void clipRefused(const QuizState& quiz, int question);

// The clip table and the question whose clip was started last (0: none).
const ClipSlot& clipSlot(int slot);
int currentClip();
