// The checks of a clip file against its quiz and the player it goes into,
// by the kind of file its first bytes tell: a file that is no clip for the
// quiz is refused, one the player may not play is warned about.
#pragma once

#include "authoring/package_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The system of the player a quiz goes into: its clips reach a different
// media player on each.
enum class PlayerSystem {
    Linux,
    Windows,
    Web, // the browser plays the clips of a web player
};

// Errors: a picture, a text or another file that is no clip, or a clip of
// the other kind of quiz (a video in an audio quiz). Warnings: a format
// not known here, one the player names after another format (the Windows
// player) or one its media player does not play (MIDI on Linux; MIDI and
// the older video formats in a browser). field
// names the clip, as the findings of checkQuizPlays do.
void checkClip(const std::string& field, const uint8_t* data, size_t size, QuizMode mode,
               PlayerSystem player, std::vector<SourceFinding>& errors,
               std::vector<SourceFinding>& warnings);
