#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Rigidbody;
}

namespace pkg::vehicle {

// A motorbike on a rigid body (the body on the same object). On each physics step the motor input
// (-1..1) pushes it along its forward axis up to `max_speed` and the steering input (-1..1) turns it in
// proportion to its speed; without motor input it rolls to a stop. The body keeps what a kinematic flag
// or a missing body says: then it does not move.
//
// Extension points: `motorInput` and `steerInput` (the touch controls write them), `canControl`.
class BikeController : public host::Behaviour {
    HOST_COMPONENT(BikeController, host::Behaviour)
public:
    float motorInput = 0.0f;
    float steerInput = 0.0f;
    bool canControl = true;
    float max_speed = 25.0f;    // metres per second
    float acceleration = 7.0f;  // metres per second², at full motor input
    float roll_drag = 2.0f;     // metres per second², without motor input
    float turn_rate = 70.0f;    // degrees per second at full steer and 10 m/s

    float speed() const;
    host::Rigidbody* body() const { return body_.get(); }

    void on_create() override;
    void on_physics_step() override;

private:
    host::Ref<host::Rigidbody> body_;
};

// The motorbike's chase camera: stands `distance` behind and `height` above its bike after every frame.
class BikeChaseCamera : public host::Behaviour {
    HOST_COMPONENT(BikeChaseCamera, host::Behaviour)
public:
    host::Ref<BikeController> target;
    float distance = 4.0f;
    float height = 1.8f;

    void on_late_frame() override;
};

}  // namespace pkg::vehicle
