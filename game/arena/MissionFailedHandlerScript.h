/*
 * Declares the defeat screen's component, whose tally fields are filled afresh on each enable.
 */
#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;
class SoundHandlerScript;

// The mission-failed screen: tallies and pays for the kills of the lost match.
class MissionFailedHandlerScript : public host::Behaviour {
    HOST_COMPONENT(MissionFailedHandlerScript, host::Behaviour)
public:
    host::Ref<host::Text> headshotTM, totalKillTM, achievedCoinsTM, timerTag, modeTag;
    // Multiplies no counts here: it is passed to Payout next to tKIlls, and headshotMultiplier
    // next to tHeadshot.
    int killMultiplier = 400;
    int headshotMultiplier = 600;
    int RewardedAmount = 0;
    int tKIlls = 0;
    int tHeadshot = 0;
    // Is 1 or 2 after a tally: level 0 or more than four headshots gives 2, so four headshots on
    // level 1 give 1.
    int obtainedStars = 0;
    host::Ref<MMStatsHolder> mmData;
    host::Ref<SoundHandlerScript> shs;
    host::Ref<host::Image> healthBar;
    std::vector<host::Ref<host::Object>> objDisableOnStart;
    std::vector<host::Ref<host::Object>> objToDisable;

    void on_create() override;
    void on_enable() override;
};

}  // namespace game
