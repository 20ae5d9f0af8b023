#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace pkg::tpkit {

// What the player asks of a third-person character this frame, read from the virtual controls: the
// movement stick, and the aim and sprint buttons held.
//
// The stretch request: when the driving template's control hub holds a stretch request, the input shoots
// the hooks (every Grappler on `leftHook`, then on `rightHook`) and clears the request.
class ThirdPersonInput : public host::Behaviour {
    HOST_COMPONENT(ThirdPersonInput, host::Behaviour)
public:
    std::string move_axis = "Joystick";
    std::string aim_button = "Aim";
    std::string sprint_button = "Sprint";
    host::Ref<host::Object> leftHook;
    host::Ref<host::Object> rightHook;

    // x to the right, y forward, each -1..1.
    host::Vec2 move() const;
    bool aim() const;
    bool sprint() const;
    // Stretch requests answered so far.
    int stretches() const { return stretches_; }

    void on_frame() override;

private:
    int stretches_ = 0;
};

}  // namespace pkg::tpkit
