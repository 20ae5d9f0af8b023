/*
 * Runs the in-match weapon shop, with a page for each weapon type, where choosing a weapon buys it
 * or, once owned, equips it. Enabling the object changes the time scale, sets the pause flag and
 * unlocks what the prefs mark as owned; disabling it lifts the pause and has the HUD refresh its
 * weapons. The lists of a type run in parallel, so one index means the same weapon in tags,
 * buttons, locks, prices, ids and icons. Ownership is kept in the prefs under the weapon's tag,
 * with 1 for owned, and both on_enable and BuyOrEquip go by it.
 */
#include "game/arena/InGAmeWeaponSelectionHandler.h"

#include "game/arena/InGameINventoryHandler.h"
#include "game/arena/InGameInventoryHandlerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Event.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(InGAmeWeaponSelectionHandler) {
    using S = InGAmeWeaponSelectionHandler;
    r.field<&S::weaponScreens>("weaponScreens");
    r.field<&S::listNames>("listNames");
    r.field<&S::listNameTM>("listNameTM");
    r.state<&S::currentListID>("currentListID");
    r.field<&S::coinsTM>("coinsTM");
    r.field<&S::NotEnoughCashScreen>("NotEnoughCashScreen");
    r.field<&S::btnExit>("btnExit");
    r.field<&S::btnNotEnoughCashBAck>("btnNotEnoughCashBAck");
    r.field<&S::btnAdOn>("btnAdOn");
    r.field<&S::allIcons>("allIcons");
    r.field<&S::selectedWeaponIcon>("selectedWeaponIcon");
    r.field<&S::pistolHandler>("pistolHandler");
    r.state<&S::shs>("shs");
    r.field<&S::pistolsTag>("pistolsTag");
    r.field<&S::riflesTag>("riflesTag");
    r.field<&S::smgsTag>("smgsTag");
    r.field<&S::shotgunsTag>("shotgunsTag");
    r.field<&S::snipersTag>("snipersTag");
    r.field<&S::rpgsTag>("rpgsTag");
    r.field<&S::btnPistols>("btnPistols");
    r.field<&S::btnRifles>("btnRifles");
    r.field<&S::btnSMG>("btnSMG");
    r.field<&S::btnShotguns>("btnShotguns");
    r.field<&S::btnSnipers>("btnSnipers");
    r.field<&S::btnRPG>("btnRPG");
    r.field<&S::pistolsLock>("pistolsLock");
    r.field<&S::riflesLock>("riflesLock");
    r.field<&S::SMGLock>("SMGLock");
    r.field<&S::shotgunLock>("shotgunLock");
    r.field<&S::sniperLock>("sniperLock");
    r.field<&S::rpgLock>("rpgLock");
    r.field<&S::pistolsAmount>("pistolsAmount").range(0, 2147483647);
    r.field<&S::riflesAmount>("riflesAmount").range(0, 2147483647);
    r.field<&S::smgsAmount>("smgsAmount").range(0, 2147483647);
    r.field<&S::shotgunsAmount>("shotgunsAmount").range(0, 2147483647);
    r.field<&S::snipersAmount>("snipersAmount").range(0, 2147483647);
    r.field<&S::rpgAmount>("rpgAmount").range(0, 2147483647);
    r.field<&S::pistolInGameID>("pistolInGameID");
    r.field<&S::rifleInGameID>("rifleInGameID");
    r.field<&S::smgInGameID>("smgInGameID");
    r.field<&S::shotgunInGameID>("shotgunInGameID");
    r.field<&S::sniperInGameID>("sniperInGameID");
    r.field<&S::rpgInGameID>("rpgInGameID");
    r.field<&S::pistolsSprites>("pistolsSprites");
    r.field<&S::riflesSprites>("riflesSprites");
    r.field<&S::smgSprites>("smgSprites");
    r.field<&S::shotgunSprites>("shotgunSprites");
    r.field<&S::snipersSprites>("snipersSprites");
    r.field<&S::rpgsSprites>("rpgsSprites");
    r.op<&S::EquipPistolWeapon>("EquipPistolWeapon");
    r.op<&S::EquipRifleWeapon>("EquipRifleWeapon");
    r.op<&S::EquipSMGWeapon>("EquipSMGWeapon");
    r.op<&S::EquipShotgunWeapon>("EquipShotgunWeapon");
    r.op<&S::EquipSniperWeapon>("EquipSniperWeapon");
    r.op<&S::EquipRPGWeapon>("EquipRPGWeapon");
    r.op<&S::BtnOnNextClick>("BtnOnNextClick");
    r.op<&S::BtnOnBackClick>("BtnOnBackClick");
    r.op<&S::TriggerScreen>("TriggerScreen");
    r.op<&S::DisableAllScreens>("DisableAllScreens");
    r.op<&S::SetSelectedWeaponIcon>("SetSelectedWeaponIcon");
}

// Lets the rest of the class treat the types alike instead of repeating code for each. The default
// covers RPGs and any value without a case, so a new type needs its own case or it would get the
// RPG lists.
InGAmeWeaponSelectionHandler::Lists InGAmeWeaponSelectionHandler::lists(Type t) {
    switch (t) {
        case Pistols:
            return {"pistol",      pistolsTag,     btnPistols,    pistolsLock,
                    pistolsAmount, pistolInGameID, pistolsSprites};
        case Rifles:
            return {"rifle", riflesTag, btnRifles, riflesLock, riflesAmount, rifleInGameID, riflesSprites};
        case SMGs:
            return {"SMG", smgsTag, btnSMG, SMGLock, smgsAmount, smgInGameID, smgSprites};
        case Shotguns:
            return {"shotgun",      shotgunsTag,     btnShotguns,   shotgunLock,
                    shotgunsAmount, shotgunInGameID, shotgunSprites};
        case Snipers:
            return {"sniper",      snipersTag,     btnSnipers,    sniperLock,
                    snipersAmount, sniperInGameID, snipersSprites};
        default:
            return {"RPG", rpgsTag, btnRPG, rpgLock, rpgAmount, rpgInGameID, rpgsSprites};
    }
}

// Looks the sound handler up again on each call, so one that appears after on_create is still
// picked up. The result can be null.
SoundHandlerScript* InGAmeWeaponSelectionHandler::router() {
    shs = host::shared(shs, SoundHandlerScript::Insatnce);
    return shs.get();
}

void InGAmeWeaponSelectionHandler::on_create() {
    shs = host::shared(SoundHandlerScript::Insatnce);
}

void InGAmeWeaponSelectionHandler::on_enable() {
    host::time::set_scale(open_time_scale);
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->isGamePause = true;
    if (coinsTM) coinsTM->text = host::str(host::prefs().get_int(key::haveCoins));
    TriggerScreen(0);
    host::Prefs& p = host::prefs();
    // This pass only unlocks: a weapon that is not owned keeps the state its button and lock
    // already have. A button without a matching tag is skipped, so lists of unequal length do no
    // harm.
    for (int t = 0; t < type_count; ++t) {
        const Lists l = lists(static_cast<Type>(t));
        for (std::size_t i = 0; i < l.buttons.size(); ++i) {
            const std::string* tag = host::at(l.tags, i);
            if (!tag || p.get_int(*tag) != 1) continue;
            if (host::Button* b = l.buttons[i].get()) b->interactable = true;
            set_shown(object_at(l.locks, i), false);
        }
    }
}

void InGAmeWeaponSelectionHandler::on_disable() {
    if (InGameINventoryHandler* slide = pistolHandler.get()) slide->isOnce = true;
    set_shown(weaponScreens, false);
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->isGamePause = false;
    // Goes back to normal speed, not to whatever scale was in force before the shop opened.
    host::time::set_scale(1.0f);
    // The HUD's weapons may have been bought meanwhile.
    if (InGameInventoryHandlerScript* inv = host::shared(InGameInventoryHandlerScript::instance))
        inv->RefreshOwned();
}

// An id without a page returns before currentListID changes, so Next and Back go on from the last
// valid page. Pages already visible are told to animate out, and the requested one is then shown
// and animated in. A missing list name leaves the old title standing.
void InGAmeWeaponSelectionHandler::TriggerScreen(int screenID) {
    host::Object* page = object_at(weaponScreens, screenID, "InGAmeWeaponSelectionHandler: no page");
    if (!page) return;
    currentListID = screenID;
    for (const auto& s : weaponScreens) {
        host::Object* o = s.get();
        if (!o || !o->shown_self()) continue;
        if (auto* a = o->get_component<host::Animator>()) a->set_bool("isOn", false);
    }
    if (const std::string* n = at(listNames, screenID, "InGAmeWeaponSelectionHandler: no list name for page"))
        if (listNameTM) listNameTM->text = *n;
    page->set_shown(true);
    // The page's animation hides the pages turned off; the one shown is on.
    if (auto* a = page->get_component<host::Animator>()) a->set_bool("isOn", true);
}

void InGAmeWeaponSelectionHandler::BtnOnNextClick() {
    const int pages = type_count;
    // Wraps past the end: with six pages, 5 is followed by (5 + 1) % 6 = 0.
    TriggerScreen((currentListID + 1) % pages);
}

void InGAmeWeaponSelectionHandler::BtnOnBackClick() {
    const int pages = type_count;
    // The page count is added first because in C++ -1 % 6 is -1, not 5. With six pages, going back
    // from 0 gives (0 + 6 - 1) % 6 = 5.
    TriggerScreen((currentListID + pages - 1) % pages);
}

// Tells a running tutorial that its weapon step is done, and does nothing when the class is not
// registered or the scene has no such object. The player's UI is turned on before the tutorial is
// told. The op is called by name, so the string has to match its registration.
void InGAmeWeaponSelectionHandler::CompleteTutorialStep() {
    // The tutorial is found by name: it is a scene's own, and most arenas have none.
    const host::ClassInfo* cls = host::Registry::get().find("TutorialHandlerScript");
    host::Component* tutorial = cls ? world().find_object_of_type(*cls) : nullptr;
    if (!tutorial) return;
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->ToSetPlayerUI(true);
    host::call_op(*tutorial, "TriggerMissionTutorialComplete", {});
}

// Hides the pages but not this object itself; the pause is lifted by on_disable.
void InGAmeWeaponSelectionHandler::DisableAllScreens() {
    CompleteTutorialStep();
    set_shown(weaponScreens, false);
}

// Goes through every type, because the icon now showing may belong to another type than the weapon
// being equipped.
void InGAmeWeaponSelectionHandler::HideAllIcons() {
    for (int t = 0; t < type_count; ++t) set_shown(lists(static_cast<Type>(t)).icons, false);
}

void InGAmeWeaponSelectionHandler::SetSelectedWeaponIcon(host::Object* /*spriteArr*/, int /*weaponID*/) {
    HideAllIcons();
}

// Buying and equipping take two clicks: the first pays, sets the tag to 1 and leaves the shop
// open, and the second finds the 1 and equips. With 500 coins and a price of 300, the first click
// leaves 200. The switch sound plays on every click, even one that is then turned down.
void InGAmeWeaponSelectionHandler::BuyOrEquip(Type t, int weaponID) {
    if (SoundHandlerScript* s = router()) s->TriggerWeaponSwitchSFX();
    const Lists l = lists(t);
    const std::string what = host::cat("InGAmeWeaponSelectionHandler: no ", l.name);
    const std::string* tag = at(l.tags, weaponID, what);
    if (!tag) return;
    host::Prefs& p = host::prefs();
    if (p.get_int(*tag) == 1) {
        // Looked up before anything changes, so a weapon without an id neither completes the
        // tutorial step nor closes the shop.
        const int* id = at(l.ids, weaponID, what + " weapon id for");
        if (!id) return;
        CompleteTutorialStep();
        p.set_int(key::EquipWeapon, *id);
        HideAllIcons();
        set_shown(object_at(l.icons, weaponID), true);
        // Comes last because hiding the object leads to on_disable, which refreshes the HUD's
        // weapons and should find EquipWeapon already written.
        object().set_shown(false);
        return;
    }
    // A weapon without a price entry is not sold, rather than given away for nothing.
    const int* amount = at(l.amounts, weaponID, what + " price for");
    if (!amount) return;
    // A negative price counts as 0; otherwise a price of -50 would pay the buyer 50 coins.
    const int price = std::max(0, *amount);
    const int coins = p.get_int(key::haveCoins);
    // Having exactly the price is enough. Too few coins bring up the notice with its own back
    // button, and the exit and add-on buttons are hidden meanwhile.
    if (coins < price) {
        host::log("You Don't Have Enough Cash!");
        set_shown(NotEnoughCashScreen, true);
        set_shown(btnNotEnoughCashBAck, true);
        set_shown(btnExit, false);
        set_shown(btnAdOn, false);
        return;
    }
    // The stored balance drops by the full price at once, before the label starts counting, so
    // closing the shop in the middle of the count leaves the right sum.
    p.set_int(key::haveCoins, AddCoins(coins, -static_cast<long long>(price)));
    start_sequence(CountCoins(price, coinsTM, CoinCount::loss, std::string()));
    set_shown(object_at(l.locks, weaponID), false);
    p.set_int(*tag, 1);
}

}  // namespace game
