#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace game {

// Follows the target: smooth-damps to its position and turns a little toward its rotation each frame.
class PlayerCamera : public host::Behaviour {
    HOST_COMPONENT(PlayerCamera, host::Behaviour)
public:
    host::Ref<host::Object> target;
    float movementTime = 1.0f;
    float rotationSpeed = 0.1f;

    void on_frame() override;

private:
    host::Vec3 velocity_;
};

}  // namespace game
