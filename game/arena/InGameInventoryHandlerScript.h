#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

class TPS_PlayerHandlerScript;

// The HUD's weapon inventory: shows which guns are unlocked and puts a weapon slot in the player's hands
// (its buttons, and a weapon pick-up that is accepted).
class InGameInventoryHandlerScript : public host::Behaviour {
    HOST_COMPONENT(InGameInventoryHandlerScript, host::Behaviour)
public:
    // A slot of -1 is the last one.
    static constexpr int last_slot = 9;

    static host::ClassSlot<InGameInventoryHandlerScript> instance;

    std::vector<std::string> weaponTags;
    std::vector<host::Ref<host::Object>> weaponsLock;
    // Parallel to weaponTags: each usable only while its weapon is owned (a lock mark alone stops no
    // press).
    std::vector<host::Ref<host::Button>> btnWeapons;
    host::Ref<TPS_PlayerHandlerScript> playerHandlerScript;
    host::Ref<host::Text> countTM;
    host::Ref<host::Object> dontCash;
    std::vector<int> inGameAmount;
    std::vector<int> tempWeaponID;

    void on_create() override;
    void on_enable() override;

    void OnWeaponClick(int weaponID);
    void DelayInweapon() {}
    void UnlockInGameWeapon() {}
    // Locks and buttons as the profile has them now.
    void RefreshOwned();
};

}  // namespace game
