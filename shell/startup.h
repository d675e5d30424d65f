// Start-up, the main window and shutdown.
#pragma once

#include "content/quiz_state.h"
#include "platform/ui.h"
#include "resources/identifiers.h"
#include "shell/player.h"

constexpr const char* mainWindowClass = "Zorbe";
constexpr int mainWindowWidth = 930;
constexpr int mainWindowHeight = 600;

// The header and question panes' width in a main window's client width.
constexpr int paneWidthIn(int clientWidth) {
    return clientWidth - 11;
}

// Start-up up to the message loop, into player, which the main window then
// keeps (shell/player.h). False when the main window class could not be
// registered (the user has been told; nothing else exists then).
bool startPlayer(Player& player);
// Everything after the message loop, in order; the main window, where it
// outlives the player, no longer leads to it.
void shutDownPlayer(Player& player);

// Starts the player and runs its message loop; the player ends with the
// loop. Returns the exit code (0 at once where the loop runs on).
int runPlayer();

ui::Result mainWindowProc(ui::WindowHandle window, const ui::Event& event);
