/*
 * Turns a refused grenade throw into the offer of a rewarded video. The thrower's onCannotThrow
 * event opens the shared panel, the panel's handler asks the ads Handler for a video, and the
 * video's reward refills the grenades through the director and hides the panel.
 */
#include "game/city/GrenadeRewardOffer.h"

#include "game/ads/Handler.h"
#include "game/city/GameManager.h"
#include "game/city/RewardOfferPanel.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "packages/shooter/GrenadeThrower.h"

namespace game {

namespace {
constexpr const char* grenade_message = "Watch the rewarded video to get more Grenades";
}

HOST_REGISTER(GrenadeRewardOffer) {
    r.field<&GrenadeRewardOffer::thrower>("thrower");
    r.op<&GrenadeRewardOffer::CallRewardHere>("CallRewardHere");
    r.op<&GrenadeRewardOffer::WatchRewardedVideo>("WatchRewardedVideo");
    r.op<&GrenadeRewardOffer::GrenadeReward>("GrenadeReward");
}

void GrenadeRewardOffer::on_create() {
    if (!thrower)
        thrower =
            host::Ref<pkg::shooter::GrenadeThrower>(object().get_component<pkg::shooter::GrenadeThrower>());
    pkg::shooter::GrenadeThrower* t = thrower.get();
    if (!t) return;
    // Remembers the thrower actually subscribed to, so that on_remove unsubscribes from the right
    // one even if the public field has changed since.
    hooked_ = thrower;
    t->onCannotThrow.subscribe(this, [this] { CallRewardHere(); });
}

void GrenadeRewardOffer::on_remove() {
    // The subscribed lambda captures this, so the subscription has to end before the component
    // does.
    if (pkg::shooter::GrenadeThrower* t = hooked_.get()) t->onCannotThrow.unsubscribe_owner(this);
}

void GrenadeRewardOffer::CallRewardHere() {
    host::log("ThrowObjectNull___CallRewardHere");
    RewardOfferPanel::Take("grenade", grenade_message,
                           OwnedCallback(this, &GrenadeRewardOffer::WatchRewardedVideo), false);
}

void GrenadeRewardOffer::WatchRewardedVideo() {
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &GrenadeRewardOffer::GrenadeReward));
}

void GrenadeRewardOffer::GrenadeReward() {
    if (GameManager* gm = host::shared(GameManager::instance)) gm->AddGrenadeCount();
    RewardOfferPanel::Hide();
}

}  // namespace game
