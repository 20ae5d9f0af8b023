/*
 * Shows one character at a time on the menu stage and ties that view to coins and to the stored
 * choice. SelectCharacterByTheirID is the view used while the screen is open: it records the id,
 * opens the buying or the selection panel by ownership, dresses the stage and passes the id to the
 * selection holder. Buying and selecting both act on selectedCharacter, so they depend on the view
 * that came before. ToSetDefaultCharcter is the quieter view with which on_disable puts the stored
 * character back; it leaves sound, bars and holder alone.
 */
#include "game/menus/TPSMMCharacterHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/menus/StatBars.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TPSMMCharacterHandlerScript) {
    r.field<&TPSMMCharacterHandlerScript::characterObj>("characterObj");
    r.field<&TPSMMCharacterHandlerScript::bodyMat>("bodyMat");
    r.field<&TPSMMCharacterHandlerScript::playerBody>("playerBody");
    r.field<&TPSMMCharacterHandlerScript::playerMainAnim>("playerMainAnim");
    r.field<&TPSMMCharacterHandlerScript::mmPlayercameraAnim>("mmPlayercameraAnim");
    r.field<&TPSMMCharacterHandlerScript::tag>("tag");
    r.field<&TPSMMCharacterHandlerScript::tagName>("tagName");
    r.field<&TPSMMCharacterHandlerScript::specTM>("specTM");
    r.field<&TPSMMCharacterHandlerScript::specNames>("specNames");
    r.field<&TPSMMCharacterHandlerScript::specialitiesFiller>("specialitiesFiller");
    // The stats are kept within 0 to 1 because the bars they fill take their target in that range.
    r.field<&TPSMMCharacterHandlerScript::agality>("agality").range(0.0, 1.0);
    r.field<&TPSMMCharacterHandlerScript::power>("power").range(0.0, 1.0);
    r.field<&TPSMMCharacterHandlerScript::recoveryPower>("recoveryPower").range(0.0, 1.0);
    r.field<&TPSMMCharacterHandlerScript::highlighter>("highlighter");
    r.field<&TPSMMCharacterHandlerScript::btnSelectCharacterText>("btnSelectCharacterText");
    r.field<&TPSMMCharacterHandlerScript::characterStatusTag>("characterStatusTag");
    r.field<&TPSMMCharacterHandlerScript::inGameBuyingAmount>("inGameBuyingAmount").range(0, 2147483647);
    r.field<&TPSMMCharacterHandlerScript::btnInGameAmountText>("btnInGameAmountText");
    r.field<&TPSMMCharacterHandlerScript::buyingDataHolder>("buyingDataHolder");
    r.field<&TPSMMCharacterHandlerScript::selectionDataHolder>("selectionDataHolder");
    r.field<&TPSMMCharacterHandlerScript::isLocked>("isLocked");
    r.field<&TPSMMCharacterHandlerScript::notEnoughCashPanel>("notEnoughCashPanel");
    r.field<&TPSMMCharacterHandlerScript::coinsCounter>("coinsCounter");
    r.state<&TPSMMCharacterHandlerScript::selectedCharacter>("selectedCharacter");
    r.state<&TPSMMCharacterHandlerScript::selectedPlayer>("selectedPlayer");
    r.state<&TPSMMCharacterHandlerScript::equipedPlayerID>("equipedPlayerID");
    r.op<&TPSMMCharacterHandlerScript::SelectCharacterByTheirID>("SelectCharacterByTheirID");
    r.op<&TPSMMCharacterHandlerScript::OnCharacterSelectClick>("OnCharacterSelectClick");
    r.op<&TPSMMCharacterHandlerScript::BtnOnInGameBuy>("BtnOnInGameBuy");
    r.op<&TPSMMCharacterHandlerScript::DisablingNotEnoughCashPanel>("DisablingNotEnoughCashPanel");
    r.op<&TPSMMCharacterHandlerScript::SetToIdleCamState>("SetToIdleCamState");
    r.op<&TPSMMCharacterHandlerScript::ToSetDefaultCharcter>("ToSetDefaultCharcter");
    r.op<&TPSMMCharacterHandlerScript::BtnNext>("BtnNext");
}

HOST_REGISTER(MMTPSPlayerHandlerScript) {}

namespace {
constexpr const char* kWhat = "TPSMMCharacterHandlerScript: no character";
}  // namespace

bool TPSMMCharacterHandlerScript::known(int characterID) const {
    // The ownership key is what makes an id a character: a price, a stat or a look may be missing alone.
    return at(characterStatusTag, characterID, kWhat) != nullptr;
}

void TPSMMCharacterHandlerScript::set_pose(int pose) const {
    if (host::Animator* a = mmPlayercameraAnim.get()) a->set_int("weaponEquipAnimID", pose);
}

void TPSMMCharacterHandlerScript::on_enable() {
    equipedPlayerID = host::prefs().get_int(key::CharacterSelected);
    // The screen opens on the stored choice through the same view as a later pick, so panels and
    // holder agree with it from the start.
    SelectCharacterByTheirID(equipedPlayerID);
    if (tag) tag->text = tagName;
    for (int i = 0; i < 2; ++i) {
        host::Text* t = object_at(specTM, i);
        const std::string* n = host::at(specNames, i);
        if (t && n) t->text = *n;
    }
    if (btnSelectCharacterText) btnSelectCharacterText->text = "SELECTED";
}

// Opens the panel that fits the ownership and closes the other. lock_mark is false from
// SelectCharacterByTheirID and true from ToSetDefaultCharcter, and it counts only for a character
// not yet owned. Without a price the buying panel still opens, and the amount label keeps its
// earlier text.
bool TPSMMCharacterHandlerScript::show_panels(int characterID, bool lock_mark) {
    const bool owned = store::Owned(characterStatusTag, characterID, kWhat);
    if (owned) {
        set_shown(buyingDataHolder, false);
        set_shown(selectionDataHolder, true);
    } else {
        set_shown(buyingDataHolder, true);
        set_shown(selectionDataHolder, false);
        if (lock_mark) set_shown(isLocked, true);
        if (const int* price =
                at(inGameBuyingAmount, characterID, "TPSMMCharacterHandlerScript: no price for"))
            if (btnInGameAmountText) btnInGameAmountText->text = host::str(*price);
    }
    return owned;
}

void TPSMMCharacterHandlerScript::dress(int characterID) {
    // The whole list goes off before the entry for this id comes on, so nothing of the previous
    // character stays in view.
    set_shown(characterObj, false);
    set_shown(object_at(characterObj, characterID, "TPSMMCharacterHandlerScript: no stage objects for"),
              true);
    const host::Material* const* m =
        at(bodyMat, characterID, "TPSMMCharacterHandlerScript: no body material for");
    if (m && playerBody) playerBody->set_material(1, *m);
}

void TPSMMCharacterHandlerScript::SelectCharacterByTheirID(int characterID) {
    // An unknown id is turned away before anything changes, so selectedCharacter and the holder
    // keep the last valid view.
    if (!known(characterID)) return;
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerChangeSFX(0);
    // The label goes by the stored choice, not by the view: with 2 stored, viewing 3 reads
    // "SELECT" and going back to 2 reads "SELECTED".
    if (btnSelectCharacterText)
        btnSelectCharacterText->text =
            characterID == host::prefs().get_int(key::CharacterSelected) ? "SELECTED" : "SELECT";
    if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance)) h->selectedPlayerID = characterID;
    set_shown(highlighter, false);
    selectedCharacter = characterID;
    set_shown(object_at(highlighter, characterID), true);
    show_panels(characterID, false);
    set_pose(character_pose);
    dress(characterID);
    // selectedPlayer still holds the previous view here. It starts at no_character (10), so a
    // first view of character 0 plays the change and fills the bars, while a repeated view, as
    // after a purchase, does neither. The stat lists stand in the order of the bars.
    if (characterID != selectedPlayer) {
        if (playerMainAnim) playerMainAnim->set_trigger("isChange");
        store::FillBars(*this, specialitiesFiller, {&agality, &power, &recoveryPower}, characterID,
                        "TPSMMCharacterHandlerScript: no stat for");
    }
    selectedPlayer = characterID;
}

void TPSMMCharacterHandlerScript::OnCharacterSelectClick() {
    if (btnSelectCharacterText) btnSelectCharacterText->text = "SELECTED";
    set_pose(idle_pose);
    // The view has already given this id to the holder, so only the stored choice is left to
    // write; on_disable reads it back when the screen closes.
    host::prefs().set_int(key::CharacterSelected, selectedCharacter);
}

void TPSMMCharacterHandlerScript::BtnOnInGameBuy() {
    // Key and price must both exist before any coins move: a missing key skips the price lookup,
    // and a missing price ends the purchase.
    const std::string* key = at(characterStatusTag, selectedCharacter, kWhat);
    const int* price =
        key ? at(inGameBuyingAmount, selectedCharacter, "TPSMMCharacterHandlerScript: no price for")
            : nullptr;
    if (!price) return;
    switch (store::Buy(*this, *key, *price, coinsCounter, false, "TPSMMCharacterHandlerScript")) {
        case store::Bought::short_of_coins:
            set_shown(notEnoughCashPanel, true);
            invoke("DisablingNotEnoughCashPanel", 2.5);
            break;
        case store::Bought::yes:
            // The key is set by now, so viewing the same id again swaps the buying panel for the
            // selection panel. The purchase does not select the character; that still takes
            // OnCharacterSelectClick.
            SelectCharacterByTheirID(selectedCharacter);
            break;
        case store::Bought::refused:
            break;
    }
}

void TPSMMCharacterHandlerScript::DisablingNotEnoughCashPanel() {
    set_shown(notEnoughCashPanel, false);
}

void TPSMMCharacterHandlerScript::SetToIdleCamState() {
    set_pose(idle_pose);
}

void TPSMMCharacterHandlerScript::ToSetDefaultCharcter(int characterID) {
    if (!known(characterID)) return;
    if (btnSelectCharacterText)
        btnSelectCharacterText->text =
            characterID == host::prefs().get_int(key::CharacterSelected) ? "SELECTED" : "SELECT";
    set_shown(highlighter, false);
    selectedCharacter = characterID;
    set_shown(object_at(highlighter, characterID), true);
    show_panels(characterID, true);
    set_pose(character_pose);
    dress(characterID);
    if (characterID != selectedPlayer && playerMainAnim) playerMainAnim->set_trigger("isChange");
    selectedPlayer = characterID;
}

void TPSMMCharacterHandlerScript::on_disable() {
    set_pose(idle_pose);
    const int selected = host::prefs().get_int(key::CharacterSelected);
    ToSetDefaultCharcter(selected);
    // The match dresses the player from the holder: a character only viewed must not go with it.
    if (known(selected))
        if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance)) h->selectedPlayerID = selected;
    // These come after ToSetDefaultCharcter, which opens one of the two panels and may switch the
    // lock mark on; hidden earlier, they would be showing again once the screen is closed.
    set_shown(buyingDataHolder, false);
    set_shown(selectionDataHolder, false);
    set_shown(isLocked, false);
}

}  // namespace game
