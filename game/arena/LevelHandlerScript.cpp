/*
 * Starts a layout in a fixed order: switch objects, hand over to the FPS controller, place the
 * player, trigger the start sound, and release the first enemies after a delay. This runs on the
 * first frame, or for a cut-scene layout when EnableControllerAfterCutScene is called by name.
 * From then on on_frame compares the match manager's kill total with the level's enemy count and
 * shows further objects once they are equal.
 */
#include "game/arena/LevelHandlerScript.h"

#include "game/arena/GameManagerScript.h"
#include "game/arena/LevelPlacemenetManager.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(LevelHandlerScript) {
    r.field<&LevelHandlerScript::isControllerDisable>("isControllerDisable");
    r.field<&LevelHandlerScript::fpsPlayerPos>("fpsPlayerPos");
    r.field<&LevelHandlerScript::isEnableOnClear>("isEnableOnClear");
    r.field<&LevelHandlerScript::objToEnableOnAllKills>("objToEnableOnAllKills");
    r.field<&LevelHandlerScript::objDisableOnStart>("objDisableOnStart");
    r.field<&LevelHandlerScript::objEnableOnStart>("objEnableOnStart");
    r.field<&LevelHandlerScript::isOnce>("isOnce");
    r.field<&LevelHandlerScript::enemiesDelay>("enemiesDelay").range(0.0, 1e6);
    r.field<&LevelHandlerScript::isHeliCutSceneBase>("isHeliCutSceneBase");
    r.op<&LevelHandlerScript::EnableControllerAfterCutScene>("EnableControllerAfterCutScene");
    r.op<&LevelHandlerScript::EnablingEnablingEnemy>("EnablingEnablingEnemy");
}

void LevelHandlerScript::on_first_frame() {
    // A cut-scene layout stops here, so the player is not placed and no enemy is released until
    // EnableControllerAfterCutScene is called.
    if (isHeliCutSceneBase) {
        host::log("Cut Scene Base!");
        return;
    }
    EnableControllerAfterCutScene();
}

void LevelHandlerScript::EnableControllerAfterCutScene() {
    GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    if (isControllerDisable && gm) gm->ToSetFpsController(false);
    set_shown(objDisableOnStart, false);
    set_shown(objEnableOnStart, true);
    // The position is reset after the switch, so it applies with the FPS controller already
    // chosen. Without a match manager the objects are still switched and the enemies still
    // scheduled.
    if (gm) {
        gm->SwitchToFPSController();
        gm->ResetPlayerFPSPosition(fpsPlayerPos.get());
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerAtStartVO();
    // Scheduled by name, so the string must match the operation registered above. With the default
    // enemiesDelay the release comes 4 seconds later.
    invoke("EnablingEnablingEnemy", enemiesDelay);
}

void LevelHandlerScript::EnablingEnablingEnemy() {
    host::Object* container = host::find_with_tag("EnemyContainer");
    if (!container) {
        refuse("LevelHandlerScript: no EnemyContainer");
        return;
    }
    // Only the first child is shown, so the order of the container's children decides which
    // enemies come first.
    if (host::Object* first = container->child(0)) first->set_shown(true);
}

void LevelHandlerScript::on_frame() {
    // isEnableOnClear set to true turns this check off; isOnce ends it after it has fired.
    if (isEnableOnClear || isOnce) return;
    const GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    const LevelPlacemenetManager* lpm = LevelPlacemenetManager::Instance.get();
    if (!gm || !lpm || gm->totalKilledEnemies != lpm->enemyInSelectedLevel) return;
    isOnce = true;
    set_shown(objToEnableOnAllKills, true);
}

}  // namespace game
