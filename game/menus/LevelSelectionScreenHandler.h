#pragma once

#include "host/Component.h"

namespace game {

// On each level button: the button's name and its number text both give the level number.
class LevelSelectionScreenHandler : public host::Behaviour {
    HOST_COMPONENT(LevelSelectionScreenHandler, host::Behaviour)
public:
    void LevelClick(host::Object* level);
};

}  // namespace game
