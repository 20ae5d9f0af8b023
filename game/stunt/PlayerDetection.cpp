/*
 * Turns the car's trigger contacts into game events by the tag of the object touched. Coins raise
 * the score, checkpoints are handed to GameManagers, and a fall or a finish shuts down the car's
 * engine sound and passes control to the manager's panels or ending. The completed flag makes the
 * finish run once and blocks later fails.
 */
#include "game/stunt/PlayerDetection.h"

#include <limits>

#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "game/stunt/GameManagers.h"
#include "game/stunt/ParticleManager.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"

namespace game {

host::ClassSlot<PlayerDetection> PlayerDetection::instance;

HOST_REGISTER(PlayerDetection) {
    r.slot<&PlayerDetection::instance>("instance");
    r.state<&PlayerDetection::coins>("coins");
    r.state<&PlayerDetection::completed>("completed");
    r.state<&PlayerDetection::cam>("cam");
    r.field<&PlayerDetection::nosParticle>("nosParticle");
}

namespace {

int add_saturating(int a, int b) {
    // Testing b first keeps the subtraction in range, and only the upper limit is guarded. Adding
    // 5 to 2147483645 gives 2147483647.
    if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
    return a + b;
}

}  // namespace

void PlayerDetection::on_first_frame() {
    instance = this;
    // The count starts from the stored cash, but coins picked up later are added to this count and
    // the profile score, not written back to Cash here.
    coins = host::prefs().get_int(key::Cash, 0);
    if (auto* chase = host::find_object_of_type<pkg::vehicle::ChaseCamera>()) cam = &chase->object();
}

void PlayerDetection::on_trigger_enter(host::Collider& other) {
    host::Object& o = other.object();
    GameManagers* gm = host::shared(GameManagers::instance);
    auto* car = object().get_component<pkg::vehicle::CarController>();
    auto* body = object().get_component<host::Rigidbody>();
    if (o.compare_tag("Coin")) {
        Coin(o);
    } else if (o.compare_tag("LevelComplete")) {
        if (completed) return;
        Finish();
    } else if (o.compare_tag("carStop")) {
        // A kinematic body no longer responds to forces, so the car stops being driven by physics.
        if (body) body->is_kinematic = true;
    } else if (o.compare_tag("GameFail")) {
        // A car that rolls off the course after the finish must not bring up the revive offer over
        // the ending.
        if (completed) return;
        if (gm) {
            gm->RevivePanelActive();
            set_shown(gm->dashboard, false);
        }
        if (car) {
            car->engineAudioOff = true;
            car->set_input(0.0f, 0.0f, 0.0f);  // nothing pushes the falling car
        }
    } else if (o.compare_tag("checkpoint")) {
        // Each checkpoint replaces the one before, so the manager holds the last one touched, even
        // if it lies earlier on the course.
        if (gm) gm->checkPoint = &o;
        if (ParticleManager* pm = host::shared(ParticleManager::instance))
            ParticleManager::PlayAt(pm->checkpointparticles, o);
    }
}

void PlayerDetection::Coin(host::Object& coin) {
    // A coin is worth five, both in play and in the profile score.
    coins = add_saturating(coins, coin_value);
    Preferences& prefs = Preferences::Instance();
    prefs.Score(add_saturating(prefs.Score(), coin_value));
    if (GameManagers* gm = host::shared(GameManagers::instance))
        if (host::Text* t = gm->gameCoins.get()) t->text = host::cat(prefs.Score());
    if (ParticleManager* pm = host::shared(ParticleManager::instance))
        ParticleManager::PlayAt(pm->CoinParticles, coin);
    // Removed last, because PlayAt reads the coin's position.
    host::remove(&coin);
}

void PlayerDetection::Finish() {
    completed = true;
    GameManagers* gm = host::shared(GameManagers::instance);
    if (gm) gm->MarkCompleted();
    if (ParticleManager* pm = host::shared(ParticleManager::instance)) set_shown(pm->LevelParticles, true);
    // The finish may be reached during SlowMotion, so normal speed is restored before the ending
    // starts.
    host::time::set_scale(1.0f);
    if (auto* body = object().get_component<host::Rigidbody>()) body->drag = 3.0f;
    if (gm) gm->rightDrift();
    if (auto* car = object().get_component<pkg::vehicle::CarController>()) {
        car->engineAudioOff = true;
        car->engineRunning = false;
    }
    // With the chase camera disabled, it stops following the car before the manager's ending
    // effects begin.
    if (host::Object* c = cam.get())
        if (auto* chase = c->get_component<pkg::vehicle::ChaseCamera>()) chase->set_enabled(false);
    if (gm) gm->onLevelCompleteEffects();
}

void PlayerDetection::on_collision_enter(host::Collision& c) {
    if (c.object && c.object->compare_tag("hurdle")) start_sequence(SlowMotion());
}

// The time scale is global, so the whole game slows and not just the car. If Finish has already
// restored it, the last step sets 1 again and changes nothing.
host::Sequence PlayerDetection::SlowMotion() {
    host::time::set_scale(0.5f);
    co_await host::wait(1.0);
    host::time::set_scale(1.0f);
}

}  // namespace game
