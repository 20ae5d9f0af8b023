/*
 * Adapts the home and weapon screens to the tutorial whenever they are enabled. Both read the
 * stage from the one MMTutorial object: at stage 0 each shows its first-visit buttons, and
 * ChangeSceneIDFOrTutorial moves the stage to 1, after which the home screen gives way to arena
 * selection. If the tutorial is over or its object is absent, both leave their buttons untouched.
 */
#include "game/menus/MMTutorialHandlerScript.h"

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/menus/MMTutorial.h"

namespace game {

HOST_REGISTER(MMTutorialHandlerScript) {
    r.field<&MMTutorialHandlerScript::btnBattleTutorial>("btnBattleTutorial");
    r.field<&MMTutorialHandlerScript::btnStore>("btnStore");
    r.field<&MMTutorialHandlerScript::btnOrgBattle>("btnOrgBattle");
    r.field<&MMTutorialHandlerScript::btnTutorialBattle>("btnTutorialBattle");
    r.field<&MMTutorialHandlerScript::MMScreen>("MMScreen");
    r.field<&MMTutorialHandlerScript::EnvSelectionScreen>("EnvSelectionScreen");
}

HOST_REGISTER(MMWeaponSelectionTutorialHandler) {
    r.field<&MMWeaponSelectionTutorialHandler::btnNext>("btnNext");
    r.field<&MMWeaponSelectionTutorialHandler::btnBack>("btnBack");
    r.op<&MMWeaponSelectionTutorialHandler::ChangeSceneIDFOrTutorial>("ChangeSceneIDFOrTutorial");
}

void MMTutorialHandlerScript::on_enable() {
    if (!MMTutorial::Pending()) return;
    MMTutorial* tutorial = MMTutorial::Current();
    if (!tutorial) return;
    if (tutorial->sceneID == 0) {
        set_shown(btnBattleTutorial, true);
        set_shown(btnTutorialBattle, true);
        set_shown(btnStore, false);
        set_shown(btnOrgBattle, false);
    } else if (tutorial->sceneID == 1) {
        set_shown(MMScreen, false);
        set_shown(EnvSelectionScreen, true);
    }
}

void MMWeaponSelectionTutorialHandler::on_enable() {
    if (!MMTutorial::Pending()) return;
    MMTutorial* tutorial = MMTutorial::Current();
    if (!tutorial || tutorial->sceneID != 0) return;
    set_shown(btnNext, true);
    set_shown(btnBack, false);
}

// Only the stage changes here; the home screen acts on it the next time it is enabled.
void MMWeaponSelectionTutorialHandler::ChangeSceneIDFOrTutorial() {
    if (MMTutorial* tutorial = MMTutorial::Current())
        tutorial->ToSetSceneID(1);
    else
        refuse("MMWeaponSelectionTutorialHandler: no tutorial");
}

}  // namespace game
