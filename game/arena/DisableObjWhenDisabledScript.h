#pragma once

#include "host/Component.h"

namespace game {

// Clears its object's own shown flag whenever it stops being active, so a parent shown again leaves
// the object hidden.
class DisableObjWhenDisabledScript : public host::Behaviour {
    HOST_COMPONENT(DisableObjWhenDisabledScript, host::Behaviour)
public:
    void on_disable() override;
};

}  // namespace game
