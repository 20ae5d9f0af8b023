/*
 * Lets the player look through companions that share one model, buy them and store a choice.
 * Opening the screen, picking another companion and a purchase all end in view, which swaps the
 * material, sets the panels by ownership and starts the stat bars filling. selectedCompanion
 * carries the viewed id from there to BtnSelect and BtnOnBuyInGame. The stored preference is
 * written in BtnSelect alone, so looking around or buying leaves the choice as it was.
 */
#include "game/menus/TPSMMCompanionHandlerScript.h"

#include "game/ads/AdsWrapperScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/menus/StatBars.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(TPSMMCompanionHandlerScript) {
    r.field<&TPSMMCompanionHandlerScript::foxModel>("foxModel");
    r.field<&TPSMMCompanionHandlerScript::foxBody>("foxBody");
    r.field<&TPSMMCompanionHandlerScript::companionMat>("companionMat");
    r.field<&TPSMMCompanionHandlerScript::foxAnim>("foxAnim");
    r.field<&TPSMMCompanionHandlerScript::mmPlayercameraAnim>("mmPlayercameraAnim");
    r.field<&TPSMMCompanionHandlerScript::tag>("tag");
    r.field<&TPSMMCompanionHandlerScript::tagName>("tagName");
    r.field<&TPSMMCompanionHandlerScript::specTM>("specTM");
    r.field<&TPSMMCompanionHandlerScript::specText>("specText");
    r.field<&TPSMMCompanionHandlerScript::fillers>("fillers");
    r.field<&TPSMMCompanionHandlerScript::power>("power").range(0.0, 1.0);
    r.field<&TPSMMCompanionHandlerScript::stamina>("stamina").range(0.0, 1.0);
    r.field<&TPSMMCompanionHandlerScript::agality>("agality").range(0.0, 1.0);
    r.field<&TPSMMCompanionHandlerScript::highLighter>("highLighter");
    r.field<&TPSMMCompanionHandlerScript::companionTags>("companionTags");
    r.field<&TPSMMCompanionHandlerScript::companionInGameAmount>("companionInGameAmount")
        .range(0, 2147483647);
    r.field<&TPSMMCompanionHandlerScript::inGameCashTM>("inGameCashTM");
    r.field<&TPSMMCompanionHandlerScript::companionBuyingHolder>("companionBuyingHolder");
    r.field<&TPSMMCompanionHandlerScript::companionNextHolder>("companionNextHolder");
    r.field<&TPSMMCompanionHandlerScript::isLocked>("isLocked");
    r.field<&TPSMMCompanionHandlerScript::notEnoughCashPanel>("notEnoughCashPanel");
    r.field<&TPSMMCompanionHandlerScript::coinsCounter>("coinsCounter");
    r.field<&TPSMMCompanionHandlerScript::selectTM>("selectTM");
    r.state<&TPSMMCompanionHandlerScript::selectedCompanion>("selectedCompanion");
    r.state<&TPSMMCompanionHandlerScript::isOnce>("isOnce");
    r.op<&TPSMMCompanionHandlerScript::ChangeCompanionByID>("ChangeCompanionByID");
    r.op<&TPSMMCompanionHandlerScript::BtnSelect>("BtnSelect");
    r.op<&TPSMMCompanionHandlerScript::BtnOnBuyInGame>("BtnOnBuyInGame");
    r.op<&TPSMMCompanionHandlerScript::DisablingNotEnoughCashPanel>("DisablingNotEnoughCashPanel");
    r.op<&TPSMMCompanionHandlerScript::BtnNext>("BtnNext");
}

namespace {
constexpr const char* kWhat = "TPSMMCompanionHandlerScript: no companion";
}  // namespace

void TPSMMCompanionHandlerScript::on_enable() {
    // The 4 here and the 0 in on_disable are the values the character screen names character_pose
    // and idle_pose for the same parameter.
    if (mmPlayercameraAnim) mmPlayercameraAnim->set_int("weaponEquipAnimID", 4);
    set_shown(foxModel, true);
    if (tag) tag->text = tagName;
    // A negative stored value passes "below 5" too; it is no companion either.
    const int stored = host::prefs().get_int(key::SelectedCompanion);
    // A stored 3 opens on 3, while 7 or -1 opens on 0 and the stored value stays as it is. view is
    // called directly because selectedCompanion survives on_disable: ChangeCompanionByID would
    // return at once for the same id and leave the panels hidden.
    view(stored >= 0 && stored <= last_selectable ? stored : 0);
    // isOnce is raised at the first frame and stays up, so the first opening skips this trigger
    // and later ones send it, after the change trigger from view.
    if (isOnce && foxAnim) foxAnim->set_trigger("isIdle");
    // Sent at each opening of the screen, not when BtnSelect runs.
    if (AdsWrapperScript* ads = host::shared(AdsWrapperScript::Instance))
        ads->StoreAnalytic("On Companion Selection Click");
}

void TPSMMCompanionHandlerScript::on_first_frame() {
    isOnce = true;
}

void TPSMMCompanionHandlerScript::ChangeCompanionByID(int companionID) {
    // Picking the companion already on view changes nothing: no sound, no animation, no second
    // filling of the bars.
    if (companionID == selectedCompanion) return;
    view(companionID);
}

void TPSMMCompanionHandlerScript::view(int companionID) {
    // An id without an ownership key is refused before anything on the screen changes; a missing
    // material or price only loses its own part of the view.
    const std::string* key = at(companionTags, companionID, kWhat);
    if (!key) return;
    set_shown(highLighter, false);
    // Stops at the shorter of the two lists; the texts do not depend on the companion.
    for (std::size_t i = 0; i < specTM.size() && i < specText.size(); ++i)
        if (host::Text* t = specTM[i].get()) t->text = specText[i];
    set_shown(object_at(highLighter, companionID), true);
    if (const host::Material* const* m =
            at(companionMat, companionID, "TPSMMCompanionHandlerScript: no material for");
        m && foxBody)
        foxBody->set_material(0, *m);
    if (foxAnim) foxAnim->set_trigger("isChange");
    selectedCompanion = companionID;
    if (store::Owned(companionTags, companionID, kWhat)) {
        set_shown(companionBuyingHolder, false);
        set_shown(companionNextHolder, true);
        if (selectTM)
            selectTM->text =
                host::prefs().get_int(key::SelectedCompanion) == companionID ? "Selected" : "Select";
    } else {
        set_shown(companionBuyingHolder, true);
        set_shown(companionNextHolder, false);
        set_shown(isLocked, true);
        if (const int* price =
                at(companionInGameAmount, companionID, "TPSMMCompanionHandlerScript: no price for");
            price && inGameCashTM)
            inGameCashTM->text = host::str(*price);
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerChangeSFX(0);
    store::FillBars(*this, fillers, {&power, &stamina, &agality}, companionID,
                    "TPSMMCompanionHandlerScript: no stat for");
}

void TPSMMCompanionHandlerScript::BtnSelect() {
    // selectedCompanion is 10 until something is viewed; an id with no ownership key is stopped
    // here and not stored.
    if (!at(companionTags, selectedCompanion, kWhat)) return;
    host::prefs().set_int(key::SelectedCompanion, selectedCompanion);
    if (selectTM) selectTM->text = "Selected";
}

void TPSMMCompanionHandlerScript::BtnOnBuyInGame() {
    const std::string* key = at(companionTags, selectedCompanion, kWhat);
    const int* price =
        key ? at(companionInGameAmount, selectedCompanion, "TPSMMCompanionHandlerScript: no price for")
            : nullptr;
    if (!price) return;
    switch (store::Buy(*this, *key, *price, coinsCounter, false, "TPSMMCompanionHandlerScript")) {
        case store::Bought::short_of_coins:
            set_shown(notEnoughCashPanel, true);
            // The delayed call is made by name, so the string has to match the op registered
            // above.
            invoke("DisablingNotEnoughCashPanel", 2.5);
            break;
        case store::Bought::yes: {
            // The view must be drawn again to swap the buying panel for the next one, but
            // ChangeCompanionByID ignores the current id. With companion 2 bought,
            // selectedCompanion goes to 10, 2 then differs from it, and view runs and puts 2 back.
            const int bought = selectedCompanion;
            selectedCompanion = no_companion;
            ChangeCompanionByID(bought);
            break;
        }
        case store::Bought::refused:
            break;
    }
}

void TPSMMCompanionHandlerScript::DisablingNotEnoughCashPanel() {
    set_shown(notEnoughCashPanel, false);
}

void TPSMMCompanionHandlerScript::on_disable() {
    if (mmPlayercameraAnim) mmPlayercameraAnim->set_int("weaponEquipAnimID", 0);
    set_shown(foxModel, false);
    // Which of the two panels is open depends on the last view, so both are closed; on_enable has
    // view open the right one again.
    set_shown(companionBuyingHolder, false);
    set_shown(companionNextHolder, false);
    set_shown(isLocked, false);
}

}  // namespace game
