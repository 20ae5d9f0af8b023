/*
 * Declares a rank board row whose widgets are references registered with the host and whose
 * content comes from SetPlayerData.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// One rank board row.
class PlayerStatsSetterScript : public host::Behaviour {
    HOST_COMPONENT(PlayerStatsSetterScript, host::Behaviour)
public:
    host::Ref<host::Text> playerIDText;
    host::Ref<host::Text> playerNameText;
    host::Ref<host::Text> playerKillsText;
    host::Ref<host::Image> playerFlagImage;
    std::vector<host::Ref<host::Object>> icons;
    std::vector<host::Ref<host::Object>> flairs;

    // The name is taken by value so that it can be moved into the label; the picture is only
    // pointed to.
    void SetPlayerData(int playerID, std::string playerName, const host::Picture* playerFlagSprite,
                       int playerKills);
};

}  // namespace game
