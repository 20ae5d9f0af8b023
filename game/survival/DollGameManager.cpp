/*
 * Holds the player's run and the clock, and passes starts and stops on to the bots. run and Idle
 * set playerMove, and on_frame weighs it against red and the clock to shoot the player. The run
 * ends either in KillPlayer or in PlayerReachedLine; both set their flag and start Result, which
 * shows the panel. Once either flag is set, neither ending can follow.
 */
#include "game/survival/DollGameManager.h"

#include "game/common/shown.h"
#include "game/survival/AiRunning.h"
#include "game/survival/timer_text.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"
#include "packages/tween/TweenPath.h"

namespace game {

host::ClassSlot<DollGameManager> DollGameManager::instance;

HOST_REGISTER(DollGameManager) {
    r.slot<&DollGameManager::instance>("instance");
    r.field<&DollGameManager::holdTostart>("holdTostart");
    r.field<&DollGameManager::gameplayStart>("gameplayStart");
    r.field<&DollGameManager::mainPlayer>("mainPlayer");
    r.field<&DollGameManager::AiPlayers>("AiPlayers");
    // Negative values are allowed because on_frame lets the clock run below zero.
    r.state<&DollGameManager::time>("time").range(-max_clock_seconds, max_clock_seconds).copied();
    r.field<&DollGameManager::timerText>("timerText");
    r.field<&DollGameManager::playerMain>("playerMain");
    r.field<&DollGameManager::ragDoll>("ragDoll");
    r.state<&DollGameManager::playerMove>("playerMove").copied();
    r.state<&DollGameManager::red>("red").copied();
    r.state<&DollGameManager::green>("green").copied();
    r.state<&DollGameManager::playerDead>("playerDead").copied();
    r.state<&DollGameManager::playerWin>("playerWin").copied();
    r.field<&DollGameManager::winParticle>("winParticle");
    r.field<&DollGameManager::levelFailed>("levelFailed");
    r.field<&DollGameManager::levelCompleted>("levelCompleted");
    r.field<&DollGameManager::dollSound>("dollSound");
    r.field<&DollGameManager::gunShotSound>("gunShotSound");
    r.field<&DollGameManager::dollLaserSound>("dollLaserSound");
    r.field<&DollGameManager::playerKill>("playerKill");
    r.op<&DollGameManager::onGameStart>("onGameStart");
    r.op<&DollGameManager::run>("run");
    r.op<&DollGameManager::Idle>("Idle");
    r.op<&DollGameManager::restart>("restart");
    r.op<&DollGameManager::MoveAllAI>("MoveAllAI");
    r.op<&DollGameManager::StopAllAI>("StopAllAI");
    r.op<&DollGameManager::levelComplete>("levelComplete");
    r.op<&DollGameManager::UpdateLevelTimer>("UpdateLevelTimer");
}

void DollGameManager::on_create() {
    instance = this;
}

void DollGameManager::onGameStart() {
    set_shown(mainPlayer, true);
    set_shown(holdTostart, false);
    set_shown(gameplayStart, true);
    if (dollSound) dollSound->play();
    time = 60.0f;
    // on_frame counts down even before the start, so this flag tells a run-out clock from one not
    // yet set.
    started_ = true;
}

void DollGameManager::run() {
    // Without this a shot or winning player would start along the path again.
    if (playerDead || playerWin) return;
    playerMove = true;
    if (!mainPlayer) return;
    if (auto* a = mainPlayer->get_component<host::Animator>()) a->set_trigger("Run");
    if (auto* p = mainPlayer->get_component<pkg::tween::TweenPath>()) p->play();
    if (auto* s = mainPlayer->get_component<host::AudioSource>()) s->play();
}

void DollGameManager::Idle() {
    playerMove = false;
    if (!mainPlayer) return;
    if (auto* a = mainPlayer->get_component<host::Animator>()) a->set_trigger("Idle");
    if (auto* p = mainPlayer->get_component<pkg::tween::TweenPath>()) p->pause();
    if (auto* s = mainPlayer->get_component<host::AudioSource>()) s->pause();
}

void DollGameManager::restart() {
    host::load_scene(host::active_scene_name());
}

void DollGameManager::MoveAllAI() {
    for (const auto& bot : AiPlayers) {
        AiRunning* ai = bot ? bot->get_component<AiRunning>() : nullptr;
        if (!ai) continue;
        ai->startRun();
        if (dollSound) dollSound->play();
    }
}

void DollGameManager::StopAllAI() {
    for (const auto& bot : AiPlayers) {
        AiRunning* ai = bot ? bot->get_component<AiRunning>() : nullptr;
        if (!ai) continue;
        // Each bot draws its own reaction time, so they halt at different moments, and a draw
        // above 0.5 seconds gets a bot shot unless it has won.
        ai->StopAIByDelay();
        if (dollSound) dollSound->stop();
    }
}

void DollGameManager::levelComplete() {
    // Starts the panel only. playerWin must already be set, as PlayerReachedLine does, or on_frame
    // could still shoot the player.
    start_sequence(Result(true));
}

void DollGameManager::UpdateLevelTimer(float totalSeconds) {
    if (timerText) timerText->text = minutes_seconds(totalSeconds, ":");
}

void DollGameManager::PlayerReachedLine() {
    // A shot player's body may still slide over the line; only a live runner wins, and only once.
    if (playerDead || playerWin) return;
    set_shown(winParticle, true);
    playerWin = true;
    if (mainPlayer)
        if (auto* a = mainPlayer->get_component<host::Animator>()) a->set_trigger("JumpGoal");
    levelComplete();
}

void DollGameManager::on_frame() {
    // The clock and its text run on after a win or a death; only the kill checks below stop.
    time -= host::time::delta();
    UpdateLevelTimer(time);
    if (playerDead || playerWin) return;
    // The player has no reaction time: one frame with red and playerMove both true is enough.
    // Standing still avoids this, but only until the 60 seconds are up.
    if (red && playerMove) {
        KillPlayer();
    } else if (started_ && time <= 0.0f) {
        KillPlayer();  // out of time before the line
    }
}

// Has no guard of its own and relies on on_frame testing playerDead and playerWin first; setting
// playerDead here keeps it to one shot and one Result.
void DollGameManager::KillPlayer() {
    if (mainPlayer) {
        if (auto* s = mainPlayer->get_component<host::AudioSource>()) {
            // The player's own source switches from the running sound to the shot, unlooped so
            // that it plays once.
            s->clip = gunShotSound;
            s->loop = false;
            s->play();
        }
        if (auto* p = mainPlayer->get_component<pkg::tween::TweenPath>()) p->pause();
    }
    set_shown(playerMain, false);
    set_shown(ragDoll, true);
    playerDead = true;
    if (playerKill) playerKill->play();
    start_sequence(Result(false));
}

host::Sequence DollGameManager::Result(bool won) {
    co_await host::wait(1.0);
    // Both endings hide the object that carries dollSound, while the laser sound is paused on a
    // win only.
    if (dollSound) dollSound->object().set_shown(false);
    if (won) {
        if (dollLaserSound) dollLaserSound->pause();
        set_shown(levelCompleted, true);
    } else {
        set_shown(levelFailed, true);
    }
}

}  // namespace game
