#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Shows one list of objects while it is enabled and the other while it is disabled; its first frame sends
// the selection screens' analytics events.
class EnableDisableScript : public host::Behaviour {
    HOST_COMPONENT(EnableDisableScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> ObjectiveActiveDeactive;
    std::vector<host::Ref<host::Object>> ObjectiveDeactiveActive;  // shown while it is disabled
    bool isCharacterSelection = false;
    bool isWeaponSelection = false;

    void BackWeapon() {}

    void on_enable() override;
    void on_disable() override;
    void on_first_frame() override;
};

}  // namespace game
