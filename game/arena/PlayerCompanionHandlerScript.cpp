/*
 * Writes a bot's name and flag into its linked widgets and, on removal, hands its companionID to
 * the squad manager for a respawn.
 */
#include "game/arena/PlayerCompanionHandlerScript.h"

#include "game/arena/DTMManagerScript.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(PlayerCompanionHandlerScript) {
    r.field<&PlayerCompanionHandlerScript::companionID>("companionID");
    r.field<&PlayerCompanionHandlerScript::companionFlag>("companionFlag");
    r.field<&PlayerCompanionHandlerScript::companionName>("companionName");
    r.op<&PlayerCompanionHandlerScript::ToSetCompanionName>("ToSetCompanionName");
}

// The string is taken by value and moved into the label, which spares a second copy.
void PlayerCompanionHandlerScript::ToSetCompanionName(std::string name) {
    if (companionName) companionName->text = std::move(name);
}

void PlayerCompanionHandlerScript::ToSetCompanionFlag(const host::Picture* flagSprite) {
    if (companionFlag) companionFlag->picture = flagSprite;
}

void PlayerCompanionHandlerScript::on_remove() {
    // Matches without a squad manager give null here, and the removal then asks for no respawn.
    if (DTMManagerScript* dtm = host::shared(DTMManagerScript::Instance, host::Fallback::none))
        dtm->SpawnTeamACompanion(companionID);
}

}  // namespace game
