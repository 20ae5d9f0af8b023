#pragma once

#include "host/Component.h"
#include "host/Sequence.h"

namespace game {

// Each time enabled: hides its own object `time` seconds later.
class DisableObject : public host::Behaviour {
    HOST_COMPONENT(DisableObject, host::Behaviour)
public:
    float time = 0.0f;  // seconds

    void on_enable() override;
};

// Hides its object after `seconds` of scaled time; a hide in between ends the wait.
host::Sequence HideSelfAfter(host::Behaviour* self, double seconds);

}  // namespace game
