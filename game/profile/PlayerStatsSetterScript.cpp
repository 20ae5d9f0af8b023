/*
 * Fills one rank board row with a player's id, name, kills and flag, all pushed in by a single
 * SetPlayerData call.
 */
#include "game/profile/PlayerStatsSetterScript.h"

#include "host/log.h"

namespace game {

HOST_REGISTER(PlayerStatsSetterScript) {
    r.field<&PlayerStatsSetterScript::playerIDText>("playerIDText");
    r.field<&PlayerStatsSetterScript::playerNameText>("playerNameText");
    r.field<&PlayerStatsSetterScript::playerKillsText>("playerKillsText");
    r.field<&PlayerStatsSetterScript::playerFlagImage>("playerFlagImage");
    r.field<&PlayerStatsSetterScript::icons>("icons");
    r.field<&PlayerStatsSetterScript::flairs>("flairs");
}

void PlayerStatsSetterScript::SetPlayerData(int playerID, std::string playerName,
                                            const host::Picture* playerFlagSprite, int playerKills) {
    // Each reference is resolved and tested separately, so a row without one of the widgets still
    // fills the others. The flag is assigned even when null, which replaces the picture left from
    // an earlier player.
    if (host::Text* t = playerIDText.get()) t->text = host::str(playerID);
    if (host::Text* t = playerNameText.get()) t->text = std::move(playerName);
    if (host::Text* t = playerKillsText.get()) t->text = host::str(playerKills);
    if (host::Image* i = playerFlagImage.get()) i->picture = playerFlagSprite;
}

}  // namespace game
