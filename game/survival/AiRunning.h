#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Animator;
class AudioSource;
}  // namespace host
namespace pkg::tween {
class TweenPath;
}

namespace game {

// A bot runner of red light, green light: runs its path on green, stops after a random reaction on red.
class AiRunning : public host::Behaviour {
    HOST_COMPONENT(AiRunning, host::Behaviour)
public:
    bool isMoving = false;
    bool dead = false;
    bool win = false;
    std::vector<host::Ref<host::Object>> mainObject;
    host::Ref<host::Object> ragDoll;

    // Taken from the bot's own object each time it is enabled.
    host::Ref<host::Animator> anim;
    host::Ref<host::AudioSource> runningSound;
    host::Ref<pkg::tween::TweenPath> path;

    void startRun();
    void StopAIByDelay();
    // The bot crossed the finish line.
    void ReachedLine();

    void on_enable() override;

private:
    host::Sequence StopAfter(float reaction);
};

}  // namespace game
