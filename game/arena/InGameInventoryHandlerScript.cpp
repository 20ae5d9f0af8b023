/*
 * Mirrors the saved weapon ownership on the HUD and passes slot choices on to the player. Each
 * enable reads the ownership and the coin count from the preferences again. OnWeaponClick does not
 * look at ownership itself: for presses, the gate is the interactable state that RefreshOwned
 * gives each button.
 */
#include "game/arena/InGameInventoryHandlerScript.h"

#include "game/arena/TPS_PlayerHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<InGameInventoryHandlerScript> InGameInventoryHandlerScript::instance;

HOST_REGISTER(InGameInventoryHandlerScript) {
    r.slot<&InGameInventoryHandlerScript::instance>("instance");
    r.field<&InGameInventoryHandlerScript::weaponTags>("weaponTags");
    r.field<&InGameInventoryHandlerScript::weaponsLock>("weaponsLock");
    r.field<&InGameInventoryHandlerScript::btnWeapons>("btnWeapons");
    r.field<&InGameInventoryHandlerScript::playerHandlerScript>("playerHandlerScript");
    r.field<&InGameInventoryHandlerScript::countTM>("countTM");
    r.field<&InGameInventoryHandlerScript::dontCash>("dontCash");
    r.field<&InGameInventoryHandlerScript::inGameAmount>("inGameAmount");
    r.field<&InGameInventoryHandlerScript::tempWeaponID>("tempWeaponID");
    r.op<&InGameInventoryHandlerScript::OnWeaponClick>("OnWeaponClick");
    r.op<&InGameInventoryHandlerScript::DelayInweapon>("DelayInweapon");
    r.op<&InGameInventoryHandlerScript::UnlockInGameWeapon>("UnlockInGameWeapon");
}

void InGameInventoryHandlerScript::on_create() {
    // A plain assignment, so the instance created last is the one that others reach.
    instance = this;
}

void InGameInventoryHandlerScript::on_enable() {
    host::log(host::cat("TheValueOfUnlockedGunsIs: ", Preferences::Instance().GunUnlocked()));
    RefreshOwned();
    if (countTM) countTM->text = host::str(host::prefs().get_int(key::haveCoins));
}

void InGameInventoryHandlerScript::RefreshOwned() {
    host::Prefs& p = host::prefs();
    // weaponTags sets the length, and the same index picks the lock and the button. Only a stored
    // 1 counts as owned; the lock of an unowned weapon is left as it is.
    for (std::size_t i = 0; i < weaponTags.size(); ++i) {
        const bool owned = p.get_int(weaponTags[i]) == 1;
        if (owned) set_shown(object_at(weaponsLock, i), false);
        if (host::Button* b = object_at(btnWeapons, i)) b->interactable = owned;
    }
}

void InGameInventoryHandlerScript::OnWeaponClick(int weaponID) {
    host::log("WeaponCallHere");
    set_shown(dontCash, false);
    // Tested before -1 is translated: -1 becomes slot 9, 3 stays 3, and -2 is refused with the
    // player's weapon unchanged. The dontCash notice is already hidden by then.
    if (weaponID < -1) {
        refuse("InGameInventoryHandlerScript: no weapon slot ", weaponID);
        return;
    }
    if (weaponID == -1)
        weaponID = last_slot;
    else
        host::log("weapon is UnLocked");
    if (TPS_PlayerHandlerScript* player =
            host::shared(playerHandlerScript, TPS_PlayerHandlerScript::Instance))
        player->EquipedWeaponByID(weaponID);
}

}  // namespace game
