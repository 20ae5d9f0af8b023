#pragma once

#include <string>

#include "host/Component.h"
#include "host/math.h"

namespace pkg::tpkit {

// What the player asks of a third-person character this frame, read from the virtual controls: the
// movement stick, and the aim and sprint buttons held.
class ThirdPersonInput : public host::Behaviour {
    HOST_COMPONENT(ThirdPersonInput, host::Behaviour)
public:
    std::string move_axis = "Joystick";
    std::string aim_button = "Aim";
    std::string sprint_button = "Sprint";

    // x to the right, y forward, each -1..1.
    host::Vec2 move() const;
    bool aim() const;
    bool sprint() const;
};

}  // namespace pkg::tpkit
