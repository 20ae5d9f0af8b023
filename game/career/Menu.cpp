/*
 * Registers Play as an operation that hands scene number 1 to the host's loader.
 */
#include "game/career/Menu.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Menu) {
    r.op<&Menu::Play>("Play");
}

void Menu::Play() {
    host::load_scene(1);
}

}  // namespace game
