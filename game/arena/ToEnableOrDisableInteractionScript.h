#pragma once

#include "host/Component.h"

namespace game {

// An animation event target that switches off its object's legacy animation.
class ToEnableOrDisableInteractionScript : public host::Behaviour {
    HOST_COMPONENT(ToEnableOrDisableInteractionScript, host::Behaviour)
public:
    void ToSetAnimation();
};

}  // namespace game
