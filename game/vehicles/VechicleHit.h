#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"
#include "packages/shooter/DamageInfo.h"

namespace host {
class Animator;
class Collider;
class ParticleSystem;
struct Collision;
}  // namespace host

namespace game {

enum class CollisionMethod { trigger = 0, collision = 1, particle = 2 };
HOST_ENUM(CollisionMethod, "trigger", "collision", "particle")

// A car's damage dealer: hurts the people (and things) it touches whose tag is listed.
class VechicleHit : public host::Behaviour {
    HOST_COMPONENT(VechicleHit, host::Behaviour)
public:
    pkg::shooter::DamageInfo damage;
    host::Ref<host::Object> overrideDamageSender;
    std::vector<std::string> tags;
    bool continuousDamage = false;
    float damageFrequency = 0.5f;
    std::vector<host::Ref<host::Collider>> targets;
    std::vector<host::Ref<host::Collider>> disabledTarget;
    float currentTime = 0.0f;
    host::Event<host::Collider*> onHit;
    CollisionMethod collisionMethod = CollisionMethod::trigger;
    host::Ref<host::ParticleSystem> part;
    std::vector<host::Ref<host::Collider>> collisionEvents;

    // Replaceable: what one hit does to its target.
    virtual void ApplyDamage(host::Collider& target, host::Vec3 hitPoint);
    void ClearTargets();
    // The particle method's contacts: each collider a particle met this frame.
    void OnParticleCollision(host::Ref<host::Collider> other);

    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;
    void on_collision_enter(host::Collision& c) override;
    void on_frame() override;

private:
    bool listed(const host::Object& o) const;
    bool is_target(const host::Collider& c) const;
};

// A pedestrian's reaction to a slow bump by the player's car: staggers once, then runs away.
class HitDetection : public host::Behaviour {
    HOST_COMPONENT(HitDetection, host::Behaviour)
public:
    int civilianHealth = 100;
    host::Ref<host::Animator> animator;

    void on_collision_enter(host::Collision& c) override;

private:
    host::Sequence Recover();
};

// A car's wreck: once its damage count falls to 1 or less, a wreck takes its place for 2 seconds.
class CarDamageScripts : public host::Behaviour, public pkg::shooter::DamageReceiver {
    HOST_COMPONENT(CarDamageScripts, host::Behaviour)
public:
    int Damage = 50;
    host::TemplateRef DamageCar;
    host::Ref<host::Object> mainParent;
    bool isCarDestroy = false;

    // Each hit counts down the damage count (one point per 10 damage, at least one).
    void take_hit(const pkg::shooter::DamageInfo& hit) override;

    void on_enable() override { Damage = 50; }
    void on_frame() override;
    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
