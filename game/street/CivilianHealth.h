#pragma once

#include "game/street/IDamageable.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioSource;
class NavAgent;
}  // namespace host

namespace game {

// A body's health that dies once into a ragdoll: its walking parts taken away, its bones falling, its
// sound played, removed 10 seconds later.
class CivilianHealth : public host::Behaviour, public IDamageable {
    HOST_COMPONENT(CivilianHealth, host::Behaviour)
public:
    host::Ref<host::NavAgent> agent;
    const host::Clip* dieClip = nullptr;
    host::Ref<host::AudioSource> audio;
    host::Ref<host::Object> playerRoot;
    int Health = 100;

    void Damage(int damageAmount) override;
    void Die();
    void DisableRagdoll(bool active);

    int GetHealth() const override { return Health; }
    void SetHealth(int value) override { Health = value; }
    bool dead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace game
