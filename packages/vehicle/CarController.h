#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace host {
class Rigidbody;
class AudioSource;
}  // namespace host

namespace pkg::vehicle {

// A drivable car on a rigid body (the body on the same object). On each physics step, while it can be
// controlled and its engine runs, the throttle (-1..1) pushes it along its forward axis up to
// `max_speed`, the steering (-1..1) turns it in proportion to its speed, and the brake (0..1) slows it.
//
// Extension points: set_input() (the dashboard or a script), `canControl` and `engineRunning` (the
// enter-and-leave rules switch them), `isPlayerVehicle` (the player's own car).
class CarController : public host::Behaviour {
    HOST_COMPONENT(CarController, host::Behaviour)
public:
    bool canControl = false;
    bool engineRunning = false;
    bool isPlayerVehicle = false;
    float max_speed = 30.0f;    // metres per second
    float acceleration = 8.0f;  // metres per second², at full throttle
    float brake_force = 20.0f;  // metres per second², at full brake
    float turn_rate = 60.0f;    // degrees per second at full steer and 10 m/s
    // Ramps and jumps (stunt courses): the car drives along the ground under it (found within
    // `groundReach` below its origin), up slopes without losing speed, and off the ground only gravity
    // moves it. Off, it drives as on a flat street.
    bool followGround = false;
    float groundReach = 0.3f;
    // The engine's sound: loops on `engineSound` while the engine runs, its pitch rising with the speed,
    // unless the engine audio is switched off.
    host::Ref<host::AudioSource> engineSound;
    bool engineAudioOff = false;

    void set_input(float throttle, float steer, float brake);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float brake() const { return brake_; }
    // Forward speed, metres per second (negative in reverse).
    float speed() const;
    host::Rigidbody* body() const;

    void SetInput(float throttle, float steer, float brake) { set_input(throttle, steer, brake); }
    void SetCanControl(bool on) { canControl = on; }
    void SetEngine(bool on) { engineRunning = on; }
    void SetEngineAudio(bool on) { engineAudioOff = !on; }

    void on_create() override;
    void on_physics_step() override;

    // The player's active vehicle: the car the control hub put the player in, else the first shown car
    // marked as the player's; null when there is none.
    static CarController* active_player_vehicle();
    static host::ClassSlot<CarController> active;

private:
    void drive(host::Rigidbody& b, host::Vec3 fwd, host::Vec3 up, float dt);
    void engine_sound();
    float throttle_ = 0.0f;
    float steer_ = 0.0f;
    float brake_ = 0.0f;
    host::Ref<host::Rigidbody> body_;
};

}  // namespace pkg::vehicle
