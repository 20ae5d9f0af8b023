/*
 * Keeps the component's object alive when another scene is loaded.
 */
#include "game/audio_loading/SoundManager.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(SoundManager) {}

void SoundManager::on_first_frame() {
    host::keep_across_loads(&object());
}

}  // namespace game
