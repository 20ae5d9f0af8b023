/*
 * Drives the upgrade panel: opening it turns its camera on, picks tab 0 and triggers the
 * character's change animation, and closing it turns the camera off. Each tab choice moves the
 * highlight, swaps the visible tab and locks the tab buttons until the scheduled EnablingButtons
 * call.
 */
#include "game/menus/PlayerUpGradationHandlerScript.h"

#include "game/common/checked.h"
#include "game/common/shown.h"

namespace game {

HOST_REGISTER(PlayerUpGradationHandlerScript) {
    r.field<&PlayerUpGradationHandlerScript::panelIDs>("panelIDs");
    r.field<&PlayerUpGradationHandlerScript::highLighter>("highLighter");
    r.field<&PlayerUpGradationHandlerScript::buttons>("buttons");
    r.field<&PlayerUpGradationHandlerScript::playerAnim>("playerAnim");
    r.field<&PlayerUpGradationHandlerScript::mmCam>("mmCam");
    r.op<&PlayerUpGradationHandlerScript::OnPanelClickByID>("OnPanelClickByID");
    r.op<&PlayerUpGradationHandlerScript::EnablingButtons>("EnablingButtons");
}

void PlayerUpGradationHandlerScript::on_enable() {
    if (host::Camera* c = mmCam.get()) c->set_enabled(true);
    OnPanelClickByID(0);
    if (host::Animator* a = playerAnim.get()) a->set_trigger("isChange");
}

void PlayerUpGradationHandlerScript::on_disable() {
    if (host::Camera* c = mmCam.get()) c->set_enabled(false);
}

void PlayerUpGradationHandlerScript::OnPanelClickByID(int panelID) {
    show_only(highLighter, panelID);
    // The swap runs only when the wanted tab is hidden: choosing the open tab leaves the panels
    // alone, and an id with no panel keeps the current one on show.
    if (host::Object* panel = object_at(panelIDs, panelID, "PlayerUpGradationHandlerScript: no tab");
        panel && !panel->shown_self()) {
        set_shown(panelIDs, false);
        panel->set_shown(true);
    }
    // Reached even when no tab was swapped, so the lock and its timed release come in pairs.
    for (const auto& b : buttons)
        if (host::Button* button = b.get()) button->interactable = false;
    // A delayed call, not a sequence: it still unlocks the tabs when the panel closes meanwhile.
    invoke("EnablingButtons", 0.5);
}

void PlayerUpGradationHandlerScript::EnablingButtons() {
    for (const auto& b : buttons)
        if (host::Button* button = b.get()) button->interactable = true;
}

}  // namespace game
