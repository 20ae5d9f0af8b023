#pragma once

#include "host/Component.h"

namespace game {

// `DisableGAmeObject` hides its own object (an animation event or a button).
class SelfDiable : public host::Behaviour {
    HOST_COMPONENT(SelfDiable, host::Behaviour)
public:
    void DisableGAmeObject();
};

}  // namespace game
