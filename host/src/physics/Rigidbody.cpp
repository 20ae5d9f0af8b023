/*
 * Records what callers ask of a body and leaves velocity and transform untouched. Continuous modes
 * add to the acceleration sums and instant modes to the velocity-change sums, so several calls
 * accumulate; the relative and explosion variants compute a vector and hand it to the basic ones.
 * Enabling and disabling tell the physics service that its bodies changed.
 */
#include "host/physics.h"

namespace host {

namespace {
// Zero, negative and NaN masses all fail the comparison and become 1e-7, so the divisions below do
// not meet a zero.
float safe_mass(float m) {
    return m > 1e-7f ? m : 1e-7f;
}
}  // namespace

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // A force of 10 on a mass of 2 adds 5 here; the same value as an Impulse adds 5 to
            // delta_v_ instead.
            accel_ += f / safe_mass(mass);
            break;
        case ForceMode::Acceleration:
            accel_ += f;
            break;
        case ForceMode::Impulse:
            delta_v_ += f / safe_mass(mass);
            break;
        case ForceMode::VelocityChange:
            delta_v_ += f;
            break;
    }
}

void Rigidbody::add_relative_force(Vec3 f, ForceMode mode) {
    add_force(transform().rotation() * f, mode);
}

// The inertia is taken as the mass about every axis: enough for spins and tumbles the game asks for.
void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            angular_accel_ += t / safe_mass(mass);
            break;
        case ForceMode::Acceleration:
            angular_accel_ += t;
            break;
        case ForceMode::Impulse:
            delta_w_ += t / safe_mass(mass);
            break;
        case ForceMode::VelocityChange:
            delta_w_ += t;
            break;
    }
}

void Rigidbody::add_relative_torque(Vec3 t, ForceMode mode) {
    add_torque(transform().rotation() * t, mode);
}

void Rigidbody::add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier,
                                    ForceMode mode) {
    const Vec3 body = transform().position();
    const float d = distance(body, position);
    if (radius > 0.0f && d > radius) return;
    // Falls off linearly: at distance 2.5 with radius 10 the push is 0.75 of the force. A radius
    // of zero or less means no cutoff and full force.
    const float falloff = radius > 0.0f ? 1.0f - d / radius : 1.0f;
    // Lowering the source tilts the push upwards, while the falloff keeps using the real position.
    Vec3 dir = normalized(body - (position - Vec3::up() * upwards_modifier));
    if (dir == Vec3{}) dir = Vec3::up();
    add_force(dir * (force * falloff), mode);
}

void Rigidbody::move_position(Vec3 p) {
    // Unlike forces, targets do not add up: a later call replaces the earlier one.
    move_to_ = p;
    moving_ = true;
}

void Rigidbody::move_rotation(Quat q) {
    turn_to_ = normalized(q);
    turning_ = true;
}

void Rigidbody::on_enable() {
    auto& s = world().ensure_service<PhysicsService>();
    s.attach(world());
    s.bodies_changed();
}

void Rigidbody::on_disable() {
    if (auto* s = world().service<PhysicsService>()) s->bodies_changed();
}

HOST_REGISTER(Rigidbody) {
    r.field<&Rigidbody::mass>("mass").range(1e-7, 1e9);
    r.field<&Rigidbody::drag>("drag").range(0.0, 1e9);
    r.field<&Rigidbody::angular_drag>("angularDrag").range(0.0, 1e9);
    r.field<&Rigidbody::use_gravity>("useGravity");
    r.field<&Rigidbody::is_kinematic>("isKinematic");
    r.field<&Rigidbody::constraints>("constraints").range(0, freeze_all);
    r.field<&Rigidbody::velocity>("velocity");
    r.field<&Rigidbody::angular_velocity>("angularVelocity");
}

}  // namespace host
