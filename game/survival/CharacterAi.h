#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Animator;
class AudioSource;
class ParticleSystem;
class Text;
}  // namespace host

namespace game {

class Gameplay;

// A numbered bot of the race: walks on green, freezes after a random reaction on red, is shot if it
// still moves while the doll looks.
class CharacterAi : public host::Behaviour {
    HOST_COMPONENT(CharacterAi, host::Behaviour)
public:
    host::Ref<host::ParticleSystem> Blood;
    host::Ref<host::Text> text;
    bool dead = false;
    bool canbekilled = false;
    host::Ref<Gameplay> game;
    // Metres per second at an "Input Magnitude" of 1: the walk that the animation's motion stands for.
    float walkSpeed = 4.0f;

    void StartMove();
    void StopMove();
    void CheckKill();
    void DontKillit();
    void Kill();
    void Deactive();

    bool is_moving() const;
    bool finished() const { return finished_; }

    void on_enable() override;
    void on_disable() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(host::Collider& other) override;

private:
    host::Sequence StopAfter(float reaction);
    host::Ref<host::Animator> anim_;
    host::Ref<host::AudioSource> sound_;
    bool finished_ = false;
};

}  // namespace game
