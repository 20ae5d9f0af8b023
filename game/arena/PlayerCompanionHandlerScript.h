#pragma once

#include <string>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// Marks a bot of team A (the player's team) in a squad match: its place in the team, and the name and
// flag it carries over its head.
class PlayerCompanionHandlerScript : public host::Behaviour {
    HOST_COMPONENT(PlayerCompanionHandlerScript, host::Behaviour)
public:
    int companionID = 0;
    host::Ref<host::Image> companionFlag;
    host::Ref<host::Text> companionName;

    void ToSetCompanionName(std::string name);
    void ToSetCompanionFlag(const host::Picture* flagSprite);

    // Asks the squad manager, if there is one, to bring the bot back.
    void on_remove() override;
};

}  // namespace game
