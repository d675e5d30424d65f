// The file services' hook for the tests of failing saves, not for the
// program: failReplaceStepForTesting makes every following replacement (and
// fresh write) fail at one step, as a full disk, a failing device or a
// crash would, until called again with ReplaceStep::None.
#pragma once

enum class ReplaceStep : int {
    None = 0,
    Create = 1, // the new file cannot be created
    Write = 2,  // writing stops after half of the bytes
    Flush = 3,  // the bytes cannot be brought to the disk
    Rename = 4, // the new file cannot take the old one's place
};

// For test messages.
inline const char* replaceStepText(ReplaceStep step) {
    switch (step) {
    case ReplaceStep::None: return "no failing step";
    case ReplaceStep::Create: return "creating the new file";
    case ReplaceStep::Write: return "writing the bytes";
    case ReplaceStep::Flush: return "bringing the bytes to the disk";
    case ReplaceStep::Rename: return "putting the new file in the old one's place";
    }
    return "unknown step";
}

void failReplaceStepForTesting(ReplaceStep step);
