#pragma once

#include "host/Component.h"

namespace game {

// The finish line of red light, green light: a trigger volume that tells who crossed it.
class triggerLine : public host::Behaviour {
    HOST_COMPONENT(triggerLine, host::Behaviour)
public:
    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
