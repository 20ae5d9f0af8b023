#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace host {
class Rigidbody;
}

namespace game {

// The in-air stabiliser on the stunt car: off the ground it holds the car's yaw and roll and pushes its
// pitch back towards level.
class AngleAdjust : public host::Behaviour {
    HOST_COMPONENT(AngleAdjust, host::Behaviour)
public:
    float wheelReach = 0.3f;  // metres below the car's floor that still count as ground
    float jump_time = 0.0f;
    float individual_jump_time = 0.0f;
    float drift_time = 0.0f;

    bool grounded() const;

    void on_first_frame() override;
    void on_physics_step() override;

private:
    host::Ref<host::Rigidbody> rb_;
    host::Vec3 angles_;
    host::Vec3 right_;
};

}  // namespace game
