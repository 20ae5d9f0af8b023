#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class ColorFilter;
}
namespace pkg::shooter {
class HealthController;
}

namespace game {

// The player's health offer and death screen: once health is down to 100 after a hit, the game stops and
// the shared reward panel offers a video for 500 more health; at death the screen effect and the death
// text show.
class PlayerDiePopUp : public host::Behaviour {
    HOST_COMPONENT(PlayerDiePopUp, host::Behaviour)
public:
    static constexpr int offer_health = 100;  // at or below it after a hit, the offer is made
    static constexpr int reward_health = 500;

    static host::ClassSlot<PlayerDiePopUp> insatnce;

    host::Ref<host::ColorFilter> deathScreenEffect;
    host::Ref<host::Object> _DieText;
    host::Ref<pkg::shooter::HealthController> healthController;

    void on_create() override;
    void on_first_frame() override;
    void on_remove() override;

    void PlayerHealthDown();
    void OnPlayerDie();
    void IncreaseHealthByRewardedVideo();
    void HealthReward();

private:
    host::Ref<pkg::shooter::HealthController> hooked_;
    bool isHelath_ = false;
};

}  // namespace game
