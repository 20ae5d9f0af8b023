#pragma once

#include "host/Component.h"

namespace game {

// A marker the scenes carry; it does nothing.
class CommonOnScreenControl : public host::Behaviour {
    HOST_COMPONENT(CommonOnScreenControl, host::Behaviour)
};

}  // namespace game
