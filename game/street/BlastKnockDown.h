#pragma once

#include <string>
#include <vector>

#include "host/Component.h"

namespace game {

// The hit volume of a blast (the fire's second stage, the lightning's collider, a barrel's explosion): a
// person or kickable thing whose collider comes into it takes `damage` (through the shooter package: its
// IDamageable or health controller) and is thrown away from the volume's centre, every free body under it
// (a fallen ragdoll's bones too) pushed by an explosion force of `force` over `radius`.
class BlastKnockDown : public host::Behaviour {
    HOST_COMPONENT(BlastKnockDown, host::Behaviour)
public:
    std::vector<std::string> tags{"Human"};
    int damage = 0;
    float force = 800.0f;
    float radius = 6.0f;
    float upwardsModifier = 1.0f;

    int knocked() const { return knocked_; }

    void on_trigger_enter(host::Collider& other) override;

private:
    int knocked_ = 0;
};

}  // namespace game
