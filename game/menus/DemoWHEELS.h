#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"
#include "packages/wheel/PickerWheel.h"

namespace game {

// The prize wheel's screen: one free spin, then a spin for each rewarded video watched; the amounts won add
// up in `ammount` and are claimed into the profile's score.
class DemoWHEELS : public host::Behaviour {
    HOST_COMPONENT(DemoWHEELS, host::Behaviour)
public:
    host::Ref<host::Button> uiSpinButton;
    host::Ref<host::Text> uiSpinButtonText;
    host::Ref<pkg::wheel::PickerWheel> pickerWheel;
    host::Ref<host::Object> spinButton, claimButton, noThanksBtn, RewardIcon, coinsParticles, spinnerObj;
    host::Ref<host::Text> rewardText, CoinText;
    int ammount = 0;
    bool oneTime = false;

    void on_first_frame() override;

    void claimBtn();
    void rewardDone();
    void SipnReward();
    void spinnerOff() {}

private:
    void OnSpinButton();
    // The free spin's start: the button locked with "Spinning", "no thanks" gone.
    void LockAndSpin();
    void Spin();
    void OnResult(const pkg::wheel::WheelPiece& piece);
};

}  // namespace game
