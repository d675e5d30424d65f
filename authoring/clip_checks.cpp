/*
 * Checks a sound or video clip given for an audio or video quiz, pushing findings about the named
 * field into errors or warnings. The clip's kind is guessed from its bytes: an unknown kind gives
 * a warning, and a kind of the wrong family gives the only error. After that, the target player
 * decides whether any playback warning is added. kindList builds each message's list of kinds to
 * convert to, keeping the kinds of one family that a predicate passes.
 */
#include "authoring/clip_checks.h"

#include "media/clip.h"
#include "platform/file_signatures.h"

namespace {

// The kinds the Linux player's media library does not play: it has no
// MIDI synthesizer.
bool linuxPlays(FileKind kind) {
    // Only MIDI is refused. Callers check the family first, so kinds of other families never reach
    // this test.
    return kind != FileKind::Midi;
}

// The kinds the browsers do not play in their media elements: MIDI,
// whose sound needs a synthesizer they lack, and the video files of the
// older desktop formats.
bool browsersPlay(FileKind kind) {
    return kind != FileKind::Midi && kind != FileKind::Avi && kind != FileKind::Asf &&
           kind != FileKind::Mpeg;
}

// "WAVE, MIDI, MP3 or Ogg": the kinds of family that keep passes.
std::string kindList(FileFamily family, bool (*keep)(FileKind)) {
    std::vector<const char*> names;
    // Walks every value from 0 to lastFileKind, so names follow the enum's numeric order.
    for (int k = 0; k <= static_cast<int>(lastFileKind); ++k) {
        const FileKind kind = static_cast<FileKind>(k);
        if (fileKindFamily(kind) == family && keep(kind))
            names.push_back(fileKindText(kind));
    }
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

// Keeps every kind, for listing all the kinds a quiz takes.
bool anyKind(FileKind) {
    return true;
}

// What a file is, for a message: "a JPEG picture", "a video clip (AVI)".
std::string whatItIs(FileKind kind) {
    const std::string name = fileKindText(kind);
    // Other and Unknown fall through to the generic "a NAME file".
    switch (fileKindFamily(kind)) {
    case FileFamily::Picture: return "a " + name + " picture";
    case FileFamily::Sound: return "a sound clip (" + name + ")";
    case FileFamily::Video: return "a video clip (" + name + ")";
    case FileFamily::Other:
    case FileFamily::Unknown: break;
    }
    return "a " + name + " file";
}

} // namespace

void checkClip(const std::string& field, const uint8_t* data, size_t size, QuizMode mode,
               PlayerSystem player, std::vector<SourceFinding>& errors,
               std::vector<SourceFinding>& warnings) {
    const bool audio = mode == QuizMode::Audio;
    // Any mode other than Audio is checked as a video quiz.
    const FileFamily wanted = audio ? FileFamily::Sound : FileFamily::Video;
    const std::string takes = std::string(audio ? "an audio quiz" : "a video quiz") + " takes " +
                              kindList(wanted, anyKind) + " files";
    const FileKind kind = guessFileKind(data, size);
    // An unknown format is only a warning, since the player may still play it.
    if (kind == FileKind::Unknown) {
        warnings.push_back(
            {field, "is in a format not known here: " + takes + "; make sure the player plays it"});
        return;
    }
    // A clip of the wrong family stops here, before any player check runs.
    if (fileKindFamily(kind) != wanted) {
        errors.push_back({field, "is " + whatItIs(kind) + ", not " +
                                     (audio ? "a sound clip: " : "a video clip: ") + takes});
        return;
    }
    const std::string name = fileKindText(kind);
    // The warning fires when the kind the written-out file name stands for differs from the kind
    // read from the bytes. Its suggestions are the kinds clipNameFor keeps.
    if (player == PlayerSystem::Windows && clipNamedKind(data, size) != kind)
        warnings.push_back({field, "is " + name + ", which the Windows player writes out as a ." +
                                       clipExtension(data, size) +
                                       " file, and the system's media player picks its decoder by "
                                       "that name: it may not play; convert it to " +
                                       kindList(wanted, clipNameFor)});
    // player holds one value, so at most one of the three player warnings is added.
    if (player == PlayerSystem::Linux && !linuxPlays(kind))
        warnings.push_back({field, "is " + name +
                                       ", which the Linux player's media library does not play; "
                                       "convert it to " +
                                       kindList(wanted, linuxPlays)});
    if (player == PlayerSystem::Web && !browsersPlay(kind))
        warnings.push_back({field, "is " + name +
                                       ", which browsers do not play: the web player tells the "
                                       "pupil it cannot be loaded; convert it to " +
                                       kindList(wanted, browsersPlay)});
}
