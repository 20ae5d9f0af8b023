#pragma once

#include "host/Component.h"

namespace game {

// A placement marker without behaviour.
class Banner2Request : public host::Behaviour {
    HOST_COMPONENT(Banner2Request, host::Behaviour)
};

}  // namespace game
