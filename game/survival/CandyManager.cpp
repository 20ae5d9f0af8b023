/*
 * Runs a level from its start to the result dialogue. on_create hides the candies and levels,
 * onGameStart shows the pair for the saved level and starts the clock, and on_frame counts down
 * and turns a run-out clock into a fail. Win, fail and jar removal are sequences that space out
 * animation triggers and dialogues. restart and nextLevel load the scene again, so the saved level
 * number is what carries over.
 */
#include "game/survival/CandyManager.h"

#include <algorithm>

#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/survival/candy.h"
#include "game/survival/jarCap.h"
#include "game/survival/timer_text.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<CandyManager> CandyManager::instance;

HOST_REGISTER(CandyManager) {
    r.slot<&CandyManager::instance>("instance");
    r.field<&CandyManager::touchToGameStart>("touchToGameStart");
    r.field<&CandyManager::gameplayStart>("gameplayStart");
    r.field<&CandyManager::squidMan_Anim>("squidMan_Anim");
    r.field<&CandyManager::cameraAnimation>("cameraAnimation");
    r.field<&CandyManager::_jarCap>("_jarCap");
    r.state<&CandyManager::time>("time").range(-max_clock_seconds, max_clock_seconds).copied();
    r.field<&CandyManager::timerText>("timerText");
    r.state<&CandyManager::oneTimeFail>("oneTimeFail").copied();
    r.state<&CandyManager::levelCompleted>("levelCompleted").copied();
    r.field<&CandyManager::playerHandCandies>("playerHandCandies");
    r.field<&CandyManager::levels>("levels");
    r.field<&CandyManager::levelCompletedDialogue>("levelCompletedDialogue");
    r.field<&CandyManager::levelFailedDialogue>("levelFailedDialogue");
    r.field<&CandyManager::levelCompleteParticles>("levelCompleteParticles");
    r.field<&CandyManager::candyJar>("candyJar");
    r.state<&CandyManager::startBreak>("startBreak").copied();
    r.state<&CandyManager::start>("start").copied();
    r.op<&CandyManager::onGameStart>("onGameStart");
    r.op<&CandyManager::squidFire>("squidFire");
    r.op<&CandyManager::levelComplete>("levelComplete");
    r.op<&CandyManager::removeJar>("removeJar");
    r.op<&CandyManager::restart>("restart");
    r.op<&CandyManager::nextLevel>("nextLevel");
    r.op<&CandyManager::UpdateLevelTimer>("UpdateLevelTimer");
}

void CandyManager::on_create() {
    instance = this;
    for (std::size_t i = 0; i < playerHandCandies.size(); ++i) {
        if (auto* hand = playerHandCandies[i].get()) hand->set_shown(false);
        if (auto* level = object_at(levels, static_cast<int>(i))) level->set_shown(false);
    }
}

// A level needs both a hand candy and a level object, so the shorter list counts: 3 candies and 4
// levels give 3. The floor of 1 lets current_level fall back to 0 even with empty lists.
int CandyManager::level_count() const {
    const std::size_t n = std::min(playerHandCandies.size(), levels.size());
    return static_cast<int>(std::clamp<std::size_t>(n, 1, kLevels));
}

int CandyManager::current_level() const {
    const int l = host::prefs().get_int(key::Level, 0);
    // A saved number outside the scene's levels, such as 7 or -1 with 5 levels, plays level 0.
    return l >= 0 && l < level_count() ? l : 0;
}

void CandyManager::onGameStart() {
    set_shown(touchToGameStart, false);
    set_shown(gameplayStart, true);
    // The clock is set before start goes true: on_frame fails the level when it finds start true
    // with time at 1 or less.
    time = 50.0f;
    if (cameraAnimation) cameraAnimation->set_trigger("gameStart");
    if (_jarCap) _jarCap->gameStart = true;
    const int l = current_level();
    if (auto* hand = object_at(playerHandCandies, l)) hand->set_shown(true);
    if (auto* level = object_at(levels, l)) {
        level->set_shown(true);
        // The slot must name the candy of the level in play, whichever candy was created last.
        if (auto* c = level->get_component<candy>()) candy::instance = c;
    }
    start = true;
}

void CandyManager::squidFire() {
    // oneTimeFail lets a single fail through, and a completed level can't be failed by the clock.
    // This class only reads levelCompleted.
    if (oneTimeFail || levelCompleted) return;
    oneTimeFail = true;
    start_sequence(FailSequence());
}

void CandyManager::levelComplete() {
    start_sequence(WinSequence());
}

void CandyManager::removeJar() {
    start_sequence(JarRemoval());
}

void CandyManager::restart() {
    host::load_scene(host::active_scene_name());
}

void CandyManager::nextLevel() {
    int next = current_level() + 1;
    // With 5 levels, level 4 is followed by 0. The number is saved before the load because the new
    // scene reads it.
    if (next >= level_count()) next = 0;
    host::prefs().set_int(key::Level, next);
    host::load_scene(host::active_scene_name());
}

void CandyManager::UpdateLevelTimer(float totalSeconds) {
    if (timerText) timerText->text = minutes_seconds(totalSeconds, ":");
}

void CandyManager::on_frame() {
    // The clock ends at 1, not 0, so the 50 seconds last about 49. Before the start, time sits at
    // 0 and this branch only holds it there.
    if (time <= 1.0f) {
        if (start) {
            // Cleared so that the fail is fired once, since this branch runs again on every later
            // frame.
            start = false;
            squidFire();
        }
        time = 0.0f;
    } else {
        time -= host::time::delta();
    }
    UpdateLevelTimer(time);
}

host::Sequence CandyManager::FailSequence() {
    co_await host::wait(1.0);
    if (cameraAnimation) cameraAnimation->set_trigger("Failed");
    if (squidMan_Anim) squidMan_Anim->set_trigger("Fire");
    if (timerText) timerText->object().set_shown(false);
    // The dialogue comes 3.5 seconds after the fail, 2.5 after the Fire trigger.
    co_await host::wait(2.5);
    set_shown(levelFailedDialogue, true);
}

host::Sequence CandyManager::WinSequence() {
    co_await host::wait(1.0);
    if (cameraAnimation) cameraAnimation->set_trigger("complete");
    if (timerText) timerText->object().set_shown(false);
    co_await host::wait(1.0);
    set_shown(levelCompleteParticles, true);
    // 1 + 1 + 2.5: the dialogue shows 4.5 seconds after the win.
    co_await host::wait(2.5);
    set_shown(levelCompletedDialogue, true);
}

host::Sequence CandyManager::JarRemoval() {
    co_await host::wait(1.0);
    if (candyJar) candyJar->set_trigger("jarRemove");
    // Set with or without a jar animator, so a missing one doesn't hold the flag back.
    startBreak = true;
}

}  // namespace game
