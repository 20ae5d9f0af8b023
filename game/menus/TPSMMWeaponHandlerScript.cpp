/*
 * Drives a weapon preview screen from one integer id. Enabling the screen selects weapon 1. A
 * selection runs through OnEquipedWeaponByID, which turns the camera, hands the id to the equip
 * slots, chooses between the buying panel and the next panel by ownership, and fills the stat
 * bars. The per-weapon tables are indexed by that id, and weaponTags decides which ids exist.
 * selectedWeaponID carries the choice over to the buy button, which acts on the weapon last put on
 * stage.
 */
#include "game/menus/TPSMMWeaponHandlerScript.h"

#include "game/ads/AdsWrapperScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/menus/StatBars.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "packages/shooter/EquipSlots.h"

namespace game {

HOST_REGISTER(TPSMMWeaponHandlerScript) {
    r.field<&TPSMMWeaponHandlerScript::playerWeaponHandler>("playerWeaponHandler");
    r.field<&TPSMMWeaponHandlerScript::mmPlayercameraAnim>("mmPlayercameraAnim");
    r.field<&TPSMMWeaponHandlerScript::playerLookCam>("playerLookCam");
    r.field<&TPSMMWeaponHandlerScript::tag>("tag");
    r.field<&TPSMMWeaponHandlerScript::tagName>("tagName");
    r.field<&TPSMMWeaponHandlerScript::specTM>("specTM");
    r.field<&TPSMMWeaponHandlerScript::specNames>("specNames");
    r.field<&TPSMMWeaponHandlerScript::specialitiesFiller>("specialitiesFiller");
    // The three stat tables are limited to 0 through 1, while the prices in inGameAmount may be
    // any non-negative int.
    r.field<&TPSMMWeaponHandlerScript::damage>("damage").range(0.0, 1.0);
    r.field<&TPSMMWeaponHandlerScript::grip>("grip").range(0.0, 1.0);
    r.field<&TPSMMWeaponHandlerScript::fireRate>("fireRate").range(0.0, 1.0);
    r.field<&TPSMMWeaponHandlerScript::highLighter>("highLighter");
    r.field<&TPSMMWeaponHandlerScript::btnWeaponSelection>("btnWeaponSelection");
    r.field<&TPSMMWeaponHandlerScript::weaponTags>("weaponTags");
    r.field<&TPSMMWeaponHandlerScript::inGameAmount>("inGameAmount").range(0, 2147483647);
    r.field<&TPSMMWeaponHandlerScript::buyingTM>("buyingTM");
    r.field<&TPSMMWeaponHandlerScript::buyingHolder>("buyingHolder");
    r.field<&TPSMMWeaponHandlerScript::nextWeaponHolder>("nextWeaponHolder");
    r.field<&TPSMMWeaponHandlerScript::isLocked>("isLocked");
    r.field<&TPSMMWeaponHandlerScript::notEnoughCashPanel>("notEnoughCashPanel");
    r.field<&TPSMMWeaponHandlerScript::coinsCounter>("coinsCounter");
    r.field<&TPSMMWeaponHandlerScript::weaponHolder>("weaponHolder");
    r.state<&TPSMMWeaponHandlerScript::selectedWeaponID>("selectedWeaponID");
    r.op<&TPSMMWeaponHandlerScript::OnEquipedWeaponByID>("OnEquipedWeaponByID");
    r.op<&TPSMMWeaponHandlerScript::SetWeaponHighLighter>("SetWeaponHighLighter");
    r.op<&TPSMMWeaponHandlerScript::btnOnInGameBuy>("btnOnInGameBuy");
    r.op<&TPSMMWeaponHandlerScript::DisablingNotEnoughCashPanel>("DisablingNotEnoughCashPanel");
    r.op<&TPSMMWeaponHandlerScript::CanClickOnOtherWeapon>("CanClickOnOtherWeapon");
    r.op<&TPSMMWeaponHandlerScript::ToSetWeaponSelectionButtonInteraction>(
        "ToSetWeaponSelectionButtonInteraction");
    r.op<&TPSMMWeaponHandlerScript::UnEquipedWeapon>("UnEquipedWeapon");
    r.op<&TPSMMWeaponHandlerScript::BtnNextPanel>("BtnNextPanel");
    r.op<&TPSMMWeaponHandlerScript::ToSetWeaponHolders>("ToSetWeaponHolders");
}

namespace {
constexpr const char* kWhat = "TPSMMWeaponHandlerScript: no weapon";
}  // namespace

// Weapons 1 and 3 share pose 2, so a pose cannot be turned back into a weapon id. An id without a
// case gives -1, and OnEquipedWeaponByID then skips the camera: a weapon 5 added to the tables
// could be selected but would keep the previous pose until it gets a case here.
int TPSMMWeaponHandlerScript::PlayerLookCamAnim(int weaponID) {
    switch (weaponID) {
        case 0:
            host::log("IN_1");
            return 1;
        case 1:
            return 2;
        case 2:
            return 6;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
    }
}

// An id exists when weaponTags has an entry for it. The price and stat tables are not consulted,
// so a short one does not make a weapon unknown.
bool TPSMMWeaponHandlerScript::known(int weaponID) const {
    return at(weaponTags, weaponID, kWhat) != nullptr;
}

// Records the id before looking for the slots, so the buy button follows the selection even when
// playerWeaponHandler is unset. The id is not checked here; OnEquipedWeaponByID does that
// beforehand.
void TPSMMWeaponHandlerScript::equip_on_stage(int weaponID) {
    selectedWeaponID = weaponID;
    if (pkg::shooter::EquipSlots* slots = playerWeaponHandler.get()) slots->EquipedWeaponByID(weaponID);
}

void TPSMMWeaponHandlerScript::on_enable() {
    OnEquipedWeaponByID(1);
    // The highlight has to come second, because selecting a weapon hides the whole highLighter
    // list.
    SetWeaponHighLighter(1);
    if (tag) tag->text = tagName;
    // Stops at the shorter list: four labels with three names fill labels 0 to 2 and leave label 3
    // as it was.
    for (std::size_t i = 0; i < specTM.size() && i < specNames.size(); ++i)
        if (host::Text* t = specTM[i].get()) t->text = specNames[i];
    if (AdsWrapperScript* ads = host::shared(AdsWrapperScript::Instance))
        ads->StoreAnalytic("On Weapon Selection Click");
}

void TPSMMWeaponHandlerScript::OnEquipedWeaponByID(int weaponID) {
    // Returning before anything is touched keeps the old selection, panels and camera pose for an
    // id without a tag.
    if (!known(weaponID)) return;
    set_shown(notEnoughCashPanel, false);
    set_shown(highLighter, false);
    const int pose = PlayerLookCamAnim(weaponID);
    if (pose >= 0 && playerLookCam) playerLookCam->set_int("weaponEquipAnimID", pose);
    equip_on_stage(weaponID);
    invoke("ToSetWeaponHolders", 0.7);
    if (store::Owned(weaponTags, weaponID, kWhat)) {
        set_shown(buyingHolder, false);
        set_shown(nextWeaponHolder, true);
    } else {
        set_shown(buyingHolder, true);
        set_shown(nextWeaponHolder, false);
        set_shown(isLocked, true);
        // The price label is entry 1 of buyingTM whichever weapon is on view; the weapon id picks
        // the price. For weapon 3 and prices {0, 0, 500, 900} the label reads 900. A missing price
        // leaves the old text.
        host::Text* price_text = object_at(buyingTM, 1, "TPSMMWeaponHandlerScript: no price label");
        if (const int* price = at(inGameAmount, weaponID, "TPSMMWeaponHandlerScript: no price for");
            price && price_text)
            price_text->text = host::str(*price);
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerChangeSFX(1);
    store::FillBars(*this, specialitiesFiller, {&damage, &grip, &fireRate}, weaponID,
                    "TPSMMWeaponHandlerScript: no stat for");
}

void TPSMMWeaponHandlerScript::SetWeaponHighLighter(int weaponID) {
    // Hiding the list first leaves at most one highlighter lit, and none when the id has no entry.
    set_shown(highLighter, false);
    set_shown(object_at(highLighter, weaponID, "TPSMMWeaponHandlerScript: no highlighter for"), true);
}

void TPSMMWeaponHandlerScript::btnOnInGameBuy() {
    const std::string* key = at(weaponTags, selectedWeaponID, kWhat);
    const int* price =
        key ? at(inGameAmount, selectedWeaponID, "TPSMMWeaponHandlerScript: no price for") : nullptr;
    // A missing tag also leaves price null, so this one test guards both pointers before they are
    // dereferenced.
    if (!price) return;
    switch (store::Buy(*this, *key, *price, coinsCounter, false, "TPSMMWeaponHandlerScript")) {
        case store::Bought::short_of_coins:
            set_shown(notEnoughCashPanel, true);
            // The method is given by name, so renaming it means changing this string too.
            invoke("DisablingNotEnoughCashPanel", 2.5);
            break;
        case store::Bought::yes:
            // Selecting the same weapon again reads its ownership afresh, which replaces the
            // buying panel with the next panel.
            OnEquipedWeaponByID(selectedWeaponID);
            break;
        case store::Bought::refused:
            break;
    }
}

void TPSMMWeaponHandlerScript::DisablingNotEnoughCashPanel() {
    set_shown(notEnoughCashPanel, false);
}

void TPSMMWeaponHandlerScript::ToSetWeaponSelectionButtonInteraction(bool toSet) {
    for (const auto& b : btnWeaponSelection)
        if (host::Button* btn = b.get()) btn->interactable = toSet;
}

// Puts the given weapon on stage rather than emptying the hands; on_disable uses it to go back to
// weapon 1.
void TPSMMWeaponHandlerScript::UnEquipedWeapon(int weaponID) {
    equip_on_stage(weaponID);
}

void TPSMMWeaponHandlerScript::on_disable() {
    if (mmPlayercameraAnim) mmPlayercameraAnim->set_int("weaponEquipAnimID", 0);
    UnEquipedWeapon(1);
    set_shown(nextWeaponHolder, false);
    set_shown(buyingHolder, false);
    set_shown(isLocked, false);
}

}  // namespace game
