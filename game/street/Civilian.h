#pragma once

#include "game/street/IDamageable.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class Animator;
class AudioSource;
class CharacterController;
class NavAgent;
}  // namespace host

namespace game {

enum class CivilianState { Idle = 0, Chase = 1, Attack = 2 };
HOST_ENUM(CivilianState, "Idle", "Chase", "Attack")

// Turns every body and collider under a ragdoll root: physical and colliding when `active`, kinematic and
// switched off when not. Nothing without a root.
void set_ragdoll(host::Object* root, bool active);

// A walking body with a character controller and health. It dies once: a death sound, the "Death"
// animation, its walking parts taken away, removed 10 seconds later. What moves it (ChaseTarget,
// Facetarget) and who hurts it is up to the scene.
class Civilian : public host::Behaviour, public IDamageable {
    HOST_COMPONENT(Civilian, host::Behaviour)
public:
    host::Ref<host::NavAgent> agent;
    const host::Clip* dieClip = nullptr;
    host::Ref<host::AudioSource> audio;
    host::Ref<host::Object> playerRoot;
    CivilianState state = CivilianState::Idle;
    host::Ref<host::Animator> anim;
    host::Ref<host::Object> targetSpot;
    host::Ref<host::Component> target;
    host::Ref<host::CharacterController> controller;
    float speed = 0.5f;
    float rotationSpeed = 5.0f;
    int maxHealth = 100;
    float attackCoolDown = 0.0f;
    float attackCoolDownTimer = 0.0f;
    int Health = 100;
    float verticalVelocity = 0.0f;
    float gravity = 10.0f;
    bool stopRunning = false;

    void ChaseTarget();
    void Facetarget();
    void Damage(int damageAmount) override;
    void Die();
    void DisableRagdoll(bool active) { set_ragdoll(playerRoot.get(), active); }
    void SetState(int) {}
    void DestroyObject() {}

    int GetHealth() const override { return Health; }
    void SetHealth(int value) override { Health = value; }
    bool dead() const { return dead_; }

    void on_first_frame() override;

private:
    bool dead_ = false;
};

// The trigger volume around a civilian: the player inside stops it running.
class Detection : public host::Behaviour {
    HOST_COMPONENT(Detection, host::Behaviour)
public:
    host::Ref<Civilian> civilian;

    void on_first_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;
};

}  // namespace game
