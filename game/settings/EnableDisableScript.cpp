/*
 * Swaps the visibility of two object lists from the enable and disable callbacks, each undoing
 * what the other did, and reports selection screens to analytics.
 */
#include "game/settings/EnableDisableScript.h"

#include "game/ads/AdsLogHelper.h"
#include "game/common/shown.h"

namespace game {

HOST_REGISTER(EnableDisableScript) {
    r.field<&EnableDisableScript::ObjectiveActiveDeactive>("ObjectiveActiveDeactive");
    r.field<&EnableDisableScript::ObjectiveDeactiveActive>("ObjectiveDeactiveActive");
    r.field<&EnableDisableScript::isCharacterSelection>("isCharacterSelection");
    r.field<&EnableDisableScript::isWeaponSelection>("isWeaponSelection");
    r.op<&EnableDisableScript::BackWeapon>("BackWeapon");
}

void EnableDisableScript::on_enable() {
    set_shown(ObjectiveActiveDeactive, true);
    // The second list is applied last, so an object in both lists ends up hidden here and shown in
    // on_disable.
    set_shown(ObjectiveDeactiveActive, false);
}

void EnableDisableScript::on_disable() {
    set_shown(ObjectiveActiveDeactive, false);
    set_shown(ObjectiveDeactiveActive, true);
}

void EnableDisableScript::on_first_frame() {
    // Sent from the first frame rather than on_enable; the flags are independent, so both set
    // sends two events.
    if (isCharacterSelection) AdsLogHelper::LogEvent("CharacterSelection");
    if (isWeaponSelection) AdsLogHelper::LogEvent("WeaponSelection");
}

}  // namespace game
