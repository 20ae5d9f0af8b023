/*
 * Sets up the chosen level when created and watches for its end. The level index comes from
 * MMStatsHolder, which must exist by then, and is used for levels, EnemiesInLevel and isKillBAse
 * alike. The enemy count stored here is also what LevelHandlerScript compares kills with. For a
 * level flagged in isKillBAse, on_frame asks for the mission-complete screen once the kills equal
 * that count.
 */
#include "game/arena/LevelPlacemenetManager.h"

#include "game/arena/GameManagerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<LevelPlacemenetManager> LevelPlacemenetManager::Instance;

HOST_REGISTER(LevelPlacemenetManager) {
    r.slot<&LevelPlacemenetManager::Instance>("Instance");
    r.field<&LevelPlacemenetManager::levels>("levels");
    r.field<&LevelPlacemenetManager::EnemiesInLevel>("EnemiesInLevel");
    r.field<&LevelPlacemenetManager::isKillBAse>("isKillBAse");
    r.state<&LevelPlacemenetManager::SelectedLevelID>("SelectedLevelID").copied();
    r.state<&LevelPlacemenetManager::enemyInSelectedLevel>("enemyInSelectedLevel").copied();
    r.state<&LevelPlacemenetManager::isCompleted>("isCompleted").copied();
    r.op<&LevelPlacemenetManager::SetKIllBAseInLevel>("SetKIllBAseInLevel");
}

void LevelPlacemenetManager::on_create() {
    // The first manager keeps the slot; a later one does not replace it but still runs the setup
    // below.
    Instance.claim_if_empty(this);
    const MMStatsHolder* h = MMStatsHolder::Instance.get();
    if (!h) {
        refuse("LevelPlacemenetManager: no selection holder; no layout shown");
        return;
    }
    SelectedLevelID = h->selectedLevelID;
    // The layout and the enemy count are looked up separately, so a missing entry in one list does
    // not hold back the other.
    if (host::Object* layout = object_at(levels, SelectedLevelID, "LevelPlacemenetManager.levels: no entry"))
        layout->set_shown(true);
    if (const int* n = at(EnemiesInLevel, SelectedLevelID, "LevelPlacemenetManager.EnemiesInLevel: no entry"))
        enemyInSelectedLevel = *n;
}

void LevelPlacemenetManager::on_frame() {
    if (isCompleted) return;
    // Looked up without a message, as this runs in each frame; a level with no entry counts as not
    // flagged.
    const LevelFlag* killBase = host::at(isKillBAse, SelectedLevelID);
    if (!killBase || !killBase->value) return;
    const GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    if (!gm || gm->totalKilledEnemies != enemyInSelectedLevel) return;
    // Set before the screen is requested, so later frames return at the top and the request is
    // made once.
    isCompleted = true;
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce))
        ui->TriggerScreen(UIManagerScript::MissionComplete, 7.0f);
}

// Only raises the flag, so the kill check can begin part-way through a level; on_frame acts on it
// only when levelID is the selected level.
void LevelPlacemenetManager::SetKIllBAseInLevel(int levelID) {
    if (LevelFlag* f = at(isKillBAse, levelID, "LevelPlacemenetManager.isKillBAse: no entry"))
        f->value = true;
}

}  // namespace game
