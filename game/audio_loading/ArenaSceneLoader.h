#pragma once

#include <string>

#include "packages/loading/LoadingScreen.h"

namespace game {

// The arena scenes' loader: resets the pause and loads the named scene.
class ArenaSceneLoader : public pkg::loading::LoadingScreen {
    HOST_COMPONENT(ArenaSceneLoader, pkg::loading::LoadingScreen)
public:
    void LoadLevel(std::string level);
};

}  // namespace game
