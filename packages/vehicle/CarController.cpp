/*
 * Turns stored throttle, steer and brake values into a body velocity on each physics step.
 * set_input() only records the values; on_physics_step() decides whether the car may drive and
 * along which direction, and drive() does the arithmetic for both flat and ground-following modes.
 * The static active slot is shared with the code that puts the player in a car, and
 * active_player_vehicle() reads it first.
 */
#include "packages/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"
#include "host/audio.h"
#include "host/physics.h"

namespace pkg::vehicle {

host::ClassSlot<CarController> CarController::active;

HOST_REGISTER(CarController) {
    r.field<&CarController::canControl>("canControl");
    r.field<&CarController::engineRunning>("engineRunning");
    r.field<&CarController::isPlayerVehicle>("isPlayerVehicle");
    r.field<&CarController::max_speed>("maxSpeed").range(0.0, 1000.0);
    r.field<&CarController::acceleration>("acceleration").range(0.0, 1000.0);
    r.field<&CarController::brake_force>("brakeForce").range(0.0, 1000.0);
    r.field<&CarController::turn_rate>("turnRate").range(0.0, 3600.0);
    r.field<&CarController::followGround>("followGround");
    r.field<&CarController::groundReach>("groundReach").range(0.0, 100.0);
    r.field<&CarController::engineSound>("engineSound");
    r.field<&CarController::engineAudioOff>("engineAudioOff");
    r.state<&CarController::throttle_>("throttle");
    r.state<&CarController::steer_>("steerInput");
    r.state<&CarController::brake_>("brakeInput");
    r.slot<&CarController::active>("active");
    r.op<&CarController::SetInput>("SetInput");
    r.op<&CarController::SetCanControl>("SetCanControl");
    r.op<&CarController::SetEngine>("SetEngine");
    r.op<&CarController::SetEngineAudio>("SetEngineAudio");
}

void CarController::set_input(float throttle, float steer, float brake) {
    // Non-finite values become 0, because std::clamp would let a NaN through into the velocity.
    // The lower bound differs: the brake has no negative side.
    auto clamp = [](float v, float lo) { return std::isfinite(v) ? std::clamp(v, lo, 1.0f) : 0.0f; };
    throttle_ = clamp(throttle, -1.0f);
    steer_ = clamp(steer, -1.0f);
    brake_ = clamp(brake, 0.0f);
}

host::Rigidbody* CarController::body() const {
    return body_.get();
}

float CarController::speed() const {
    const host::Rigidbody* b = body_.get();
    return b ? host::dot(b->velocity, transform().forward()) : 0.0f;
}

void CarController::on_create() {
    body_ = object().get_component<host::Rigidbody>();
}

void CarController::engine_sound() {
    host::AudioSource* s = engineSound.get();
    if (!s) return;
    if (!engineRunning || engineAudioOff) {
        if (s->is_playing()) s->stop();
        return;
    }
    s->loop = true;
    // The pitch runs from 0.8 at rest to 1.8 at top speed; 15 m/s with max_speed 30 gives 1.3. The
    // floor of 0.001 keeps a max_speed of 0 from dividing by zero.
    s->pitch = 0.8f + std::min(std::fabs(speed()) / std::max(max_speed, 0.001f), 1.0f);
    if (!s->is_playing()) s->play();
}

void CarController::on_physics_step() {
    // Comes before the early returns, so that a car whose engine has just been switched off still
    // gets its sound stopped.
    if (engineSound) engine_sound();
    host::Rigidbody* b = body_.get();
    // Without control or engine the velocity is left as it is, not braked: code that takes the
    // controls away must also stop the car if it should stand still.
    if (!b || b->is_kinematic || !canControl || !engineRunning) return;
    const float dt = host::time::fixed_delta();
    if (!followGround) {
        drive(*b, transform().forward(), host::Vec3::up(), dt);
        return;
    }
    // From inside the car's own collider, which the ray therefore does not hit.
    host::RaycastHit hit;
    auto& physics = host::World::current().ensure_service<host::PhysicsService>();
    // The ray starts 0.5 above the car's origin, so its length adds that back: with groundReach
    // 0.3 it is 0.8 long and ends 0.3 below the origin. A miss leaves the velocity alone.
    const host::Vec3 origin = transform().position() + host::Vec3::up() * 0.5f;
    if (!physics.raycast(origin, -host::Vec3::up(), 0.5f + groundReach, host::default_raycast_layers, hit))
        return;
    const host::Vec3 f = transform().forward();
    // Removes the part of forward that points into or out of the ground, then restores unit
    // length, so a slope does not shorten the push.
    const host::Vec3 along = host::normalized(f - hit.normal * host::dot(f, hit.normal));
    if (along == host::Vec3{}) return;
    drive(*b, along, hit.normal, dt);
}

// Drives along `fwd`; `up` is the ground's normal, along which the velocity is left alone.
void CarController::drive(host::Rigidbody& b, host::Vec3 fwd, host::Vec3 up, float dt) {
    float v = host::dot(b.velocity, fwd);
    v += throttle_ * acceleration * dt;
    const float slow = brake_ * brake_force * dt;
    // The brake pulls towards 0 from either side and stops there instead of pushing the car
    // backwards: at 0.3 m/s, a slow of 0.4 gives 0. Reverse is then capped at 0.3 of max_speed.
    v = v > 0.0f ? std::max(0.0f, v - slow) : std::min(0.0f, v + slow);
    v = std::clamp(v, -max_speed * 0.3f, max_speed);
    // What is left after the forward part is halved on each step, so a slip of 4 m/s becomes 2,
    // then 1. With followGround, the part along the normal is taken out first and added back
    // whole.
    const host::Vec3 side = b.velocity - fwd * host::dot(b.velocity, fwd);
    const host::Vec3 normal = followGround ? up * host::dot(side, up) : host::Vec3{};
    b.velocity = fwd * v + (side - normal) * 0.5f + normal;  // tyres bleed off sideways slip
    if (steer_ != 0.0f && v != 0.0f) {
        // Steering reaches its full rate at 10 m/s and changes sign in reverse; a standing car
        // does not turn.
        const float yaw = steer_ * turn_rate * dt * std::clamp(v / 10.0f, -1.0f, 1.0f);
        transform().set_rotation(transform().rotation() * host::euler({0.0f, yaw, 0.0f}));
    }
}

CarController* CarController::active_player_vehicle() {
    // The slot's car counts only while its object is shown; otherwise the search for a marked car
    // decides.
    if (CarController* c = active.get(); c && c->object().shown()) return c;
    for (CarController* c : host::find_objects_of_type<CarController>())
        if (c->isPlayerVehicle) return c;
    return nullptr;
}

}  // namespace pkg::vehicle
