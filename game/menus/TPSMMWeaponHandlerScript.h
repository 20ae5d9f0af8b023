#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace pkg::shooter {
class EquipSlots;
}

namespace game {

// The weapon screen of the main menu: the menu character holds the weapon on view, the look camera turns
// to the weapon's pose, three stat bars fill, and a locked weapon shows its price and a buy button.
// Buying unlocks the weapon for good (its key); the weapon taken into a match is chosen in the match.
class TPSMMWeaponHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TPSMMWeaponHandlerScript, host::Behaviour)
public:
    // The value of "weaponEquipAnimID" on the look camera for a weapon, or -1 to leave it as it is.
    static int PlayerLookCamAnim(int weaponID);

    host::Ref<pkg::shooter::EquipSlots> playerWeaponHandler;
    host::Ref<host::Animator> mmPlayercameraAnim;
    host::Ref<host::Animator> playerLookCam;
    host::Ref<host::Text> tag;
    std::string tagName;
    std::vector<host::Ref<host::Text>> specTM;
    std::vector<std::string> specNames;
    std::vector<host::Ref<host::Image>> specialitiesFiller;
    std::vector<float> damage, grip, fireRate;
    std::vector<host::Ref<host::Object>> highLighter;
    std::vector<host::Ref<host::Button>> btnWeaponSelection;
    std::vector<std::string> weaponTags;
    std::vector<int> inGameAmount;
    std::vector<host::Ref<host::Text>> buyingTM;
    host::Ref<host::Object> buyingHolder;
    host::Ref<host::Object> nextWeaponHolder;
    host::Ref<host::Object> isLocked;
    host::Ref<host::Object> notEnoughCashPanel;
    host::Ref<host::Text> coinsCounter;
    std::vector<host::Ref<host::Object>> weaponHolder;
    int selectedWeaponID = 0;

    void on_enable() override;
    void on_disable() override;

    void OnEquipedWeaponByID(int weaponID);
    void SetWeaponHighLighter(int weaponID);
    void btnOnInGameBuy();
    void DisablingNotEnoughCashPanel();
    void CanClickOnOtherWeapon() { ToSetWeaponSelectionButtonInteraction(true); }
    void ToSetWeaponSelectionButtonInteraction(bool toSet);
    void UnEquipedWeapon(int weaponID);
    void BtnNextPanel() {}
    void ToSetWeaponHolders() {}

private:
    bool known(int weaponID) const;
    void equip_on_stage(int weaponID);
};

}  // namespace game
