/*
 * Moves a bot by playing and pausing its tween path, with animation and sound kept in step.
 * DollGameManager calls startRun and StopAIByDelay for each bot; the stop draws one random
 * reaction time, and that number decides both when the bot halts and whether it is shot. A dead
 * bot ignores both calls.
 */
#include "game/survival/AiRunning.h"

#include "game/common/shown.h"
#include "game/survival/DollGameManager.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "packages/tween/TweenPath.h"

namespace game {

HOST_REGISTER(AiRunning) {
    r.state<&AiRunning::isMoving>("isMoving").copied();
    r.state<&AiRunning::dead>("dead").copied();
    r.state<&AiRunning::win>("win").copied();
    r.field<&AiRunning::mainObject>("mainObject");
    r.field<&AiRunning::ragDoll>("ragDoll");
    r.state<&AiRunning::runningSound>("runningSound");
    r.state<&AiRunning::path>("path");
    r.op<&AiRunning::startRun>("startRun");
    r.op<&AiRunning::StopAIByDelay>("StopAIByDelay");
}

void AiRunning::on_enable() {
    anim = object().get_component<host::Animator>();
    runningSound = object().get_component<host::AudioSource>();
    path = object().get_component<pkg::tween::TweenPath>();
}

void AiRunning::startRun() {
    if (dead || win) return;
    isMoving = true;
    if (anim) anim->set_trigger("Run");
    if (runningSound) runningSound->play();
    if (path) path->play();
}

void AiRunning::StopAIByDelay() {
    if (dead) return;
    // The running sound ends at once, though the bot keeps moving until its reaction time is over.
    if (runningSound) runningSound->stop();
    start_sequence(StopAfter(host::random::range(0.0f, 1.0f)));
}

void AiRunning::ReachedLine() {
    win = true;
    if (anim) anim->set_trigger("JumpGoal");
}

host::Sequence AiRunning::StopAfter(float reaction) {
    co_await host::wait(reaction);
    // A draw of 0.3 puts the bot in idle, ready for the next run; 0.7 gets it shot after 0.7
    // seconds, unless it won during the wait.
    if (reaction > 0.5f) {
        if (win) co_return;
        if (runningSound) runningSound->stop();
        dead = true;
        if (path) path->pause();
        set_shown(ragDoll, true);
        set_shown(mainObject, false);
        if (runningSound) {
            runningSound->clip =
                DollGameManager::instance ? DollGameManager::instance->gunShotSound : nullptr;
            // The same source played the run, so looping is turned off to make the shot sound
            // once.
            runningSound->loop = false;
            runningSound->play();
        }
    } else {
        if (runningSound) runningSound->stop();
        isMoving = false;
        if (anim) anim->set_trigger("Idle");
        if (path) path->pause();
    }
}

}  // namespace game
