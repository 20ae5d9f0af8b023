#pragma once

#include "host/Component.h"

namespace game {

// A marker the scenes carry; it does nothing.
class DisableScripts : public host::Behaviour {
    HOST_COMPONENT(DisableScripts, host::Behaviour)
};

}  // namespace game
