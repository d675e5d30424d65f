/*
 * Reaches a player's record from any of its windows by climbing to the topmost parent and reading
 * the user data that window keeps.
 */
#include "shell/player.h"

Player* playerOf(ui::WindowHandle window) {
    while (ui::WindowHandle parent = ui::parentOf(window))
        window = parent;
    return static_cast<Player*>(ui::userData(window));
}
