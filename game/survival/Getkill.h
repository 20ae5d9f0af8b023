#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Animator;
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace host

namespace game {

class Gameplay;

// The player's runner in the race (or, with `Ai`, a bot's): walks while the control is held, is shot
// when it still walks while the doll looks, and wins at the finish line.
class Getkill : public host::Behaviour {
    HOST_COMPONENT(Getkill, host::Behaviour)
public:
    host::Ref<host::ParticleSystem> Blood;
    bool Ai = false;
    bool dead = false;
    host::Ref<Gameplay> game;
    // Taken on the first frame unless `Ai`.
    host::Ref<host::Rigidbody> Rb;
    // Metres per second while walking.
    float walkSpeed = 2.0f;

    void StartWalk();
    void StopWalk();
    void Kill();

    bool walking() const { return walking_; }

    void on_enable() override;
    void on_disable() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_physics_step() override;
    void on_trigger_enter(host::Collider& other) override;

private:
    void Watched() { watched_ = true; }
    void NotWatched() { watched_ = false; }
    host::Ref<host::Animator> anim_;
    host::Ref<host::AudioSource> sound_;
    bool walking_ = false;
    bool watched_ = false;
};

}  // namespace game
