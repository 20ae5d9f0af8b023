#pragma once

#include "host/Component.h"
#include "host/Sequence.h"

namespace game {

// Waits delayInTime seconds of scaled time on its first frame; nothing follows the wait.
class AdsCallInvoke : public host::Behaviour {
    HOST_COMPONENT(AdsCallInvoke, host::Behaviour)
public:
    float delayInTime = 0.0f;

    void on_first_frame() override;

private:
    host::Sequence Wait(float seconds);
};

}  // namespace game
