#pragma once

#include "host/Component.h"

namespace game {

// A marker the scenes carry; it does nothing.
class PlayerTriggerEnter : public host::Behaviour {
    HOST_COMPONENT(PlayerTriggerEnter, host::Behaviour)
};

}  // namespace game
