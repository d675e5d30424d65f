// The header pane: score, reward code, title, explanation, author, link,
// "Sauver" and, in picture mode, "Cacher".
#pragma once

#include "platform/ui.h"
#include "resources/identifiers.h"

ui::Result headerPaneProc(ui::WindowHandle pane, const ui::Event& event);
