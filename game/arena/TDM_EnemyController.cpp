/*
 * Turns a bot's removal into a SpawnTeamBCompanion request that carries its companionID, and skips
 * the request when the manager lookup gives null.
 */
#include "game/arena/TDM_EnemyController.h"

#include "game/arena/DTMManagerScript.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(TDM_EnemyController) {
    r.field<&TDM_EnemyController::companionID>("companionID");
}

void TDM_EnemyController::on_remove() {
    if (DTMManagerScript* dtm = host::shared(DTMManagerScript::Instance, host::Fallback::none))
        dtm->SpawnTeamBCompanion(companionID);
}

}  // namespace game
