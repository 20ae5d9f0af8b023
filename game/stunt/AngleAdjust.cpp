/*
 * Switches the car between two modes on every physics step, depending on whether one of four
 * downward rays finds ground. On the ground its rotation is left free and the air time is cleared.
 * In the air, yaw and roll are frozen and a torque chosen from the pitch angle is applied.
 */
#include "game/stunt/AngleAdjust.h"

#include "host/World.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(AngleAdjust) {
    r.field<&AngleAdjust::wheelReach>("wheelReach").range(0.0, 10.0);
    r.state<&AngleAdjust::jump_time>("jump_time");
    r.state<&AngleAdjust::individual_jump_time>("individual_jump_time");
    r.state<&AngleAdjust::drift_time>("drift_time");
    r.state<&AngleAdjust::rb_>("rb");
    r.state<&AngleAdjust::angles_>("angles");
    r.state<&AngleAdjust::right_>("right");
}

void AngleAdjust::on_first_frame() {
    // Until this has run, or when there is no body, the physics step returns at once.
    rb_ = object().get_component<host::Rigidbody>();
}

// The four wheels stand at the corners of the car's floor; a ray from just above each one finds ground.
bool AngleAdjust::grounded() const {
    const host::Transform& t = transform();
    const host::Vec3 up = t.up();
    auto& physics = host::World::current().ensure_service<host::PhysicsService>();
    for (float sx : {-0.8f, 0.8f})
        for (float sz : {-1.6f, 1.6f}) {
            // The ray starts 0.2 above the floor and is 0.2 + wheelReach long, so with the default
            // 0.3 it ends 0.3 below the floor.
            const host::Vec3 wheel = t.position() + t.right() * sx + t.forward() * sz + up * 0.2f;
            host::RaycastHit hit;
            if (physics.raycast(wheel, -up, 0.2f + wheelReach, host::default_raycast_layers, hit) &&
                hit.collider && hit.collider->attached_body() != rb_.get())
                return true;
        }
    return false;
}

void AngleAdjust::on_physics_step() {
    host::Rigidbody* rb = rb_.get();
    if (!rb) return;
    angles_ = transform().euler_angles();
    right_ = transform().right();
    if (grounded()) {
        individual_jump_time = 0.0f;
        rb->constraints = host::constraints_none;
        return;
    }
    individual_jump_time += host::time::fixed_delta();
    // Set afresh on each airborne step, which also lifts the full freeze below once the pitch has
    // come back.
    rb->constraints = host::freeze_rotation_y | host::freeze_rotation_z;
    const float x = angles_.x;
    const host::Vec3 r{right_.x, 0.0f, 0.0f};
    // Pitch is read as 0..360, so a small negative tilt shows up just under 360. At 300 the factor
    // is 1000, at 357 or 8 there is no torque, at 12 it is -800, and at 20 it is -800 with all
    // rotation frozen.
    if (x > 280.0f && x < 360.0f) {
        if (x < 355.0f) rb->add_relative_torque(r * 1000.0f);
    } else if (x > 0.0f && x < 360.0f) {
        if (x > 10.0f) rb->add_relative_torque(r * -800.0f);
        if (x > 15.0f) rb->constraints = host::freeze_rotation;
    }
}

}  // namespace game
