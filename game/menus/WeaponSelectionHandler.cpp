/*
 * Runs a showroom where one weapon out of several parallel tables is on view. Next and back move
 * selectedWeaponID and pass it to EnableWeaponByID, which redraws the model, price, bars and
 * texts; buying and test firing later read the same id. Ownership is kept in the preference store
 * under the weapon's tag rather than in this object, so it is read again when a panel depends on
 * it. Sounds go through router, and the return to the menu runs as a sequence spread over frames.
 */
#include "game/menus/WeaponSelectionHandler.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/menus/StatBars.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(WeaponSelectionHandler) {
    r.field<&WeaponSelectionHandler::weaponModels>("weaponModels");
    r.field<&WeaponSelectionHandler::weaponPower>("weaponPower").range(0.0, 1.0);
    r.field<&WeaponSelectionHandler::weaponDamage>("weaponDamage").range(0.0, 1.0);
    r.field<&WeaponSelectionHandler::weaponRange>("weaponRange").range(0.0, 1.0);
    r.field<&WeaponSelectionHandler::weaponGrip>("weaponGrip").range(0.0, 1.0);
    r.field<&WeaponSelectionHandler::powerBar>("powerBar");
    r.field<&WeaponSelectionHandler::damageBar>("damageBar");
    r.field<&WeaponSelectionHandler::rangeBar>("rangeBar");
    r.field<&WeaponSelectionHandler::gripBar>("gripBar");
    r.field<&WeaponSelectionHandler::weaponsAmountInGame>("weaponsAmountInGame").range(0, 2147483647);
    r.field<&WeaponSelectionHandler::weaponInGameAmountTM>("weaponInGameAmountTM");
    r.field<&WeaponSelectionHandler::weaponsTag>("weaponsTag");
    r.field<&WeaponSelectionHandler::weaponsName>("weaponsName");
    r.field<&WeaponSelectionHandler::weaponsInfo>("weaponsInfo");
    r.field<&WeaponSelectionHandler::weaponName>("weaponName");
    r.field<&WeaponSelectionHandler::weaponInfo>("weaponInfo");
    r.field<&WeaponSelectionHandler::lockedData>("lockedData");
    r.field<&WeaponSelectionHandler::unlockData>("unlockData");
    r.field<&WeaponSelectionHandler::btnNext>("btnNext");
    r.field<&WeaponSelectionHandler::btnBack>("btnBack");
    r.field<&WeaponSelectionHandler::btnBuyInGame>("btnBuyInGame");
    r.field<&WeaponSelectionHandler::coinsCounter>("coinsCounter");
    r.field<&WeaponSelectionHandler::dialogueNotEnoughCash>("dialogueNotEnoughCash");
    r.state<&WeaponSelectionHandler::selectedWeaponID>("selectedWeaponID");
    r.field<&WeaponSelectionHandler::selectedWeaponInGameID>("selectedWeaponInGameID");
    r.state<&WeaponSelectionHandler::SelectedWeaponTag>("SelectedWeaponTag");
    r.field<&WeaponSelectionHandler::loadingScreen>("loadingScreen");
    r.field<&WeaponSelectionHandler::objToDisable>("objToDisable");
    r.field<&WeaponSelectionHandler::mmPlayer>("mmPlayer");
    r.state<&WeaponSelectionHandler::shs>("shs");
    r.op<&WeaponSelectionHandler::EnableWeaponByID>("EnableWeaponByID");
    r.op<&WeaponSelectionHandler::OnBtnNextClick>("OnBtnNextClick");
    r.op<&WeaponSelectionHandler::OnBtnBackClick>("OnBtnBackClick");
    r.op<&WeaponSelectionHandler::BtnOnBuyClick>("BtnOnBuyClick");
    r.op<&WeaponSelectionHandler::BtnOnEquipClick>("BtnOnEquipClick");
    r.op<&WeaponSelectionHandler::WeaponFireTesterClick>("WeaponFireTesterClick");
    r.op<&WeaponSelectionHandler::UpdatingState>("UpdatingState");
    r.op<&WeaponSelectionHandler::MMSceneTrigger>("MMSceneTrigger");
    r.op<&WeaponSelectionHandler::DisablingAllWeaponModel>("DisablingAllWeaponModel");
    r.op<&WeaponSelectionHandler::TriggerBtnAdOnCoin>("TriggerBtnAdOnCoin");
    r.op<&WeaponSelectionHandler::TriggerBtnBackSFX>("TriggerBtnBackSFX");
    r.op<&WeaponSelectionHandler::TriggerBtnEquipedSFX>("TriggerBtnEquipedSFX");
}

namespace {
constexpr const char* kWhat = "WeaponSelectionHandler: no weapon";
// Speed that on_disable gives back to mmPlayer after on_enable has set it to zero.
constexpr float kMenuAgentSpeed = 7.0f;
}  // namespace

// Looks the sound handler up again from the cached reference and the class slot, and caches the
// result. It can return null, so each caller tests the pointer and goes silent without a handler.
SoundHandlerScript* WeaponSelectionHandler::router() {
    shs = host::shared(shs, SoundHandlerScript::Insatnce);
    return shs.get();
}

void WeaponSelectionHandler::on_create() {
    shs = host::shared(SoundHandlerScript::Insatnce);
    // Draws the first page without touching selectedWeaponID, which already starts at the same
    // index, 0.
    EnableWeaponByID(first_weapon);
}

void WeaponSelectionHandler::on_enable() {
    if (coinsCounter) coinsCounter->text = host::str(host::prefs().get_int(key::haveCoins));
    // Holds the menu character still while the showroom is open; on_disable undoes this.
    if (host::NavAgent* a = mmPlayer.get()) a->speed = 0.0f;
    // Lifts a paused or slowed clock back to normal: a scale of 0 or 0.5 becomes 1, while a scale
    // of 2 is left alone.
    if (host::time::scale() < 1.0f) host::time::set_scale(1.0f);
}

void WeaponSelectionHandler::on_disable() {
    set_shown(objToDisable, false);
    if (host::NavAgent* a = mmPlayer.get()) a->speed = kMenuAgentSpeed;
}

// Redraws the page for an id but does not store it, so the paging methods update selectedWeaponID
// before calling. An id without a tag changes nothing. A gap in another table affects just its own
// part: with no price, for example, the label keeps the previous weapon's text.
void WeaponSelectionHandler::EnableWeaponByID(int id) {
    const std::string* key = at(weaponsTag, id, kWhat);
    if (!key) return;
    if (dialogueNotEnoughCash) dialogueNotEnoughCash->object().set_shown(false);
    // The buy button shows for a weapon whose key does not read as owned.
    if (btnBuyInGame) btnBuyInGame->object().set_shown(!CheckWeaponStatus(*key));
    if (SoundHandlerScript* s = router()) s->TriggerWeaponSelectionWeaponSFX(id);
    // The previous model has to go before the new one is shown at the end, or two would stand on
    // the same spot of the page; hiding the full list avoids having to know which one was on view.
    DisablingAllWeaponModel();
    if (const int* price = at(weaponsAmountInGame, id, "WeaponSelectionHandler: no price for");
        price && weaponInGameAmountTM)
        weaponInGameAmountTM->text = host::str(*price);
    // Bars and stat tables are listed in the same order, damage first and grip last; a change to
    // one list needs the same change in the other.
    store::FillBars(*this, {damageBar, powerBar, rangeBar, gripBar},
                    {&weaponDamage, &weaponPower, &weaponRange, &weaponGrip}, id,
                    "WeaponSelectionHandler: no stat for");
    const std::string* name = at(weaponsName, id, "WeaponSelectionHandler: no name for");
    const std::string* info = at(weaponsInfo, id, "WeaponSelectionHandler: no description for");
    if (name && weaponName) weaponName->text = *name;
    if (info && weaponInfo) weaponInfo->text = *info;
    set_shown(object_at(weaponModels, id, "WeaponSelectionHandler: no model for"), true);
}

void WeaponSelectionHandler::OnBtnNextClick() {
    // Two limits apply: the fixed last page and the length of weaponsTag. With five tags, a click
    // on page 4 finds no tag at 5 and stays there, and the button remains enabled.
    if (selectedWeaponID >= last_weapon || !at(weaponsTag, selectedWeaponID + 1, kWhat)) return;
    ++selectedWeaponID;
    EnableWeaponByID(selectedWeaponID);
    // Reaching page 9 disables next. A step to an earlier page, such as 0 to 1, enables back,
    // since there is now a page behind.
    if (selectedWeaponID == last_weapon) {
        if (btnNext) btnNext->interactable = false;
    } else if (selectedWeaponID > first_weapon) {
        if (btnBack) btnBack->interactable = true;
    }
}

// Mirror of OnBtnNextClick: going from 9 to 8 enables next again, and going from 1 to 0 disables
// back.
void WeaponSelectionHandler::OnBtnBackClick() {
    if (selectedWeaponID <= first_weapon || !at(weaponsTag, selectedWeaponID - 1, kWhat)) return;
    --selectedWeaponID;
    EnableWeaponByID(selectedWeaponID);
    if (selectedWeaponID == first_weapon) {
        if (btnBack) btnBack->interactable = false;
    } else if (selectedWeaponID <= last_weapon) {
        if (btnNext) btnNext->interactable = true;
    }
}

void WeaponSelectionHandler::BtnOnBuyClick() {
    const std::string* key = at(weaponsTag, selectedWeaponID, kWhat);
    // The price comes from the table: the label only shows it.
    const int* price =
        key ? at(weaponsAmountInGame, selectedWeaponID, "WeaponSelectionHandler: no price for") : nullptr;
    // Without a tag the price was not even looked up, so this test also covers a null key.
    if (!price) return;
    switch (store::Buy(*this, *key, *price, coinsCounter, true, "WeaponSelectionHandler")) {
        case store::Bought::short_of_coins: {
            // The name only completes the message; a weapon without one still gets the dialogue,
            // with a blank in its place.
            const std::string* name = host::at(weaponsName, selectedWeaponID);
            if (dialogueNotEnoughCash) {
                dialogueNotEnoughCash->text =
                    host::cat("You Don't Have Enough Coins To Buy ", name ? *name : std::string(), " !");
                dialogueNotEnoughCash->object().set_shown(true);
            }
            break;
        }
        case store::Bought::yes:
            // Reads the key back from the store instead of assuming the result, then swaps the
            // locked and unlocked objects.
            UpdatingState(*key);
            break;
        case store::Bought::refused:
            break;
    }
}

// Stores selectedWeaponInGameID, not the page index. Paging leaves that field unchanged, so the
// two numbers must not be confused.
void WeaponSelectionHandler::BtnOnEquipClick() {
    host::prefs().set_int(key::EquipWeapon, selectedWeaponInGameID);
}

// Plays the firing animation on the model of the current page. A missing model and a model without
// the animation end in the same refusal, because fire is null in both cases.
void WeaponSelectionHandler::WeaponFireTesterClick() {
    host::Object* model = object_at(weaponModels, selectedWeaponID, "WeaponSelectionHandler: no model for");
    auto* fire = model ? model->get_component<host::LegacyAnimation>() : nullptr;
    if (!fire) {
        refuse("WeaponSelectionHandler: the model of weapon ", selectedWeaponID, " has no firing animation");
        return;
    }
    // A click during the animation is dropped, so vibration and sound do not pile up under fast
    // tapping.
    if (fire->is_playing()) return;
    host::app::vibrate();
    fire->play();
    if (SoundHandlerScript* s = router()) s->TriggerWeaponSelectionWeaponSFX(selectedWeaponID);
}

// The two lists are always set to opposite states, so a call never leaves both shown or both
// hidden unless a list has nothing in it.
void WeaponSelectionHandler::show_owned(bool owned) {
    set_shown(lockedData, !owned);
    set_shown(unlockData, owned);
}

void WeaponSelectionHandler::UpdatingState(std::string weaponTag) {
    const bool owned = CheckWeaponStatus(weaponTag);
    host::log(owned ? "is Unlocked " : "is locked");
    show_owned(owned);
}

// Owned means a stored value of exactly 1; 0 or 2 both count as locked.
bool WeaponSelectionHandler::CheckWeaponStatus(const std::string& weaponTag) const {
    return host::prefs().get_int(weaponTag) == 1;
}

// Takes the tag table from the caller, so it can test ids outside weaponsTag. An id without an
// entry leaves the panels as they are.
void WeaponSelectionHandler::CheckWeaponStatusWithID(const std::vector<std::string>& listTag, int weaponID) {
    const std::string* key = at(listTag, weaponID, kWhat);
    if (!key) return;
    if (CheckWeaponStatus(*key)) {
        host::log("is Unlocked");
        show_owned(true);
    } else {
        // Remembered for a locked weapon only; after an owned one, SelectedWeaponTag still holds
        // the last locked tag.
        SelectedWeaponTag = *key;
        show_owned(false);
    }
}

// Returns while the load is still going on; LoadMenu continues from frame to frame.
void WeaponSelectionHandler::MMSceneTrigger() {
    start_sequence(LoadMenu());
}

// Shows the loading screen before requesting the scene, so it covers the wait. The loop then
// yields once per frame and ends when the load is done, has failed, or gave no handle.
host::Sequence WeaponSelectionHandler::LoadMenu() {
    set_shown(loadingScreen, true);
    load_ = host::load_scene_async("MM");
    while (load_ && !load_->done() && !load_->failed()) co_await host::next_frame();
}

void WeaponSelectionHandler::DisablingAllWeaponModel() {
    set_shown(weaponModels, false);
}

void WeaponSelectionHandler::TriggerBtnAdOnCoin() {
    if (SoundHandlerScript* s = router()) s->TriggerCoinAdOnSFX();
}

void WeaponSelectionHandler::TriggerBtnBackSFX() {
    if (SoundHandlerScript* s = router()) s->TriggerBackSFX();
}

void WeaponSelectionHandler::TriggerBtnEquipedSFX() {
    if (SoundHandlerScript* s = router()) s->TriggerWeaponSwitchSFX();
}

}  // namespace game
