/*
 * Fills the defeat screen when it is enabled: it reads the kill counters, derives the payout,
 * starts the coin count-up, plays the result sound and finally calls the ads wrapper. It uses the
 * same tally helpers as the win screen but writes nothing to the preferences, so a defeat leaves
 * the level progress alone. The order matters where values depend on each other, since the payout
 * needs both counters and the count-up needs the payout. Sound and ads are skipped when their
 * objects are not found.
 */
#include "game/arena/MissionFailedHandlerScript.h"

#include "game/ads/AdsWrapperScript.h"
#include "game/arena/GameManagerScript.h"
#include "game/arena/ResultTally.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

using namespace result_tally;

HOST_REGISTER(MissionFailedHandlerScript) {
    r.field<&MissionFailedHandlerScript::headshotTM>("headshotTM");
    r.field<&MissionFailedHandlerScript::totalKillTM>("totalKillTM");
    r.field<&MissionFailedHandlerScript::achievedCoinsTM>("achievedCoinsTM");
    r.field<&MissionFailedHandlerScript::timerTag>("timerTag");
    r.field<&MissionFailedHandlerScript::modeTag>("modeTag");
    r.field<&MissionFailedHandlerScript::killMultiplier>("killMultiplier");
    r.field<&MissionFailedHandlerScript::headshotMultiplier>("headshotMultiplier");
    r.state<&MissionFailedHandlerScript::RewardedAmount>("RewardedAmount").copied();
    r.state<&MissionFailedHandlerScript::tKIlls>("tKIlls").copied();
    r.state<&MissionFailedHandlerScript::tHeadshot>("tHeadshot").copied();
    r.state<&MissionFailedHandlerScript::obtainedStars>("obtainedStars").copied();
    r.field<&MissionFailedHandlerScript::healthBar>("healthBar");
    r.field<&MissionFailedHandlerScript::objDisableOnStart>("objDisableOnStart");
    r.field<&MissionFailedHandlerScript::objToDisable>("objToDisable");
    r.state<&MissionFailedHandlerScript::mmData>("mmData");
    r.state<&MissionFailedHandlerScript::shs>("shs");
}

void MissionFailedHandlerScript::on_create() {
    shs = host::shared(SoundHandlerScript::Insatnce);
}

void MissionFailedHandlerScript::on_enable() {
    host::Prefs& p = host::prefs();
    // While initialStoryData is still 0 this list is hidden; with another value its visibility is
    // left as it was.
    if (p.get_int(key::initialStoryData) == 0) set_shown(objToDisable, false);
    mmData = host::shared(MMStatsHolder::Instance);
    const GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    if (!gm) refuse("MissionFailedHandlerScript: no match manager; nothing tallied");
    // With no match manager the counts become 0, so the payout is worked out from zeros and not
    // from an earlier match.
    tKIlls = gm ? gm->totalKilledEnemies : 0;
    tHeadshot = gm ? gm->totalHeadshot : 0;
    Show(totalKillTM, host::str(tKIlls));
    Show(headshotTM, host::str(tHeadshot));
    Show(timerTag, ClockText());
    RewardedAmount = Payout(tKIlls, killMultiplier, tHeadshot, headshotMultiplier);
    // Started as a sequence, so the count-up can spread over time while the rest of the screen is
    // set up.
    start_sequence(CountUpCoins(RewardedAmount, achievedCoinsTM));
    // Derived but not shown.
    obtainedStars = (mmData && mmData->selectedLevelID == 0) || tHeadshot > 4 ? 2 : 1;
    // The win screen passes 0 to the same call, so the argument is what tells the two outcomes
    // apart.
    if (SoundHandlerScript* s = host::shared(shs, SoundHandlerScript::Insatnce)) s->TriggerWinLoss(1);
    set_shown(objDisableOnStart, false);
    if (AdsWrapperScript* ads = host::shared(AdsWrapperScript::Instance)) ads->TriggerAdsByID(4);
}

}  // namespace game
