/*
 * Runs the prize wheel from tap to claim. The spin button starts the free spin at first and asks
 * for a rewarded video once oneTime is set; the video's reward calls SipnReward, which spins
 * again. Either way Spin hands the wheel a callback, and OnResult adds the prize to ammount and
 * offers the claim, which moves the total into the profile's score.
 */
#include "game/menus/DemoWHEELS.h"

#include "game/ads/Handler.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(DemoWHEELS) {
    r.field<&DemoWHEELS::uiSpinButton>("uiSpinButton");
    r.field<&DemoWHEELS::uiSpinButtonText>("uiSpinButtonText");
    r.field<&DemoWHEELS::pickerWheel>("pickerWheel");
    r.field<&DemoWHEELS::spinButton>("spinButton");
    r.field<&DemoWHEELS::claimButton>("claimButton");
    r.field<&DemoWHEELS::noThanksBtn>("noThanksBtn");
    r.field<&DemoWHEELS::RewardIcon>("RewardIcon");
    r.field<&DemoWHEELS::coinsParticles>("coinsParticles");
    r.field<&DemoWHEELS::spinnerObj>("spinnerObj");
    r.field<&DemoWHEELS::rewardText>("rewardText");
    r.field<&DemoWHEELS::CoinText>("CoinText");
    r.state<&DemoWHEELS::ammount>("ammount");
    r.state<&DemoWHEELS::oneTime>("oneTime");
    r.op<&DemoWHEELS::claimBtn>("claimBtn");
    r.op<&DemoWHEELS::rewardDone>("rewardDone");
    r.op<&DemoWHEELS::SipnReward>("SipnReward");
    r.op<&DemoWHEELS::spinnerOff>("spinnerOff");
}

void DemoWHEELS::on_first_frame() {
    set_shown(claimButton, false);
    // The listener holds a Ref and checks it at each tap, so a tap that comes after the screen is
    // gone does nothing.
    host::Ref<DemoWHEELS> self(this);
    if (host::Button* b = uiSpinButton.get())
        b->add_listener(this, [self] {
            if (DemoWHEELS* w = self.get()) w->OnSpinButton();
        });
}

void DemoWHEELS::OnSpinButton() {
    if (!oneTime) {
        LockAndSpin();
        return;
    }
    // Without an ads handler in the scene the tap has no effect; the spin itself waits for the
    // reward callback.
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &DemoWHEELS::SipnReward));
}

void DemoWHEELS::LockAndSpin() {
    if (host::Button* b = uiSpinButton.get()) b->interactable = false;
    if (host::Text* t = uiSpinButtonText.get()) t->text = "Spinning";
    set_shown(noThanksBtn, false);
    // From here on OnSpinButton takes the rewarded-video branch.
    oneTime = true;
    Spin();
}

// Goes through the same start as the free spin, so it also locks the button and sets oneTime.
void DemoWHEELS::rewardDone() {
    LockAndSpin();
}

void DemoWHEELS::SipnReward() {
    Spin();
}

void DemoWHEELS::Spin() {
    pkg::wheel::PickerWheel* wheel = pickerWheel.get();
    if (!wheel) {
        refuse("DemoWHEELS: no wheel");
        return;
    }
    host::Ref<DemoWHEELS> self(this);
    // Handed over before the wheel starts, so the result has a receiver when the spin ends.
    wheel->OnSpinEnd([self](const pkg::wheel::WheelPiece& piece) {
        if (DemoWHEELS* w = self.get()) w->OnResult(piece);
    });
    wheel->Spin();
}

void DemoWHEELS::OnResult(const pkg::wheel::WheelPiece& piece) {
    host::log(host::cat(" <b>Index:</b> ", piece.Index, "           <b>Name:</b> ", piece.Label,
                        "\n <b>Amount:</b> ", piece.Amount, "      <b>Chance:</b> ", piece.Chance, "%"));
    // The button locked by LockAndSpin opens again only here, once the result is in.
    if (host::Button* b = uiSpinButton.get()) b->interactable = true;
    if (host::Text* t = uiSpinButtonText.get()) t->text = "Spin Again";
    set_shown(RewardIcon, true);
    // Prizes add up over the spins: 50 and then 100 show 150, and the sum stops at the int limit.
    ammount = AddCoins(ammount, piece.Amount);
    set_shown(coinsParticles, true);
    set_shown(claimButton, true);
    if (host::Text* t = rewardText.get()) t->text = host::str(ammount);
}

void DemoWHEELS::claimBtn() {
    set_shown(coinsParticles, true);
    Preferences& p = Preferences::Instance();
    // Added with AddCoins, so a large score stops at the int limit and does not wrap round.
    p.Score(AddCoins(p.Score(), ammount));
    invoke("spinnerOff", 0.5);
}

}  // namespace game
