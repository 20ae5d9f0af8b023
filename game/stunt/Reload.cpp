/*
 * Loads the active scene again by its name when ReloadScene runs.
 */
#include "game/stunt/Reload.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Reload) {
    r.op<&Reload::ReloadScene>("ReloadScene");
}

void Reload::ReloadScene() {
    host::load_scene(host::active_scene_name());
}

}  // namespace game
