/*
 * Registers the members of the street's data components under their string names and defines the
 * one static slot among them. There is no behaviour here: each block only ties a name to a member,
 * so a new field in the header needs its line here as well to be known by name.
 */
#include "game/street/StreetData.h"

#include "host/ui.h"

namespace game {

host::ClassSlot<PlayerHealth> PlayerHealth::instance;

HOST_REGISTER(PosesForAI) {
    r.field<&PosesForAI::poses>("poses");
}

HOST_REGISTER(PlayerHealth) {
    // Registered as a slot because it belongs to the class, while the entries below it belong to
    // each component.
    r.slot<&PlayerHealth::instance>("instance");
    r.field<&PlayerHealth::healthFiller>("healthFiller");
    r.field<&PlayerHealth::maxHealth>("maxHealth");
    r.field<&PlayerHealth::minHealth>("minHealth");
    // Can be called by name, but the method's body is empty, so the call changes no health value.
    r.op<&PlayerHealth::Health>("Health");
}

HOST_REGISTER(HeathBarControler) {
    r.field<&HeathBarControler::healthCanvas>("healthCanvas");
    r.field<&HeathBarControler::healthBar>("healthBar");
}

HOST_REGISTER(Enemy_HealthCivil) {
    r.field<&Enemy_HealthCivil::Health>("Health");
}

HOST_REGISTER(Projectile_1) {
    r.field<&Projectile_1::speed>("speed");
}

HOST_REGISTER(PEDestoryTimed) {
    r.field<&PEDestoryTimed::time>("time");
}

HOST_REGISTER(OnTrigarr) {
    r.field<&OnTrigarr::Car>("Car");
}

HOST_REGISTER(StuffHelper) {
    r.field<&StuffHelper::hat>("hat");
    r.field<&StuffHelper::glasses>("glasses");
    r.field<&StuffHelper::mask>("mask");
    r.field<&StuffHelper::bracelets>("bracelets");
    r.field<&StuffHelper::knuckles>("knuckles");
    r.field<&StuffHelper::palms>("palms");
    r.field<&StuffHelper::toes>("toes");
    r.field<&StuffHelper::upperArms>("upperArms");
    r.field<&StuffHelper::forearms>("forearms");
    r.field<&StuffHelper::hands>("hands");
}

}  // namespace game
