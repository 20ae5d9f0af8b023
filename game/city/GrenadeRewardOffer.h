#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace pkg::shooter {
class GrenadeThrower;
}

namespace game {

// The grenade offer of the city: a throw asked for while the player's grenade thrower cannot throw takes
// the shared reward panel over with a video for grenades; the reward refills them through the director.
class GrenadeRewardOffer : public host::Behaviour {
    HOST_COMPONENT(GrenadeRewardOffer, host::Behaviour)
public:
    // The thrower watched; the one on this object when the scene data names none.
    host::Ref<pkg::shooter::GrenadeThrower> thrower;

    void on_create() override;
    void on_remove() override;

    // The thrower's refusal: the panel with the grenade message and WatchRewardedVideo.
    void CallRewardHere();
    // The panel's watch handler.
    void WatchRewardedVideo();
    // The video's reward: AddGrenadeCount of the director, then the panel hides.
    void GrenadeReward();

private:
    host::Ref<pkg::shooter::GrenadeThrower> hooked_;
};

}  // namespace game
