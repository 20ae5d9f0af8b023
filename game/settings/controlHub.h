#pragma once

#include "host/Component.h"

namespace game {

// A marker the scenes carry; it does nothing.
class controlHub : public host::Behaviour {
    HOST_COMPONENT(controlHub, host::Behaviour)
};

}  // namespace game
