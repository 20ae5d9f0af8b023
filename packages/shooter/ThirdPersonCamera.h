#pragma once

#include "host/Component.h"

namespace pkg::shooter {

// The over-the-shoulder camera; the game sets its turn speeds from the sensitivity setting.
class ThirdPersonCamera : public host::Behaviour {
    HOST_COMPONENT(ThirdPersonCamera, host::Behaviour)
public:
    float horizontal_speed = 1.0f;
    float vertical_speed = 1.0f;
};

}  // namespace pkg::shooter
