#pragma once

#include "game/street/IDamageable.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"

namespace game {

// A health counter: a person walking into its volume takes 10 from it, with a log line. Nothing
// happens at 0 or below.
class ReduceEnemyHealth : public host::Behaviour, public IDamageable {
    HOST_COMPONENT(ReduceEnemyHealth, host::Behaviour)
public:
    // Never raised.
    static host::Event<int> OnHealthChange;

    host::Ref<host::Object> enemy;  // not used

    void Damage(int damageAmount) override;
    int GetHealth() const override { return Health_; }
    void SetHealth(int value) override { Health_ = value; }

    void on_first_frame() override;
    void on_trigger_enter(host::Collider& other) override;

private:
    int maxHealth_ = 100;
    int Health_ = 100;
};

}  // namespace game
