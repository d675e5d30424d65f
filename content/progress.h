// The progress file: the typed answers, one line per answer edit, kept in
// the current directory under the program's own name with the extension
// "txt", so that a quiz can be left and resumed.
#pragma once

#include "content/quiz_state.h"
#include "resources/identifiers.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Line i holds answer edit answerEditOfField(i) (resources/identifiers.h),
// read back cut to answerFieldLimit characters; each line saved holds at
// most textMaxLength characters of its edit.

// How a program's name becomes its progress file's name.
enum class ProgressNaming {
    // Windows: the last three characters replaced by "txt" when the name
    // ends in a dot and three characters (Test.exe gives Test.txt), ".txt"
    // appended otherwise.
    ReplaceExtension,
    // Linux, where programs need no extension: ".txt" always appended, so
    // that quiz.001 and quiz.002 keep apart (quiz.001.txt, quiz.002.txt).
    AppendExtension,
};

// The file name for a program file name, its directory dropped. False when
// there is no name or it does not fit.
bool progressFileNameFor(const char* programPath, ProgressNaming naming, char* buffer,
                         int capacity);

// The same for the running program, by its platform's naming.
bool progressFileName(char* buffer, int capacity);

// Writes one line per answer edit of the question pane, in identifier order
// (answerCount × questionCount lines, each ended by CR LF; an edit that
// does not exist gives an empty line), then the lines of the file read at
// start-up beyond those (see keepUnsavedLines). The old file is replaced
// only once the new one is completely written, and keeps its permissions;
// a file the player may not write is left alone. A quiz without questions
// saves nothing and leaves the file as it was. False when the answers could
// not be written.
// A save remembers what it wrote in state.progressSeen.
bool saveProgress(QuizState& state);

// The saves the player makes ("Sauver", F2, closing) first ask whether to
// replace a file another window (or another computer, on a shared folder)
// has saved since this player read or last wrote it; declined, nothing is
// saved.
//
// "Sauver" and F2: a failure is told in a message box. True when the
// answers were saved.
bool saveProgressTellingFailure(QuizState& state);
// The save as the main window closes: when it fails or is declined, the
// player is asked whether to close without saving. True when the window
// may close.
bool saveProgressBeforeClosing(QuizState& state);

// The save the platform asks for where it may end the player without a
// Close (EventKind::KeepState): nothing is shown or asked. A file another
// window (another tab of a page) has saved since this player read or last
// wrote it is left as it is, since its answers cannot be replaced unasked;
// the next save the user makes asks. True when every answer this player
// shows is kept: saved now, or already in the file.
bool saveProgressQuietly(QuizState& state);

// Reading the file back while the answer edits are created.
struct ProgressReader {
    std::unique_ptr<uint8_t[]> contents; // null: no file, or an empty one
    size_t size = 0;
    size_t position = 0;
    bool olderName = false; // read from the name earlier players saved to
};

// The largest progress file read: a saved one holds at most 192 lines of
// 259 characters. A larger file is taken as unreadable.
constexpr size_t maxProgressFileSize = size_t{16} << 20;

// A missing, unreadable or empty file gives a reader without contents, whose
// every line is empty; so does anything but a plain file (a folder, a pipe,
// a device) and a file above maxProgressFileSize.
void openProgress(ProgressReader& reader);

// The next line, cut to 55 characters, into line with a terminating zero.
// Lines end at a carriage return; the rest of a longer line and everything
// up to the next line feed is skipped.
void readProgressLine(ProgressReader& reader, char line[answerFieldLimit + 1]);

// Keeps in state the lines of the file the reader holds beyond the
// answerCount × questionCount lines a save writes, as they were read: a
// player that shows fewer fields than the file has lines (another quiz's
// file, or a damaged player showing the sample quiz) must not lose them.
void keepUnsavedLines(QuizState& state, const ProgressReader& reader);

// Remembers in state what the file the player saves to held as it was
// read: nothing, when the reader holds a file of the older name.
void rememberProgressRead(QuizState& state, const ProgressReader& reader);

void closeProgress(ProgressReader& reader);
