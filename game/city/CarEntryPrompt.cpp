/*
 * Opens a car's entry prompt when the player touches the volume, and closes it through Okbtn,
 * either directly or as the reward callback of a video.
 */
#include "game/city/CarEntryPrompt.h"

#include "game/ads/Handler.h"
#include "game/common/shown.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(CarEntryPrompt) {
    r.field<&CarEntryPrompt::EnterCar>("EnterCar");
    r.op<&CarEntryPrompt::OkBtnReward>("OkBtnReward");
    r.op<&CarEntryPrompt::Okbtn>("Okbtn");
}

void CarEntryPrompt::on_trigger_enter(host::Collider& other) {
    if (other.object().compare_tag("Player")) set_shown(EnterCar, true);
}

void CarEntryPrompt::OkBtnReward() {
    // Okbtn is only handed over here, so the prompt stays open until the ads handler calls it;
    // without a handler nothing happens.
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &CarEntryPrompt::Okbtn));
}

void CarEntryPrompt::Okbtn() {
    // The volume goes off before the prompt closes, so a player still standing in it does not
    // reopen the prompt at once.
    if (auto* box = object().get_component<host::BoxCollider>()) box->set_enabled(false);
    set_shown(EnterCar, false);
    start_sequence(RestVolume());
}

host::Sequence CarEntryPrompt::RestVolume() {
    host::log("CarEntryPrompt: volume off");
    co_await host::wait(rest_seconds);
    if (auto* box = object().get_component<host::BoxCollider>()) box->set_enabled(true);
    host::log("CarEntryPrompt: volume on");
}

}  // namespace game
