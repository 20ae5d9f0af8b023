#pragma once

#include "host/Component.h"
#include "host/Registry.h"

namespace game {

// A driver for scripted runs: on the stunt car, while `drive` is set and the car can be driven, full
// throttle and the steering that keeps it on its course's line (the line through where it was placed,
// along the way it faced).
class StuntAutopilot : public host::Behaviour {
    HOST_COMPONENT(StuntAutopilot, host::Behaviour)
public:
    static host::ClassValue<bool> drive;  // run-wide, so that a revived car drives on
    float throttle = 1.0f;

    void on_first_frame() override;
    void on_physics_step() override;

private:
    float line_x_ = 0.0f;
};

}  // namespace game
