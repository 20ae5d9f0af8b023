/*
 * Declares the win screen's component: linked widgets, the results of the last tally, and the two
 * entry points on_enable and EnableStar, which work independently.
 */
#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;
class SoundHandlerScript;

// The mission-complete screen: tallies the match, pays for it and advances the solo progress.
class MissionCompleteHandlerScript : public host::Behaviour {
    HOST_COMPONENT(MissionCompleteHandlerScript, host::Behaviour)
public:
    host::Ref<host::Text> headshotTM, totalKillTM, achievedCoinsTM, TimeTag, modeTypeTag;
    // Goes with tKIlls in the Payout call, as headshotMultiplier goes with tHeadshot; all four are
    // ints, so swapped arguments would still compile.
    int killMultiplier = 400;
    int headshotMultiplier = 600;
    int RewardedAmount = 0;
    int tKIlls = 0;
    int tHeadshot = 0;
    // Ranges from 0 to 2: one for level 0 or more than two headshots, one for a health bar filled
    // to at least 0.4. Three headshots with the bar at 0.5 give 2.
    int obtainedStars = 0;
    host::Ref<MMStatsHolder> mmData;
    host::Ref<SoundHandlerScript> shs;
    host::Ref<host::Object> btnNext;
    host::Ref<host::Image> healthBar;
    std::vector<host::Ref<host::Object>> objToDisableOnStart;
    std::vector<host::Ref<host::Object>> objToEnableOnStart;
    std::vector<host::Ref<host::Canvas>> canvasToDisableRender;
    std::vector<host::Ref<host::Object>> stars;
    std::vector<host::Ref<host::Object>> objToDisable;

    void on_create() override;
    void on_enable() override;
    void EnableStar();

private:
    host::Sequence Stars();
};

}  // namespace game
