#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A stretching arm: every frame it points at its hand and grows along its own z to reach it.
class ArmStretching : public host::Behaviour {
    HOST_COMPONENT(ArmStretching, host::Behaviour)
public:
    host::Ref<host::Object> hand;
    float distance = 0.0f;
    float size = 5.0f;

    void on_frame() override;
};

}  // namespace game
