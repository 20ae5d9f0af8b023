#pragma once

#include "host/Component.h"

namespace game {

// Turns its object about its own z axis at RotateValue degrees per second.
class RotateObject : public host::Behaviour {
    HOST_COMPONENT(RotateObject, host::Behaviour)
public:
    float RotateValue = 0.0f;

    void on_frame() override;
};

}  // namespace game
