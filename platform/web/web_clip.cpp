// The web backend's media host: none yet. The shell tells the user that
// clips cannot play, as it does where the desktop has no media library.
#include "platform/clip_player.h"

namespace ui {

struct ClipPlayer {};

bool mediaHostStartup() {
    return false;
}

void mediaHostShutdown() {}

const char* mediaHostRemedy() {
    return "";
}

ClipPlayer* createClipPlayer(WindowHandle, bool) {
    return nullptr;
}

void setClipPlayerFile(ClipPlayer*, const char*) {}
void playClipPlayer(ClipPlayer*) {}
void stopClipPlayer(ClipPlayer*) {}

} // namespace ui
