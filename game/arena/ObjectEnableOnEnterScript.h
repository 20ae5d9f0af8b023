#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The first time the player enters the trigger: every listed object shown (or hidden, with toSet false).
class ObjectEnableOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(ObjectEnableOnEnterScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objectToEnable;
    bool toSet = true;
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

}  // namespace game
