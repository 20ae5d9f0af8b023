#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace pkg::tpkit {

class ThirdPersonInput;

// A third-person character: each frame it walks where its input points, relative to the main camera's
// heading (world axes without a main camera), and, while rotate_on_move is on, turns to face the way it
// walks at up to `turn_speed` degrees a second.
//
// Extension point: set_rotate_on_move(false) hands its facing to someone else (an aiming controller).
class ThirdPersonCharacter : public host::Behaviour {
    HOST_COMPONENT(ThirdPersonCharacter, host::Behaviour)
public:
    host::Ref<ThirdPersonInput> input;  // without one, the input on the same object
    float move_speed = 2.0f;            // metres per second
    float sprint_speed = 5.0f;          // while the sprint button is held
    float turn_speed = 720.0f;          // degrees per second

    bool rotate_on_move() const { return rotate_on_move_; }
    void set_rotate_on_move(bool on) { rotate_on_move_ = on; }
    // Where it walked last frame (world, horizontal, metres per second).
    host::Vec3 velocity() const { return velocity_; }

    void on_frame() override;

private:
    bool rotate_on_move_ = true;
    host::Vec3 velocity_;
};

}  // namespace pkg::tpkit
