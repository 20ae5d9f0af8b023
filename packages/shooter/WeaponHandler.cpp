/*
 * Registers both handlers; the AI one registers no fields of its own here.
 */
#include "packages/shooter/WeaponHandler.h"

namespace pkg::shooter {

HOST_REGISTER(WeaponHandler) {
    r.field<&WeaponHandler::left_hand_ik>("leftHandIK");
    r.field<&WeaponHandler::right_hand_ik>("rightHandIK");
}

HOST_REGISTER(AIWeaponHandler) {}

}  // namespace pkg::shooter
