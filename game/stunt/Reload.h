#pragma once

#include "host/Component.h"

namespace game {

// Reloads the current scene.
class Reload : public host::Behaviour {
    HOST_COMPONENT(Reload, host::Behaviour)
public:
    void ReloadScene();
};

}  // namespace game
