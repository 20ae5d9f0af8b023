#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/animation.h"

namespace pkg::shooter {
class EquipSlots;
}

namespace game {

// The player's menu choices on the player's character: the character's look (its add-on parts and body
// material), the pet, and the weapon in hand asked for by the in-match inventory.
class TPS_PlayerHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TPS_PlayerHandlerScript, host::Behaviour)
public:
    // Stored companions from 0 up to this one bring the pet into the match.
    static constexpr int last_pet_companion = 4;

    static host::ClassSlot<TPS_PlayerHandlerScript> Instance;

    std::vector<host::Ref<host::Object>> weaponModelHolder;
    host::Ref<pkg::shooter::EquipSlots> weaponSwitcherManager;
    int selectedWeaponID = 0;
    int PlayerID = 0;
    std::vector<const host::Material*> playerBodyMat;
    host::Ref<host::Renderer> playerbody;
    std::vector<host::Ref<host::Object>> MoxieAddOn;
    host::Ref<host::Object> foxModel;
    std::vector<host::Ref<host::Object>> foxPos;
    host::Ref<host::Object> btnRun;
    bool isOnce = false;

    void on_create() override;
    void on_collision_enter(host::Collision& c) override;

    void ReDressPlayer();
    void ToSetCompanion();
    void EquipedWeaponByID(int weaponID);
    void UnEquipWeapon();
    void SetAnimation() {}
    void ToSetWeaponHolder() {}
};

// On the pet: its look (for the first three companions) and where it starts.
class PetCompanionHandlerScript : public host::Behaviour {
    HOST_COMPONENT(PetCompanionHandlerScript, host::Behaviour)
public:
    // Stored companions from 0 up to this one choose the pet's material.
    static constexpr int last_pet_look = 2;

    int selectedPetCompanionID = 0;
    host::Ref<host::Renderer> foxMesh;
    std::vector<const host::Material*> foxMat;
    std::vector<host::Ref<host::Object>> petPos;

    void on_enable() override;
};

// Shows or hides a weapon model from animation events, and parks it at `DisabledPos` when it goes away.
class WeaponAnimHandler : public host::Behaviour {
    HOST_COMPONENT(WeaponAnimHandler, host::Behaviour)
public:
    host::Ref<host::Object> DisabledPos;

    void on_disable() override;
    void DisabledWeapon();
    void EnabledWeapon();
};

// Aim-assist settings nothing reads.
class CrossHairHandler : public host::Behaviour {
    HOST_COMPONENT(CrossHairHandler, host::Behaviour)
public:
    bool AssistedTargeting = true;
    float AssistedTargetingSpeed = 20.0f;
    float AssistedTargetingRadius = 1.0f;
    float AssistedTargetingTrackingRadius = 2.0f;
};

// Crosshair pictures nothing reads.
class WeaponCrossHairScript : public host::Behaviour {
    HOST_COMPONENT(WeaponCrossHairScript, host::Behaviour)
public:
    std::vector<const host::Picture*> crossHairSprites;
    const host::Picture* onEnemyCrossHair = nullptr;
};

// The weapon wrappers: each records the weapon asked for as `equipedWeaponID`, which nothing reads.
class PlayerControllerWrapper : public host::Behaviour {
    HOST_COMPONENT(PlayerControllerWrapper, host::Behaviour)
public:
    int selectedWeaponID = 0;
    int equipedWeaponID = 0;
    float weaponEquipedDelay = 0.5f;

    void on_enable() override;
    void EquipedWeapon(int weaponID);

protected:
    // Records the weapon, then waits `seconds` (scaled time) and does nothing more.
    host::Sequence Record(int weaponID, double seconds);
    host::Sequence RecordTwice(int weaponID);
    virtual void on_record() {}
};

class PlayerControllerWrapperScript_ : public PlayerControllerWrapper {
    HOST_COMPONENT(PlayerControllerWrapperScript_, PlayerControllerWrapper)
};

class PlayerControllerWrapperScript_TPS : public PlayerControllerWrapper {
    HOST_COMPONENT(PlayerControllerWrapperScript_TPS, PlayerControllerWrapper)
public:
    void EquipedWeaponOnly(int weaponID);

protected:
    void on_record() override;
};

}  // namespace game
