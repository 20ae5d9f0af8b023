/*
 * Enabling a stage whose Level_1 flag is set presents its objective: the director's panel is
 * shown, the music drops to 0.2 and missionObject becomes the objective text.
 */
#include "game/city/LevelStats.h"

#include "game/city/GameManager.h"
#include "game/city/city_common.h"
#include "game/common/refuse.h"
#include "host/Shared.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<LevelStats> LevelStats::instance;

HOST_REGISTER(LevelStats) {
    r.slot<&LevelStats::instance>("instance");
    r.field<&LevelStats::time>("time");
    r.field<&LevelStats::pointsToWin>("pointsToWin");
    r.field<&LevelStats::scenesTime>("scenesTime");
    r.field<&LevelStats::objectives>("objectives");
    r.field<&LevelStats::PlayerspawnPoints>("PlayerspawnPoints");
    r.field<&LevelStats::missionObject>("missionObject");
    r.field<&LevelStats::DisableObject>("DisableObject");
    r.field<&LevelStats::enemyCount>("enemyCount");
    r.field<&LevelStats::Level_1>("Level_1");
}

void LevelStats::on_first_frame() {
    // Each stage takes the slot over on its own first frame, so with several stages the slot holds
    // the latest to start.
    instance = this;
}

void LevelStats::on_enable() {
    if (!Level_1) return;
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) {
        refuse("LevelStats: no city director for the objective of ", object().path());
        return;
    }
    // Panel and text are tested separately, so a director without a panel still gets the quieter
    // music and the new text.
    if (host::Object* p = gm->ObjectivePanel.get()) p->set_shown(true);
    set_music_volume(0.2f);
    if (host::Text* t = gm->ObjectiveText.get()) t->text = missionObject;
}

}  // namespace game
