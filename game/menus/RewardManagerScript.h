#pragma once

#include "game/profile/MMStatsHolder.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The level reward gate of the mission-complete screen: after the level just played it opens the reward
// panel, or shows the stars at once.
class RewardManagerScript : public host::Behaviour {
    HOST_COMPONENT(RewardManagerScript, host::Behaviour)
public:
    host::Ref<MMStatsHolder> mStatsHolder;
    host::Ref<host::Object> rewardPanel;
    // The mission-complete screen; the menus know no arena class, so it is held as a component and its
    // stars are shown through its operation by name. Found in the scene when not set.
    host::Ref<host::Component> missionCompleteScript;

    void on_enable() override;
    void BtnOnClaimClick();

    // What the gate does after level `level` (0-based).
    enum class Gate { RewardPanel, Nothing, Stars };
    static Gate GateFor(int level);

private:
    void EnableStar();
};

}  // namespace game
