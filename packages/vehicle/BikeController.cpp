/*
 * Drives a bike by rewriting its body's velocity on each physics step, from inputs that stay in
 * force until something changes them. The camera reads the bike's transform in the late frame and
 * writes only its own.
 */
#include "packages/vehicle/BikeController.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"
#include "host/physics.h"

namespace pkg::vehicle {

HOST_REGISTER(BikeController) {
    r.state<&BikeController::motorInput>("motorInput");
    r.state<&BikeController::steerInput>("steerInput");
    r.field<&BikeController::canControl>("canControl");
    r.field<&BikeController::max_speed>("maxSpeed").range(0.0, 1000.0);
    r.field<&BikeController::acceleration>("acceleration").range(0.0, 1000.0);
    r.field<&BikeController::roll_drag>("rollDrag").range(0.0, 1000.0);
    r.field<&BikeController::turn_rate>("turnRate").range(0.0, 3600.0);
}

HOST_REGISTER(BikeChaseCamera) {
    r.field<&BikeChaseCamera::target>("target");
    r.field<&BikeChaseCamera::distance>("distance").range(0.0, 1000.0);
    r.field<&BikeChaseCamera::height>("height").range(-1000.0, 1000.0);
}

float BikeController::speed() const {
    const host::Rigidbody* b = body_.get();
    return b ? host::dot(b->velocity, transform().forward()) : 0.0f;
}

void BikeController::on_create() {
    body_ = object().get_component<host::Rigidbody>();
}

void BikeController::on_physics_step() {
    host::Rigidbody* b = body_.get();
    if (!b || b->is_kinematic) return;
    const float dt = host::time::fixed_delta();
    // A non-finite input, or any input while canControl is off, counts as 0, so the bike coasts
    // and no NaN gets into the velocity.
    const float motor = canControl && std::isfinite(motorInput) ? std::clamp(motorInput, -1.0f, 1.0f) : 0.0f;
    const float steer = canControl && std::isfinite(steerInput) ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    float v = speed();
    if (motor != 0.0f)
        v += motor * acceleration * dt;
    else
        v = v > 0.0f ? std::max(0.0f, v - roll_drag * dt) : std::min(0.0f, v + roll_drag * dt);
    // Reverse is held to a fifth of the top speed: with max_speed 25, v stays within -5 to 25.
    v = std::clamp(v, -max_speed * 0.2f, max_speed);
    const host::Vec3 fwd = transform().forward();
    // Sideways speed is dropped, so the bike does not slide; the vertical speed is carried over so
    // that falling goes on.
    b->velocity = fwd * v + host::Vec3{0.0f, b->velocity.y, 0.0f};
    if (steer != 0.0f && v != 0.0f) {
        // The turn grows with speed up to 10 m/s and is flat beyond: full steer at 5 m/s turns at
        // 35 of the 70 degrees per second. A negative v turns the other way, as steering does in
        // reverse.
        const float yaw = steer * turn_rate * dt * std::clamp(v / 10.0f, -1.0f, 1.0f);
        transform().set_rotation(transform().rotation() * host::euler({0.0f, yaw, 0.0f}));
    }
}

void BikeChaseCamera::on_late_frame() {
    const BikeController* bike = target.get();
    if (!bike) return;
    const host::Transform& t = bike->transform();
    transform().set_position(t.position() - t.forward() * distance + host::Vec3{0.0f, height, 0.0f});
    // Only the heading is copied, so a pitching or leaning bike does not tilt the view.
    transform().set_rotation(host::euler({0.0f, t.euler_angles().y, 0.0f}));
}

}  // namespace pkg::vehicle
