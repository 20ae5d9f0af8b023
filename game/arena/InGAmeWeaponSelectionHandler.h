#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

class InGameINventoryHandler;
class SoundHandlerScript;

// The in-match weapon shop: it nearly freezes the match while open, pages through six weapon lists, buys
// weapons with coins and equips an owned one ("EquipWeapon"); equipping closes it.
class InGAmeWeaponSelectionHandler : public host::Behaviour {
    HOST_COMPONENT(InGAmeWeaponSelectionHandler, host::Behaviour)
public:
    // The types, in page order.
    enum Type { Pistols, Rifles, SMGs, Shotguns, Snipers, RPGs, type_count };
    static constexpr float open_time_scale = 0.0001f;

    std::vector<host::Ref<host::Object>> weaponScreens;
    std::vector<std::string> listNames;
    host::Ref<host::Text> listNameTM;
    int currentListID = 0;
    host::Ref<host::Text> coinsTM;
    host::Ref<host::Object> NotEnoughCashScreen, btnExit, btnNotEnoughCashBAck, btnAdOn;
    std::vector<host::Ref<host::Object>> allIcons;
    host::Ref<host::Object> selectedWeaponIcon;
    host::Ref<InGameINventoryHandler> pistolHandler;
    host::Ref<SoundHandlerScript> shs;

    std::vector<std::string> pistolsTag, riflesTag, smgsTag, shotgunsTag, snipersTag, rpgsTag;
    std::vector<host::Ref<host::Button>> btnPistols, btnRifles, btnSMG, btnShotguns, btnSnipers, btnRPG;
    std::vector<host::Ref<host::Object>> pistolsLock, riflesLock, SMGLock, shotgunLock, sniperLock, rpgLock;
    std::vector<int> pistolsAmount, riflesAmount, smgsAmount, shotgunsAmount, snipersAmount, rpgAmount;
    std::vector<int> pistolInGameID, rifleInGameID, smgInGameID, shotgunInGameID, sniperInGameID, rpgInGameID;
    std::vector<host::Ref<host::Object>> pistolsSprites, riflesSprites, smgSprites, shotgunSprites,
        snipersSprites, rpgsSprites;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    void EquipPistolWeapon(int weaponID) { BuyOrEquip(Pistols, weaponID); }
    void EquipRifleWeapon(int weaponID) { BuyOrEquip(Rifles, weaponID); }
    void EquipSMGWeapon(int weaponID) { BuyOrEquip(SMGs, weaponID); }
    void EquipShotgunWeapon(int weaponID) { BuyOrEquip(Shotguns, weaponID); }
    void EquipSniperWeapon(int weaponID) { BuyOrEquip(Snipers, weaponID); }
    void EquipRPGWeapon(int weaponID) { BuyOrEquip(RPGs, weaponID); }
    void BtnOnNextClick();
    void BtnOnBackClick();
    void TriggerScreen(int screenID);
    void DisableAllScreens();
    // Both arguments are ignored: every equipped icon of every type is hidden.
    void SetSelectedWeaponIcon(host::Object* spriteArr, int weaponID);

private:
    // One type's parallel lists.
    struct Lists {
        const char* name;
        std::vector<std::string>& tags;
        std::vector<host::Ref<host::Button>>& buttons;
        std::vector<host::Ref<host::Object>>& locks;
        std::vector<int>& amounts;
        std::vector<int>& ids;
        std::vector<host::Ref<host::Object>>& icons;
    };
    Lists lists(Type t);
    void BuyOrEquip(Type t, int weaponID);
    void HideAllIcons();
    // The shooter tutorial's shop step, when the scene has the tutorial.
    void CompleteTutorialStep();
    SoundHandlerScript* router();
};

}  // namespace game
