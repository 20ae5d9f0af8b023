/*
 * Declares the showroom component: parallel tables indexed by weapon, the widgets that display one
 * entry of them, and the click handlers that change or use the selected index.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/animation.h"
#include "host/navigation.h"
#include "host/ui.h"

namespace game {

// A forward declaration is enough for the reference below; the source file includes the full type
// to call it.
class SoundHandlerScript;

// The weapon showroom: ten weapons paged with next and back, four stat bars, a name and a description,
// a test-fire button, a buy button for a weapon not owned, and a way back to the main menu.
class WeaponSelectionHandler : public host::Behaviour {
    HOST_COMPONENT(WeaponSelectionHandler, host::Behaviour)
public:
    // Both paging bounds are inclusive. Raising last_weapon to 10 is not enough for an eleventh
    // weapon, since OnBtnNextClick also needs a tag at index 10.
    static constexpr int first_weapon = 0;
    static constexpr int last_weapon = 9;

    std::vector<host::Ref<host::Object>> weaponModels;
    // Indexed like weaponsTag: entry 3 of each table describes the weapon whose tag is entry 3.
    std::vector<float> weaponPower, weaponDamage, weaponRange, weaponGrip;
    host::Ref<host::Image> powerBar, damageBar, rangeBar, gripBar;
    std::vector<int> weaponsAmountInGame;
    host::Ref<host::Text> weaponInGameAmountTM;
    std::vector<std::string> weaponsTag;
    std::vector<std::string> weaponsName, weaponsInfo;
    host::Ref<host::Text> weaponName, weaponInfo;
    std::vector<host::Ref<host::Object>> lockedData, unlockData;
    host::Ref<host::Button> btnNext, btnBack, btnBuyInGame;
    host::Ref<host::Text> coinsCounter;
    host::Ref<host::Text> dialogueNotEnoughCash;
    int selectedWeaponID = 0;
    // Written to the EquipWeapon key on equip; separate from the page index above.
    int selectedWeaponInGameID = 0;
    std::string SelectedWeaponTag;
    host::Ref<host::Object> loadingScreen;
    std::vector<host::Ref<host::Object>> objToDisable;
    host::Ref<host::NavAgent> mmPlayer;
    // Cached by on_create and refreshed by router, which the sound calls use instead of reading
    // this directly.
    host::Ref<SoundHandlerScript> shs;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    void EnableWeaponByID(int id);
    void OnBtnNextClick();
    void OnBtnBackClick();
    void BtnOnBuyClick();
    void BtnOnEquipClick();
    void WeaponFireTesterClick();
    void UpdatingState(std::string weaponTag);
    bool CheckWeaponStatus(const std::string& weaponTag) const;
    void CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID);
    void MMSceneTrigger();
    void DisablingAllWeaponModel();
    void TriggerBtnAdOnCoin();
    void TriggerBtnBackSFX();
    void TriggerBtnEquipedSFX();

private:
    SoundHandlerScript* router();
    void show_owned(bool owned);
    host::Sequence LoadMenu();

    // Held as a member so that the handle outlives the frame in which LoadMenu asked for the
    // scene.
    std::shared_ptr<host::AsyncLoad> load_;
};

}  // namespace game
