#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The first time the player enters the trigger: a pop-up and objects switched.
class TriggerPopUpOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(TriggerPopUpOnEnterScript, host::Behaviour)
public:
    std::string message;
    host::Ref<host::Object> objToEnable;
    host::Ref<host::Object> objToDisable;
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

}  // namespace game
