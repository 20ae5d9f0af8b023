#pragma once

#include "host/Component.h"

namespace game {

// Marks a bot of team B (the enemy team) in a squad match, with its place in that team.
class TDM_EnemyController : public host::Behaviour {
    HOST_COMPONENT(TDM_EnemyController, host::Behaviour)
public:
    int companionID = 0;

    // Asks the squad manager, if there is one, to bring the bot back.
    void on_remove() override;
};

}  // namespace game
