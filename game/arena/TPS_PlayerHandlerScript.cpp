/*
 * Brings the chosen character, pet and weapon onto the player's objects. ReDressPlayer reads the
 * selection holder and ToSetCompanion the saved preferences; neither is started by the creation
 * step, so a caller has to run them. The pet script reads the same saved companion when enabled,
 * but with a lower limit. The weapon wrappers are separate: they run short timed sequences that
 * record an ID and call a hook which a subclass can override.
 */
#include "game/arena/TPS_PlayerHandlerScript.h"

#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/EquipSlots.h"

namespace game {

host::ClassSlot<TPS_PlayerHandlerScript> TPS_PlayerHandlerScript::Instance;

HOST_REGISTER(TPS_PlayerHandlerScript) {
    r.slot<&TPS_PlayerHandlerScript::Instance>("Instance");
    r.field<&TPS_PlayerHandlerScript::weaponModelHolder>("weaponModelHolder");
    r.field<&TPS_PlayerHandlerScript::weaponSwitcherManager>("weaponSwitcherManager");
    r.state<&TPS_PlayerHandlerScript::selectedWeaponID>("selectedWeaponID");
    r.state<&TPS_PlayerHandlerScript::PlayerID>("PlayerID");
    r.field<&TPS_PlayerHandlerScript::playerBodyMat>("playerBodyMat");
    r.field<&TPS_PlayerHandlerScript::playerbody>("playerbody");
    r.field<&TPS_PlayerHandlerScript::MoxieAddOn>("MoxieAddOn");
    r.field<&TPS_PlayerHandlerScript::foxModel>("foxModel");
    r.field<&TPS_PlayerHandlerScript::foxPos>("foxPos");
    r.field<&TPS_PlayerHandlerScript::btnRun>("btnRun");
    r.state<&TPS_PlayerHandlerScript::isOnce>("isOnce");
    r.op<&TPS_PlayerHandlerScript::ReDressPlayer>("ReDressPlayer");
    r.op<&TPS_PlayerHandlerScript::ToSetCompanion>("ToSetCompanion");
    r.op<&TPS_PlayerHandlerScript::EquipedWeaponByID>("EquipedWeaponByID");
    r.op<&TPS_PlayerHandlerScript::UnEquipWeapon>("UnEquipWeapon");
    r.op<&TPS_PlayerHandlerScript::SetAnimation>("SetAnimation");
    r.op<&TPS_PlayerHandlerScript::ToSetWeaponHolder>("ToSetWeaponHolder");
}

void TPS_PlayerHandlerScript::on_create() {
    // Claims the slot only if it is empty, so a second player object doesn't replace the first.
    Instance.claim_if_empty(this);
    if (auto* motor = object().get_component<pkg::shooter::CharacterMotor>())
        motor->take_run_button(btnRun.get());
}

void TPS_PlayerHandlerScript::ReDressPlayer() {
    const MMStatsHolder* h = host::shared(MMStatsHolder::Instance);
    if (!h) {
        refuse("TPS_PlayerHandlerScript: no selection holder; the player keeps the scene's look");
        return;
    }
    // PlayerID indexes both MoxieAddOn and playerBodyMat, so the two lists have to keep the same
    // character order.
    PlayerID = h->selectedPlayerID;
    host::log(host::cat("selectedPlayerID ", PlayerID));
    set_shown(object_at(MoxieAddOn, PlayerID, "TPS_PlayerHandlerScript: no add-on parts for character"),
              true);
    const host::Material* const* m =
        at(playerBodyMat, PlayerID, "TPS_PlayerHandlerScript: no body material for character");
    // The look goes into material slot 1; slot 0 isn't touched here.
    if (m && playerbody) playerbody->set_material(1, *m);
}

void TPS_PlayerHandlerScript::ToSetCompanion() {
    const int companion = host::prefs().get_int(key::SelectedCompanion);
    // A negative stored value passes "4 or less" too; it is no companion.
    if (companion < 0 || companion > last_pet_companion) {
        // A value of 3 goes on to the pet, 5 ends quietly as a choice without one, and -1 ends
        // with this message.
        if (companion < 0) refuse("TPS_PlayerHandlerScript: no companion ", companion);
        return;
    }
    host::Object* pet = foxModel.get();
    if (!pet) return;
    // With no spot to pick, or an unset one, the pet is shown where it already stands.
    if (const host::Ref<host::Object>* spot = pick(foxPos))
        if (const host::Object* p = spot->get()) pet->transform().set_position(p->transform().position());
    // Shown after the move, so it doesn't appear at its old place first.
    pet->set_shown(true);
}

void TPS_PlayerHandlerScript::EquipedWeaponByID(int weaponID) {
    host::log("WeaponCallHere");
    selectedWeaponID = weaponID;
    // Only ToSetWeaponHolder waits 0.6 s; the slots below are told to switch straight away.
    invoke("ToSetWeaponHolder", 0.6);
    if (pkg::shooter::EquipSlots* slots = weaponSwitcherManager.get()) slots->EquipedWeaponByID(weaponID);
}

void TPS_PlayerHandlerScript::UnEquipWeapon() {
    if (pkg::shooter::EquipSlots* slots = weaponSwitcherManager.get()) slots->unequip();
}

void TPS_PlayerHandlerScript::on_collision_enter(host::Collision& c) {
    // c.object is tested before its tag is read. isOnce lets the first contact with a "Dead"
    // object through and ignores later ones; nothing in this class resets it.
    if (isOnce || !c.object || c.object->tag() != "Dead") return;
    isOnce = true;
    if (auto* motor = object().get_component<pkg::shooter::CharacterMotor>()) motor->DeadPlayerOnFall();
}

HOST_REGISTER(PetCompanionHandlerScript) {
    r.field<&PetCompanionHandlerScript::selectedPetCompanionID>("selectedPetCompanionID");
    r.field<&PetCompanionHandlerScript::foxMesh>("foxMesh");
    r.field<&PetCompanionHandlerScript::foxMat>("foxMat");
    r.field<&PetCompanionHandlerScript::petPos>("petPos");
}

void PetCompanionHandlerScript::on_enable() {
    const int companion = host::prefs().get_int(key::SelectedCompanion);
    // Returns before both the material and the position change, so companions 3 and 4, which
    // ToSetCompanion still shows, are left alone by this script.
    if (companion > last_pet_look) return;
    // A negative value isn't stopped above; it relies on at() giving null for an index outside the
    // list.
    const host::Material* const* m =
        at(foxMat, companion, "PetCompanionHandlerScript: no look for companion");
    if (!m) return;
    if (foxMesh) foxMesh->set_material(0, *m);
    if (const host::Ref<host::Object>* spot = pick(petPos))
        if (const host::Object* p = spot->get()) transform().set_position(p->transform().position());
}

HOST_REGISTER(WeaponAnimHandler) {
    r.field<&WeaponAnimHandler::DisabledPos>("DisabledPos");
    r.op<&WeaponAnimHandler::DisabledWeapon>("DisabledWeapon");
    r.op<&WeaponAnimHandler::EnabledWeapon>("EnabledWeapon");
}

void WeaponAnimHandler::on_disable() {
    // Copies the position alone; the rotation isn't changed here.
    if (const host::Object* p = DisabledPos.get()) transform().set_position(p->transform().position());
}

void WeaponAnimHandler::DisabledWeapon() {
    object().set_shown(false);
}

void WeaponAnimHandler::EnabledWeapon() {
    object().set_shown(true);
}

HOST_REGISTER(CrossHairHandler) {
    r.field<&CrossHairHandler::AssistedTargeting>("AssistedTargeting");
    r.field<&CrossHairHandler::AssistedTargetingSpeed>("AssistedTargetingSpeed");
    r.field<&CrossHairHandler::AssistedTargetingRadius>("AssistedTargetingRadius");
    r.field<&CrossHairHandler::AssistedTargetingTrackingRadius>("AssistedTargetingTrackingRadius");
}

HOST_REGISTER(WeaponCrossHairScript) {
    r.field<&WeaponCrossHairScript::crossHairSprites>("crossHairSprites");
    r.field<&WeaponCrossHairScript::onEnemyCrossHair>("onEnemyCrossHair");
}

HOST_REGISTER(PlayerControllerWrapper) {
    r.field<&PlayerControllerWrapper::selectedWeaponID>("selectedWeaponID");
    r.state<&PlayerControllerWrapper::equipedWeaponID>("equipedWeaponID");
    r.field<&PlayerControllerWrapper::weaponEquipedDelay>("weaponEquipedDelay").range(0.0, 1000.0);
    r.op<&PlayerControllerWrapper::EquipedWeapon>("EquipedWeapon");
}

HOST_REGISTER(PlayerControllerWrapperScript_) {}

HOST_REGISTER(PlayerControllerWrapperScript_TPS) {
    r.op<&PlayerControllerWrapperScript_TPS::EquipedWeaponOnly>("EquipedWeaponOnly");
}

void PlayerControllerWrapper::on_enable() {
    start_sequence(Record(selectedWeaponID, weaponEquipedDelay));
}

void PlayerControllerWrapper::EquipedWeapon(int weaponID) {
    start_sequence(RecordTwice(weaponID));
}

host::Sequence PlayerControllerWrapper::Record(int weaponID, double seconds) {
    // Set before the wait, so the ID is in place while the sequence is still running; the delay
    // holds up only what awaits it, such as RecordTwice.
    equipedWeaponID = weaponID;
    on_record();
    co_await host::wait(seconds);
}

// The second record ends 1.2 s after the first began.
host::Sequence PlayerControllerWrapper::RecordTwice(int weaponID) {
    // Awaiting the first pass makes the second start 0.5 s later. That one writes the same ID and
    // calls on_record again, so the TPS variant logs "CHANGE" twice for one EquipedWeapon call.
    co_await Record(weaponID, 0.5);
    co_await Record(weaponID, 0.7);
}

// A single pass, unlike EquipedWeapon, so the hook runs once.
void PlayerControllerWrapperScript_TPS::EquipedWeaponOnly(int weaponID) {
    start_sequence(Record(weaponID, 0.5));
}

void PlayerControllerWrapperScript_TPS::on_record() {
    host::log("CHANGE");
}

}  // namespace game
