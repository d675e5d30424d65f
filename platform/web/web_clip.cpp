// The web backend's media host: the browser's own media elements
// (web_clip.js). The clip file the shell writes lives in the program's
// memory only; its bytes go to the page as a Blob of the type its name
// gives, played from an object URL inside the clip window's element (the
// video filling it, audio showing nothing). Unlike the desktop's hosts,
// this one hears the browser refuse a clip, and tells the shell.
#include "platform/clip_player.h"
#include "platform/web/web_internal.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
// Plays size bytes at bytes in the element of window, as a Blob of type
// (empty: none). Returns 0 when the browser cannot play that type at all.
int webPlayClip(uintptr_t player, uintptr_t window, int video, const uint8_t* bytes, int size,
                const char* type);
void webStopClip(uintptr_t player);
}

namespace ui {

struct ClipPlayer {
    Window* clipWindow = nullptr;
    bool video = false;
    std::string file; // set last
};

} // namespace ui

namespace {

using ui::ClipPlayer;

struct MediaHost {
    bool loaded = false;
    std::vector<std::unique_ptr<ClipPlayer>> players;
};

MediaHost& host() {
    static MediaHost state;
    return state;
}

bool known(const ClipPlayer* player) {
    for (const auto& each : host().players) {
        if (each.get() == player)
            return true;
    }
    return false;
}

// The media types of the clip files' names. MPEG program streams and ASF
// files are named for what they are; the other names also stand for the
// formats the clip's first bytes do not tell apart (Ogg and WebM files are
// named .MP3, MP4 files .MPG), so the browser is given no type for those
// and reads the bytes themselves.
struct ClipType {
    const char* extension;
    const char* type;
};
constexpr ClipType clipTypes[] = {
    {"WAV", "audio/wav"},       {"MID", "audio/midi"}, {"WMV", "video/x-ms-wmv"},
    {"AVI", "video/x-msvideo"}, {"MP3", ""},           {"MPG", ""},
};

const char* typeOfName(const std::string& file) {
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return "";
    for (const ClipType& each : clipTypes) {
        if (file.compare(dot + 1, std::string::npos, each.extension) == 0)
            return each.type;
    }
    return "";
}

bool readClip(const std::string& file, std::vector<uint8_t>& bytes) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return false;
    bytes.clear();
    uint8_t block[64 * 1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    return read;
}

void tellClipFailed(const ClipPlayer* player) {
    ui::Window* w = player->clipWindow;
    if (!web::isLive(w) || w->parent == nullptr)
        return;
    ui::postEvent(w->parent, ui::Event{ui::EventKind::Command, ui::notifyClipFailed, w->id});
}

// The clip window goes with its pane, and the clip it shows with it.
void clipWindowGone(void* data) {
    auto* player = static_cast<ClipPlayer*>(data);
    if (!known(player))
        return;
    webStopClip(reinterpret_cast<uintptr_t>(player));
    player->clipWindow = nullptr;
}

} // namespace

extern "C" {

// The browser could not play what the player was given last.
EMSCRIPTEN_KEEPALIVE void webClipFailed(uintptr_t handle) {
    auto* player = reinterpret_cast<ClipPlayer*>(handle);
    if (known(player))
        tellClipFailed(player);
}

} // extern "C"

namespace ui {

bool mediaHostStartup() {
    host().loaded = true;
    return true;
}

void mediaHostShutdown() {
    MediaHost& state = host();
    for (const auto& player : state.players)
        webStopClip(reinterpret_cast<uintptr_t>(player.get()));
    state.players.clear();
    state.loaded = false;
}

const char* mediaHostRemedy() {
    return "";
}

ClipPlayer* createClipPlayer(WindowHandle clipWindow, bool video) {
    MediaHost& state = host();
    if (!state.loaded || !web::isLive(clipWindow))
        return nullptr;
    auto player = std::make_unique<ClipPlayer>();
    player->clipWindow = clipWindow;
    player->video = video;
    clipWindow->destroyHook = clipWindowGone;
    clipWindow->destroyData = player.get();
    state.players.push_back(std::move(player));
    return state.players.back().get();
}

void setClipPlayerFile(ClipPlayer* player, const char* fileName) {
    if (known(player) && fileName != nullptr)
        player->file = fileName;
}

// The file is read whole at each play: the shell writes a fresh one for
// every play and deletes it when the clip stops, while the page's Blob
// keeps its own copy.
void playClipPlayer(ClipPlayer* player) {
    if (!known(player) || player->file.empty() || !web::isLive(player->clipWindow))
        return;
    std::vector<uint8_t> bytes;
    if (!readClip(player->file, bytes) || bytes.empty()) {
        tellClipFailed(player);
        return;
    }
    const auto handle = reinterpret_cast<uintptr_t>(player);
    if (webPlayClip(handle, reinterpret_cast<uintptr_t>(player->clipWindow), player->video ? 1 : 0,
                    bytes.data(), static_cast<int>(bytes.size()), typeOfName(player->file)) == 0)
        tellClipFailed(player);
}

void stopClipPlayer(ClipPlayer* player) {
    if (known(player))
        webStopClip(reinterpret_cast<uintptr_t>(player));
}

} // namespace ui
