/*
 * Pays the coins for a rewarded video. The watch button hands the ad handler a callback, and when
 * that runs the coins are added to the stored balance and a counting sequence is started for the
 * label.
 */
#include "game/menus/RewardedCashScreenScript.h"

#include "game/ads/Handler.h"
#include "game/common/coins.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(RewardedCashScreenScript) {
    r.field<&RewardedCashScreenScript::rewardedAmount>("rewardedAmount");
    r.field<&RewardedCashScreenScript::coinCashTM>("coinCashTM");
    r.field<&RewardedCashScreenScript::sceneID>("sceneID");
    r.field<&RewardedCashScreenScript::btnNotAvailable>("btnNotAvailable");
    r.op<&RewardedCashScreenScript::onRewardedVideoCompleted>("onRewardedVideoCompleted");
    r.op<&RewardedCashScreenScript::BtnOnShowVideoClick>("BtnOnShowVideoClick");
    r.op<&RewardedCashScreenScript::BtnOnWatchVideoClick>("BtnOnWatchVideoClick");
}

void RewardedCashScreenScript::onRewardedVideoCompleted() {
    host::Prefs& p = host::prefs();
    host::log("T_TC ");
    // The balance is written before the animation starts, so a count that is cut short loses no
    // coins.
    p.set_int(key::haveCoins, AddCoins(p.get_int(key::haveCoins), rewardedAmount));
    host::Sequence count = CountCoins(rewardedAmount, coinCashTM, CoinCount::shown_gain, std::string());
    // The stats holder is the first choice to run the count. Without it this screen does so, but
    // only while shown; otherwise the count is dropped and the label stays as it was.
    if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance))
        h->start_sequence(std::move(count));
    else if (object().shown())
        start_sequence(std::move(count));
}

void RewardedCashScreenScript::BtnOnWatchVideoClick() {
    // When the scene has no ad handler, the tap does nothing.
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(
            Handler::RewardUserDelegate(this, &RewardedCashScreenScript::onRewardedVideoCompleted));
}

}  // namespace game
