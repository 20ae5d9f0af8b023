#include "game/audio_loading/ArenaSceneLoader.h"

#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(ArenaSceneLoader) {
    r.op<&ArenaSceneLoader::LoadLevel>("LoadLevel");
}

void ArenaSceneLoader::LoadLevel(std::string level) {
    host::log("SceneLoad 1");
    host::time::set_scale(1.0f);
    // The engine looks the name up in the build list and keeps the current scene on an unknown one.
    host::load_scene(level);
    host::log("SceneLoad 2");
    host::log("SceneLoad 3");
    host::log("SceneLoad 4");
    host::log("SceneLoad 5");
}

}  // namespace game
