// The media host: the platform's player of sound and video files, hosted in
// the clip window of a question's block. The player hands it files it has
// written out itself and asks it to play and to stop; it never decodes a
// clip and never waits for one. Backends: platform/win32 (the system's media
// player control), platform/fltk (a media library loaded at run time) and
// platform/memory (tests: every call recorded, failures on request).
#pragma once

#include "platform/ui.h"

namespace ui {

// One player per clip window, opaque, defined by each backend. A player
// lives until mediaHostShutdown.
struct ClipPlayer;

// Loads the media host for the whole run; the audio and video quizzes only.
// False when it cannot be loaded: every player creation then fails.
bool mediaHostStartup();
// Ends every player and releases the media host. Players must not be used
// afterwards.
void mediaHostShutdown();

// What the user can do to give this computer a media host, as a line of the
// message that says clips cannot play; empty when there is nothing to say.
const char* mediaHostRemedy();

// A player for the clip window. With video, the pictures fill the window's
// inside, without any control of the player's own; without, the window
// shows nothing. Null when no player can be made (no media host).
ClipPlayer* createClipPlayer(WindowHandle clipWindow, bool video);
// The file the next play starts, named as the program's file functions name
// it (Windows-1252 bytes, relative to the current directory or absolute).
// The player hands over local media files only; a host opens the file as
// such, never as an address, a playlist or a reference to other files.
void setClipPlayerFile(ClipPlayer* player, const char* fileName);
// Plays the file set last from its beginning and returns at once, the clip
// going on playing. A host that learns it cannot open or play the file
// tells the clip window's parent with a posted Command event: id the clip
// window's, code notifyClipFailed, once for each play. The desktop's hosts
// cannot tell: a file they cannot play goes unnoticed there.
void playClipPlayer(ClipPlayer* player);
constexpr int notifyClipFailed = 0x0100;
// Ends playback; nothing happens for a player that is not playing. The
// pane deletes the clip file right after, so a host should let go of it.
void stopClipPlayer(ClipPlayer* player);

} // namespace ui
