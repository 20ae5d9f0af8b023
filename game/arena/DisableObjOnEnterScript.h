#pragma once

#include "host/Component.h"

namespace game {

// Hides its own object the first time the player enters it.
class DisableObjOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(DisableObjOnEnterScript, host::Behaviour)
public:
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

}  // namespace game
