/*
 * Drives a stunt level from start to finish. Enabling it shows the chosen course, places the
 * chosen car and schedules the engine start; after that the player's buttons and the level's
 * events switch panels and set the time scale. A fall opens a timed revive offer that on_frame
 * counts down, ending either in revive, which places a new car, or in the failed panel. `b` holds
 * the current car and playerCar its body; both must change together when a car is replaced, which
 * PlaceCar and its callers see to.
 */
#include "game/stunt/GameManagers.h"

#include <algorithm>
#include <cmath>

#include "game/ads/Handler.h"
#include "game/audio_loading/LoadScene.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "game/stunt/ParticleManager.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DashboardButton.h"

namespace game {

host::ClassSlot<GameManagers> GameManagers::instance;

HOST_REGISTER(GameManagers) {
    r.slot<&GameManagers::instance>("instance");
    r.field<&GameManagers::carsStatsValue>("carsStatsValue");
    r.field<&GameManagers::Levels>("Levels");
    r.field<&GameManagers::startPosition>("startPosition");
    r.field<&GameManagers::EndlessPosition>("EndlessPosition");
    r.field<&GameManagers::levelCompletePanel>("levelCompletePanel");
    r.field<&GameManagers::levelFailedPanel>("levelFailedPanel");
    r.field<&GameManagers::PausePanel>("PausePanel");
    r.field<&GameManagers::revivePanel>("revivePanel");
    r.field<&GameManagers::dashboard>("dashboard");
    r.field<&GameManagers::inPlayScreen>("inPlayScreen");
    r.state<&GameManagers::checkPoint>("checkPoint");
    r.field<&GameManagers::reviveSimpleBtn>("reviveSimpleBtn");
    r.field<&GameManagers::reviveWatchVideo>("reviveWatchVideo");
    r.field<&GameManagers::completeScore>("completeScore");
    r.field<&GameManagers::countDown>("countDown");
    r.field<&GameManagers::gameCoins>("gameCoins");
    r.field<&GameManagers::reviveFilled>("reviveFilled");
    r.state<&GameManagers::num>("num");
    r.state<&GameManagers::reviveCount>("reviveCount");
    r.state<&GameManagers::activeLevel>("activeLevel");
    r.state<&GameManagers::reviveCounting>("reviveCounting").range(-1000.0, 1000.0);
    r.state<&GameManagers::reviveOn>("reviveOn");
    r.field<&GameManagers::buttonSound>("buttonSound");
    r.field<&GameManagers::idleSound>("idleSound");
    r.field<&GameManagers::volumeSlider>("volumeSlider");
    r.state<&GameManagers::playerCar>("playerCar");
    r.field<&GameManagers::_rightTurnBtn>("_rightTurnBtn");
    r.field<&GameManagers::simpleLevels>("simpleLevels");
    r.field<&GameManagers::car>("car");
    r.field<&GameManagers::controller>("controller");
    r.state<&GameManagers::b>("b");
    r.field<&GameManagers::endingPointOff>("endingPointOff");
    r.field<&GameManagers::endingCutScene>("endingCutScene");
    r.field<&GameManagers::FakeLoadingHome>("FakeLoadingHome");
    r.field<&GameManagers::FakeLoadingGame>("FakeLoadingGame");
    r.field<&GameManagers::loadingScene>("loadingScene");
    r.state<&GameManagers::completed_>("completed");
    r.op<&GameManagers::StartEngine>("StartEngine");
    r.op<&GameManagers::Pause>("Pause");
    r.op<&GameManagers::Resume>("Resume");
    r.op<&GameManagers::Restart>("Restart");
    r.op<&GameManagers::MainMenu>("MainMenu");
    r.op<&GameManagers::NextBtn>("NextBtn");
    r.op<&GameManagers::onLevelCompleteEffects>("onLevelCompleteEffects");
    r.op<&GameManagers::onLevelComplete>("onLevelComplete");
    r.op<&GameManagers::onLevelFailed>("onLevelFailed");
    r.op<&GameManagers::RevivePanelActive>("RevivePanelActive");
    r.op<&GameManagers::reviveVideoCall>("reviveVideoCall");
    r.op<&GameManagers::reviveRewardedVideo>("reviveRewardedVideo");
    r.op<&GameManagers::revive>("revive");
    r.op<&GameManagers::carNos>("carNos");
    r.op<&GameManagers::applyBrake>("applyBrake");
    r.op<&GameManagers::releaseBrake>("releaseBrake");
    r.op<&GameManagers::rightDrift>("rightDrift");
    r.op<&GameManagers::soundSettiing>("soundSettiing");
    r.op<&GameManagers::OpenLink>("OpenLink");
    r.op<&GameManagers::HideIdleSound>("HideIdleSound");
}

namespace {

// Gives null both for an empty reference and for an object without the component, so callers need
// a single check.
pkg::vehicle::CarController* controller_of(const host::Ref<host::Object>& o) {
    return o ? o->get_component<pkg::vehicle::CarController>() : nullptr;
}

void show_text(const host::Ref<host::Text>& t, const std::string& s) {
    if (host::Text* x = t.get()) x->text = s;
}

}  // namespace

int GameManagers::selected_level() const {
    const int n = host::prefs().get_int(key::LevelSelected, 0);
    // The size is cast before 1 is subtracted, so an empty list gives -1 and not a huge unsigned
    // number.
    const int last = std::min<int>(last_level, static_cast<int>(Levels.size()) - 1);
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. With no levels the result is 0.
    return std::clamp(n, 0, std::max(0, last));
}

int GameManagers::selected_car() const {
    const int n = host::prefs().get_int(key::Car, 0);
    // Clamped like the level: with 4 cars a stored 7 selects car 3, and an empty list gives 0,
    // which PlaceCar then refuses.
    return std::clamp(n, 0, std::max(0, static_cast<int>(carsStatsValue.size()) - 1));
}

void GameManagers::on_enable() {
    host::Prefs& p = host::prefs();
    // NextBtn and revive test for this 1 before they advance the level or fall back to its start.
    p.set_int(key::Mode, 1);
    show_text(gameCoins, host::cat(Preferences::Instance().Score()));
    set_shown(Levels, false);
    const int stored = p.get_int(key::LevelSelected, 0);
    // Runs before selected_level, which would clamp instead: a stored number beyond last_level
    // restarts at 0 here, where clamping alone would pick the last level.
    if (stored > last_level || stored < 0) p.set_int(key::LevelSelected, 0);
    // Scheduled before the car exists, but by the time it fires the placement below has set `b`.
    invoke("StartEngine", 5.0);
    const int level = selected_level();
    if (host::Object* course = object_at(Levels, level)) course->set_shown(true);
    // The selected car at the selected level's start, so that the start, the revive and the complete
    // panel agree on both.
    b = PlaceCar(object_at(startPosition, level));
    activeLevel = 1;
}

void GameManagers::on_first_frame() {
    instance = this;
    invoke("HideIdleSound", 2.0);
    host::World::current().set_time_scale(1.0f);
    // Without a stored volume this is full volume. Listener and slider get the same value, so the
    // slider shows what is heard.
    const float volume = host::prefs().get_float(key::Volume, 1.0f);
    host::AudioListener::set_volume(volume);
    if (host::Slider* s = volumeSlider.get()) s->set_value(volume);
    // Start value for the first offer; revive sets it again for the next one.
    reviveCounting = 10.0f;
    show_text(countDown, host::cat(static_cast<int>(std::lround(reviveCounting))));
}

void GameManagers::HideIdleSound() {
    set_shown(idleSound, false);
}

void GameManagers::on_frame() {
    if (reviveOn) {
        const float dt = host::time::delta();
        // The ring loses 0.1 a second from a full 1, so it empties in 10 seconds, in step with the
        // number: after 4 seconds the ring is at 0.6 and the count at 6.
        if (host::Image* ring = reviveFilled.get()) ring->set_fill_amount(ring->fill_amount() - 0.1f * dt);
        reviveCounting -= dt;
        // Rounded to the nearest whole number, so 9.6 still shows 10 and 9.4 shows 9.
        num = static_cast<int>(std::lround(reviveCounting));
        show_text(countDown, host::cat(num));
        // The empty ring closes the offer once; the failed panel's buttons then work with time stopped.
        const host::Image* ring = reviveFilled.get();
        // Without a ring image the offer closes on its first frame, as nothing else here measures
        // its end.
        if (!ring || ring->fill_amount() <= 0.0f) {
            reviveOn = false;
            set_shown(revivePanel, false);
            set_shown(levelFailedPanel, true);
            host::time::set_scale(0.0f);
        }
    }
    // Retried on each frame while the reference is empty, so the body is picked up as soon as
    // there is one.
    if (!playerCar) playerCar = car_body();
}

// Tries the cheapest source first: the kept body, then the placed car, and only then a search of
// the scene. Callers must expect null when there is no car at all.
host::Rigidbody* GameManagers::car_body() {
    if (playerCar) return playerCar.get();
    if (b) return b->get_component<host::Rigidbody>();
    if (auto* c = host::find_object_of_type<pkg::vehicle::CarController>()) return c->body();
    return nullptr;
}

host::Object* GameManagers::PlaceCar(host::Object* at) {
    // Both the car and the start point are checked before anything is made. A refusal returns
    // null, which callers store in `b`, so the level then has no placed car.
    const CarStats* stats = host::at(carsStatsValue, selected_car());
    if (!stats || !stats->CarModel) {
        refuse("GameManagers: no car model for car ", selected_car());
        return nullptr;
    }
    if (!at) {
        refuse("GameManagers: no start point for level ", selected_level());
        return nullptr;
    }
    host::Object* made =
        host::instantiate(stats->CarModel, at->transform().position(), at->transform().rotation());
    // Updated right here, so that brake and boost act on the new car instead of the one it
    // replaces.
    if (made) playerCar = made->get_component<host::Rigidbody>();
    return made;
}

void GameManagers::StartEngine() {
    // Does nothing if the car is gone or has no controller when the delayed call arrives.
    if (auto* c = controller_of(b)) {
        c->engineRunning = true;
        c->canControl = true;
    }
}

void GameManagers::Pause() {
    set_shown(dashboard, false);
    set_shown(PausePanel, true);
    // Stays at 0 until Resume, Restart or another method sets it back.
    host::time::set_scale(0.0f);
}

void GameManagers::Resume() {
    set_shown(dashboard, true);
    host::time::set_scale(1.0f);
    set_shown(PausePanel, false);
}

void GameManagers::Restart() {
    // Pause and an expired revive offer leave time stopped, so it is started again before the
    // scene is left.
    host::time::set_scale(1.0f);
    // Set before the load, because the scene opened next is loadingScene and not the level itself.
    LoadScene::SceneName = host::active_scene_name();
    host::load_scene(loadingScene);
}

void GameManagers::MainMenu() {
    host::time::set_scale(1.0f);
    // Only shows the screen; this method loads no scene itself.
    set_shown(FakeLoadingHome, true);
}

void GameManagers::NextBtn() {
    host::log("Finished");
    host::Prefs& p = host::prefs();
    if (p.get_int(key::Mode, 0) == 1) {
        const int level = p.get_int(key::LevelSelected, 0);
        // Moves on by one, while last_level, or a stored value outside the range, goes back to 0.
        p.set_int(key::LevelSelected, level >= last_level || level < 0 ? 0 : level + 1);
        host::log("FinishedLevels");
    }
    set_shown(FakeLoadingGame, true);
}

void GameManagers::onLevelCompleteEffects() {
    start_sequence(Ending());
}

host::Sequence GameManagers::Ending() {
    // The car stays visible for 2 seconds after the finish, and the cut scene then has 5 before
    // the complete panel: 7 seconds in all at normal speed.
    co_await host::wait(2.0);
    set_shown(endingPointOff, false);
    set_shown(endingCutScene, true);
    if (ParticleManager* pm = host::shared(ParticleManager::instance)) set_shown(pm->LevelParticles, false);
    // Hidden, not removed, so `b` still refers to it.
    if (b) b->set_shown(false);
    set_shown(dashboard, false);
    co_await host::wait(5.0);
    onLevelComplete();
}

void GameManagers::onLevelComplete() {
    set_shown(dashboard, false);
    // The panel appears with time running at normal speed, whatever scale was set before.
    host::time::set_scale(1.0f);
    set_shown(levelCompletePanel, true);
    set_shown(inPlayScreen, false);
    show_text(completeScore, host::cat(Preferences::Instance().Score()));
}

void GameManagers::onLevelFailed() {
    set_shown(dashboard, false);
    host::time::set_scale(1.0f);
    set_shown(levelFailedPanel, true);
    set_shown(inPlayScreen, false);
}

void GameManagers::RevivePanelActive() {
    // One fall opens one offer, and a fall after the finish is no failure.
    if (reviveOn || completed_) return;
    ++reviveCount;
    set_shown(dashboard, false);
    // The first two offers can be taken with the simple button; from the third on, the video
    // button replaces it.
    const bool video = reviveCount > 2;
    set_shown(reviveWatchVideo, video);
    set_shown(reviveSimpleBtn, !video);
    set_shown(revivePanel, true);
    // The ring is refilled for each offer, or on_frame would find it as the last one left it and
    // close the new one early.
    if (host::Image* ring = reviveFilled.get()) ring->set_fill_amount(1.0f);
    reviveOn = true;
}

void GameManagers::reviveVideoCall() {
    host::log("Revive");
    // Repeats the limit of the simple offer: with a count of 2 it revives, with 3 it only logs.
    if (reviveCount <= 2) revive();
}

void GameManagers::reviveRewardedVideo() {
    // revive is handed over as the reward callback, so the car does not come back in this call
    // unless the handler runs it. Without a handler the offer keeps counting down.
    if (Handler* h = host::find_object_of_type<Handler>())
        h->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &GameManagers::revive));
    else
        refuse("GameManagers: no ad handler for the revive video");
}

void GameManagers::revive() {
    // A checkpoint wins over the level's start. With neither a checkpoint nor mode 1 the car is
    // left as it is, but the offer is still closed below.
    if (host::Object* at = checkPoint.get()) {
        set_shown(dashboard, true);
        // Has to come before `b` is overwritten; afterwards nothing here would refer to the old
        // car and it would stay in the scene.
        if (b) host::remove(b.get());
        // Kept as the scene's car and started as at the start, or it would never drive.
        b = PlaceCar(at);
        invoke("StartEngine", 0.5);
    } else if (host::prefs().get_int(key::Mode, 0) == 1) {
        if (b) host::remove(b.get());
        b = PlaceCar(object_at(startPosition, selected_level()));
        invoke("StartEngine", 0.5);
    }
    // Gives the next offer its full 10 seconds; RevivePanelActive refills only the ring.
    reviveCounting = 10.0f;
    host::time::set_scale(1.0f);
    set_shown(revivePanel, false);
    set_shown(dashboard, true);
    // Stops the countdown in on_frame and lets the next fall open an offer again.
    reviveOn = false;
}

void GameManagers::carNos() {
    if (host::Rigidbody* body = car_body())
        body->add_force(-transform().forward() * 1000.0f, host::ForceMode::Acceleration);
}

void GameManagers::applyBrake() {
    // Slows the body through drag and lasts until releaseBrake, so the two belong to the press and
    // release of one button.
    if (host::Rigidbody* body = car_body()) body->drag = 1.0f;
}

void GameManagers::releaseBrake() {
    // Sets 0 outright; a drag the car's template came with is not restored.
    if (host::Rigidbody* body = car_body()) body->drag = 0.0f;
}

// In the fallback, the current throttle and brake are passed back unchanged, so only the steering
// is replaced.
void GameManagers::rightDrift() {
    // The dashboard's right-steer button marked pressed; without one, the car steers right itself.
    if (auto* right = pkg::vehicle::DashboardButton::of(_rightTurnBtn.get()))
        right->Press();
    else if (auto* c = controller_of(b))
        c->set_input(c->throttle(), 1.0f, c->brake());
}

void GameManagers::soundSettiing() {
    const host::Slider* s = volumeSlider.get();
    if (!s) return;
    host::AudioListener::set_volume(s->value());
    // Stored under the key that on_first_frame reads, so the setting carries over to the next
    // level.
    host::prefs().set_float(key::Volume, s->value());
}

void GameManagers::OpenLink(std::string link) {
    host::app::open_url(std::move(link));
}

}  // namespace game
