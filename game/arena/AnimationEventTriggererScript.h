#pragma once

#include "host/Component.h"

namespace game {

// An animation event target that switches off its object's legacy animation.
class AnimationEventTriggererScript : public host::Behaviour {
    HOST_COMPONENT(AnimationEventTriggererScript, host::Behaviour)
public:
    void DisableAnimation();
};

}  // namespace game
