#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The free-coins screen: a completed rewarded video pays `rewardedAmount` coins, counted up on the label.
class RewardedCashScreenScript : public host::Behaviour {
    HOST_COMPONENT(RewardedCashScreenScript, host::Behaviour)
public:
    int rewardedAmount = 2000;
    host::Ref<host::Text> coinCashTM;
    int sceneID = 0;
    host::Ref<host::Object> btnNotAvailable;

    // The reward of the screen's video: the coins are paid at once, whether or not the screen is still
    // open; the label counts up on the selection holder, which outlives the screen.
    void onRewardedVideoCompleted();
    void BtnOnShowVideoClick() {}
    // The screen's video button: asks the ad façade for a rewarded video that pays the coins.
    void BtnOnWatchVideoClick();
};

}  // namespace game
