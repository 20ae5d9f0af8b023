#pragma once

#include "host/Component.h"

namespace pkg::shooter {

// Holds the weapon in the character's hands; the two flags are its hand aiming adjustments.
class WeaponHandler : public host::Behaviour {
    HOST_COMPONENT(WeaponHandler, host::Behaviour)
public:
    bool left_hand_ik = true;
    bool right_hand_ik = true;

    void set_hand_ik(bool on) { left_hand_ik = right_hand_ik = on; }
};

// The AI shooters' weapon handler.
class AIWeaponHandler : public WeaponHandler {
    HOST_COMPONENT(AIWeaponHandler, WeaponHandler)
};

}  // namespace pkg::shooter
