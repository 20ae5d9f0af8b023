#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// The stunt car's sensor: coins, checkpoints, the fail and finish volumes, the car stop and hurdles.
class PlayerDetection : public host::Behaviour {
    HOST_COMPONENT(PlayerDetection, host::Behaviour)
public:
    static host::ClassSlot<PlayerDetection> instance;
    static constexpr int coin_value = 5;

    int coins = 0;
    bool completed = false;
    host::Ref<host::Object> cam;
    std::vector<host::Ref<host::Object>> nosParticle;

    void on_first_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_collision_enter(host::Collision& c) override;

private:
    void Coin(host::Object& coin);
    void Finish();
    host::Sequence SlowMotion();
};

}  // namespace game
