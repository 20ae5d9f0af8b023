/*
 * Decides what follows a finished level when the mission-complete screen opens: the reward panel,
 * the stars or neither. The level comes from the shared stats holder, and claiming the reward
 * leads on to the stars through the same EnableStar.
 */
#include "game/menus/RewardManagerScript.h"

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Event.h"
#include "host/Registry.h"
#include "host/Shared.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(RewardManagerScript) {
    r.state<&RewardManagerScript::mStatsHolder>("mStatsHolder");
    r.field<&RewardManagerScript::rewardPanel>("rewardPanel");
    r.field<&RewardManagerScript::missionCompleteScript>("missionCompleteScript");
    r.op<&RewardManagerScript::BtnOnClaimClick>("BtnOnClaimClick");
}

RewardManagerScript::Gate RewardManagerScript::GateFor(int level) {
    // Levels 0 to 3 open the panel and 4 does nothing. From 5 on, multiples of three open it: 5
    // gives stars, 6 the panel, 7 and 8 stars, 9 the panel.
    if (level >= 0 && level <= 3) return Gate::RewardPanel;
    if (level == 4) return Gate::Nothing;
    return level % 3 == 0 ? Gate::RewardPanel : Gate::Stars;
}

void RewardManagerScript::on_enable() {
    mStatsHolder = host::shared(MMStatsHolder::Instance);
    // With no stats holder the level counts as 0, which opens the reward panel.
    const int level = mStatsHolder ? mStatsHolder->selectedLevelID : 0;
    switch (GateFor(level)) {
        case Gate::RewardPanel:
            set_shown(rewardPanel, true);
            break;
        case Gate::Nothing:
            break;
        case Gate::Stars:
            EnableStar();
            break;
    }
}

void RewardManagerScript::BtnOnClaimClick() {
    EnableStar();
}

void RewardManagerScript::EnableStar() {
    host::Component* screen = missionCompleteScript.get();
    // The screen found here isn't kept, so an unset reference is looked up again on the next call.
    if (!screen)
        if (const host::ClassInfo* cls = host::Registry::get().find("MissionCompleteHandlerScript"))
            screen = world().find_object_of_type(*cls);
    if (!screen) {
        refuse("RewardManagerScript: no mission-complete screen");
        return;
    }
    host::call_op(*screen, "EnableStar", {});
}

}  // namespace game
