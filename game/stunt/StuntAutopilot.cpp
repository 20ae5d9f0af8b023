/*
 * Remembers the car's starting x and, on each physics step, steers back toward it through the car
 * controller on the same object.
 */
#include "game/stunt/StuntAutopilot.h"

#include <algorithm>

#include "packages/vehicle/CarController.h"

namespace game {

host::ClassValue<bool> StuntAutopilot::drive{false};

HOST_REGISTER(StuntAutopilot) {
    r.value<&StuntAutopilot::drive>("drive");
    r.field<&StuntAutopilot::throttle>("throttle").range(-1.0, 1.0);
    r.state<&StuntAutopilot::line_x_>("lineX");
}

void StuntAutopilot::on_first_frame() {
    line_x_ = transform().position().x;
}

// The courses run along +Z: steer back onto the line and straight along it.
void StuntAutopilot::on_physics_step() {
    if (!drive.get()) return;
    auto* car = object().get_component<pkg::vehicle::CarController>();
    if (!car || !car->canControl || !car->engineRunning) return;
    float yaw = transform().euler_angles().y;
    // 350 degrees becomes -10, a small turn rather than a huge one.
    if (yaw > 180.0f) yaw -= 360.0f;
    const float off = transform().position().x - line_x_;
    // An offset of 1 with a yaw of 5 gives -(0.4 + 0.4) = -0.8; larger errors clamp at full
    // steering.
    car->set_input(throttle, std::clamp(-(off * 0.4f + yaw * 0.08f), -1.0f, 1.0f), 0.0f);
}

}  // namespace game
