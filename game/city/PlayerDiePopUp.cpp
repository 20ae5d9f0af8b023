/*
 * Offers a rewarded video when the player's health runs low and shows the death screen when the
 * player dies. The health controller's damage and death events drive it: a hit can open the offer
 * panel, accepting asks for the video, and the video's reward closes the panel and adds health.
 * isHelath_ keeps the offer to one.
 */
#include "game/city/PlayerDiePopUp.h"

#include "game/ads/Handler.h"
#include "game/ads/RewardTargets.h"
#include "game/city/RewardOfferPanel.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "packages/shooter/HealthController.h"

namespace game {

host::ClassSlot<PlayerDiePopUp> PlayerDiePopUp::insatnce;

namespace {
constexpr const char* health_message = "YOUR HEALTH IS DOWN WATCH REWARDED VIDEO TO INCREASE YOUR HEALTH.";

// The older reward dispatcher's "increaseHealth" goes through the pop-up's health controller.
void add_player_health(int amount) {
    // With no pop-up or no controller the amount is dropped.
    PlayerDiePopUp* p = host::shared(PlayerDiePopUp::insatnce);
    if (pkg::shooter::HealthController* hc = p ? p->healthController.get() : nullptr) hc->add_health(amount);
}
// The variable exists for its initialiser: the comma expression installs the hook during static
// initialisation, then yields true.
[[maybe_unused]] const bool health_installed = (RewardTargets::AddPlayerHealth = &add_player_health, true);
}  // namespace

HOST_REGISTER(PlayerDiePopUp) {
    r.slot<&PlayerDiePopUp::insatnce>("insatnce");
    r.field<&PlayerDiePopUp::deathScreenEffect>("deathScreenEffect");
    r.field<&PlayerDiePopUp::_DieText>("_DieText");
    r.field<&PlayerDiePopUp::healthController>("healthController");
    r.state<&PlayerDiePopUp::isHelath_>("isHelath");
    r.op<&PlayerDiePopUp::PlayerHealthDown>("PlayerHealthDown");
    r.op<&PlayerDiePopUp::OnPlayerDie>("OnPlayerDie");
    r.op<&PlayerDiePopUp::IncreaseHealthByRewardedVideo>("IncreaseHealthByRewardedVideo");
    r.op<&PlayerDiePopUp::HealthReward>("HealthReward");
}

// The controller's hooks are taken when created, so that a hit before the first frame counts too.
void PlayerDiePopUp::on_create() {
    pkg::shooter::HealthController* hc = healthController.get();
    if (!hc) return;
    // Remembers the controller subscribed to, so on_remove unsubscribes from that one even if
    // healthController is changed later.
    hooked_ = healthController;
    hc->onDamage.subscribe(this, [this](int) { PlayerHealthDown(); });
    hc->onDead.subscribe(this, [this](host::Object*) { OnPlayerDie(); });
}

void PlayerDiePopUp::on_first_frame() {
    insatnce = this;
}

void PlayerDiePopUp::on_remove() {
    if (pkg::shooter::HealthController* hc = hooked_.get()) {
        hc->onDamage.unsubscribe_owner(this);
        hc->onDead.unsubscribe_owner(this);
    }
}

void PlayerDiePopUp::PlayerHealthDown() {
    const pkg::shooter::HealthController* hc = healthController.get();
    // A dead player is past the offer: health added to the dead does not bring them back, and the game
    // would stand still over the death screen.
    if (!hc || isHelath_ || hc->is_dead() || hc->health() > offer_health) return;
    // Take can decline; the flag then stays false and the next hit at low health tries again.
    if (!RewardOfferPanel::Take("health", health_message,
                                OwnedCallback(this, &PlayerDiePopUp::IncreaseHealthByRewardedVideo), true))
        return;
    host::log("CallRewardedVideoForHealth");
    isHelath_ = true;
}

void PlayerDiePopUp::OnPlayerDie() {
    if (host::ColorFilter* f = deathScreenEffect.get()) f->set_enabled(true);
    set_shown(_DieText, true);
}

void PlayerDiePopUp::IncreaseHealthByRewardedVideo() {
    // Resumes before the handler is looked up, so the game goes on even when there is none.
    RewardOfferPanel::Resume();
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &PlayerDiePopUp::HealthReward));
}

void PlayerDiePopUp::HealthReward() {
    RewardOfferPanel::Hide();
    // Goes through the slot's pop-up, the same path the reward dispatcher uses.
    add_player_health(reward_health);
}

}  // namespace game
