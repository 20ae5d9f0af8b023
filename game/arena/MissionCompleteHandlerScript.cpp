/*
 * Fills the win screen from the match manager's counters when it is enabled, starts the coin
 * count-up and, in mode 0, moves the stored level progress forward. on_enable runs in dependency
 * order: counters first, then the payout computed from them, then the sequence that displays it.
 * The stars are not part of that path: EnableStar is exposed by name and starts its own timed
 * sequence. Missing managers are tolerated, so the screen still appears with zero counts or
 * without sound.
 */
#include "game/arena/MissionCompleteHandlerScript.h"

#include "game/ads/AdsWrapperScript.h"
#include "game/arena/GameManagerScript.h"
#include "game/arena/ResultTally.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

using namespace result_tally;

HOST_REGISTER(MissionCompleteHandlerScript) {
    r.field<&MissionCompleteHandlerScript::headshotTM>("headshotTM");
    r.field<&MissionCompleteHandlerScript::totalKillTM>("totalKillTM");
    r.field<&MissionCompleteHandlerScript::achievedCoinsTM>("achievedCoinsTM");
    r.field<&MissionCompleteHandlerScript::TimeTag>("TimeTag");
    r.field<&MissionCompleteHandlerScript::modeTypeTag>("modeTypeTag");
    r.field<&MissionCompleteHandlerScript::killMultiplier>("killMultiplier");
    r.field<&MissionCompleteHandlerScript::headshotMultiplier>("headshotMultiplier");
    r.state<&MissionCompleteHandlerScript::RewardedAmount>("RewardedAmount").copied();
    r.state<&MissionCompleteHandlerScript::tKIlls>("tKIlls").copied();
    r.state<&MissionCompleteHandlerScript::tHeadshot>("tHeadshot").copied();
    r.state<&MissionCompleteHandlerScript::obtainedStars>("obtainedStars").copied();
    r.field<&MissionCompleteHandlerScript::btnNext>("btnNext");
    r.field<&MissionCompleteHandlerScript::healthBar>("healthBar");
    r.field<&MissionCompleteHandlerScript::objToDisableOnStart>("objToDisableOnStart");
    r.field<&MissionCompleteHandlerScript::objToEnableOnStart>("objToEnableOnStart");
    r.field<&MissionCompleteHandlerScript::canvasToDisableRender>("canvasToDisableRender");
    r.field<&MissionCompleteHandlerScript::stars>("stars");
    r.field<&MissionCompleteHandlerScript::objToDisable>("objToDisable");
    r.state<&MissionCompleteHandlerScript::mmData>("mmData");
    r.state<&MissionCompleteHandlerScript::shs>("shs");
    r.op<&MissionCompleteHandlerScript::EnableStar>("EnableStar");
}

void MissionCompleteHandlerScript::on_create() {
    shs = host::shared(SoundHandlerScript::Insatnce);
}

void MissionCompleteHandlerScript::on_enable() {
    mmData = host::shared(MMStatsHolder::Instance);
    const GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    if (!gm) refuse("MissionCompleteHandlerScript: no match manager; nothing tallied");
    // Without a match manager both counts are set to 0 instead of keeping values from an earlier
    // enable, and the rest of the screen is still set up.
    tHeadshot = gm ? gm->totalHeadshot : 0;
    tKIlls = gm ? gm->totalKilledEnemies : 0;
    Show(headshotTM, host::str(tHeadshot));
    Show(totalKillTM, host::str(tKIlls));
    RewardedAmount = Payout(tKIlls, killMultiplier, tHeadshot, headshotMultiplier);
    // RewardedAmount must be computed before this, as the sequence is given the final amount to
    // count up to.
    start_sequence(CountUpCoins(RewardedAmount, achievedCoinsTM));
    Show(TimeTag, ClockText());
    MMStatsHolder* h = mmData.get();
    // The progress, object, canvas and analytics steps are for mode 0; other modes still get the
    // tally, the coins and the sound.
    if (h && h->selectedMode == 0) {
        host::Prefs& p = host::prefs();
        // Progress moves only when the level just won is the one stored: with LevelCount at 3,
        // winning level 3 stores 4, while replaying level 1 leaves 3. It also keeps a second
        // enable for the same level from advancing again.
        if (h->selectedLevelID == p.get_int(key::LevelCount))
            p.set_int(key::LevelCount, h->selectedLevelID + 1);
        set_shown(objToDisableOnStart, false);
        set_shown(objToEnableOnStart, true);
        for (const auto& c : canvasToDisableRender)
            if (c) c->rendering = false;
        if (AdsWrapperScript* ads = host::shared(AdsWrapperScript::Instance))
            ads->StoreAnalytic(host::cat("Completed Solo Level : ", h->selectedLevelID));
    }
    // Level IDs count from 0, so the last level has no next one: with 10 levels, ID 9 gives 10 >=
    // 10 and hides the button, while ID 8 keeps it. This test applies in every mode.
    if (h && h->selectedLevelID + 1 >= static_cast<int>(h->LevelsData.size())) set_shown(btnNext, false);
    // Derived but not shown: the screen always shows three stars.
    obtainedStars = ((h && h->selectedLevelID == 0) || tHeadshot > 2 ? 1 : 0) +
                    (healthBar && healthBar->fill_amount() >= 0.4f ? 1 : 0);
    if (SoundHandlerScript* s = host::shared(shs, SoundHandlerScript::Insatnce)) s->TriggerWinLoss(0);
}

void MissionCompleteHandlerScript::EnableStar() {
    start_sequence(Stars());
}

host::Sequence MissionCompleteHandlerScript::Stars() {
    for (std::size_t i = 0; i < 3; ++i) {
        // The wait comes before each star, so they appear about 0.5, 1.0 and 1.5 seconds after the
        // start. A missing star object is skipped, but its sound and delay remain.
        co_await host::wait_real(0.5);
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerStarSFX();
        if (host::Object* star = object_at(stars, i)) star->set_shown(true);
    }
}

}  // namespace game
