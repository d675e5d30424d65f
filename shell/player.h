// What start-up builds for the life of the player. The main window keeps
// it, so that a window of the player reaches the one quiz state through
// its own window.
#pragma once

#include "answers/answer_field.h"
#include "content/quiz_state.h"
#include "platform/ui.h"

// startPlayer hangs the record on the main window: it stays where it is
// until shutDownPlayer.
struct Player {
    QuizState* state = nullptr;
    ui::WindowHandle mainWindow = nullptr;
    ui::BrushHandle footerBrush = nullptr;
    // What the answer fields reach through their windows: the quiz, and the
    // shell's operations they call.
    FieldHost fields;
};

// The player of window: the record its main window keeps (the window
// itself, or the last of its parents). Null for a window of no running
// player.
Player* playerOf(ui::WindowHandle window);
