/*
 * Runs the bank robbery as a chain of timed scenes and walked-into volumes. The mission scripts
 * reach it through the BankBranches hooks, which find the live holder and call its step: laptop
 * scene, end of the hack, police cut scene, then alarm and key. From there the player's
 * BankTriggerWatcher takes over, reacting to volume tags to move from key to locker to money to
 * escape. Both classes work on the same scene objects, kept by the holder in the shared instance
 * slot, and each step mostly shows and hides those objects and sets the objective line.
 */
#include "game/city/BankRobbery.h"

#include "game/city/BankBranches.h"
#include "game/city/EnableGameScene.h"
#include "game/city/GameManager.h"
#include "game/city/LevelModes.h"
#include "game/city/LevelsDesign.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<BankRobbery> BankRobbery::instance;

HOST_REGISTER(BankRobbery) {
    r.slot<&BankRobbery::instance>("instance");
    r.field<&BankRobbery::CutScene1>("CutScene1");
    r.field<&BankRobbery::CutsceneLap>("CutsceneLap");
    r.field<&BankRobbery::CutsceneKey>("CutsceneKey");
    r.field<&BankRobbery::CutsceneLocker>("CutsceneLocker");
    r.field<&BankRobbery::Objective>("Objective");
    r.field<&BankRobbery::Key>("Key");
    r.field<&BankRobbery::Locker>("Locker");
    r.field<&BankRobbery::LockerIn>("LockerIn");
    r.field<&BankRobbery::LockerClosed>("LockerClosed");
    r.field<&BankRobbery::LockerOpened>("LockerOpened");
    r.field<&BankRobbery::civillians>("civillians");
    r.field<&BankRobbery::civillians2>("civillians2");
    r.field<&BankRobbery::money>("money");
    r.field<&BankRobbery::moneyparticle>("moneyparticle");
    r.field<&BankRobbery::bag>("bag");
    r.field<&BankRobbery::fade>("fade");
    r.field<&BankRobbery::RobberyBg>("RobberyBg");
    r.field<&BankRobbery::EscapeBg>("EscapeBg");
    r.field<&BankRobbery::PlayerCar>("PlayerCar");
    r.field<&BankRobbery::PlayerCarStop>("PlayerCarStop");
    r.field<&BankRobbery::BankIndicator>("BankIndicator");
    r.field<&BankRobbery::LaptopIndicator>("LaptopIndicator");
    r.field<&BankRobbery::KeyIndicator>("KeyIndicator");
    r.field<&BankRobbery::Robbery>("Robbery");
    r.field<&BankRobbery::bankAlarm>("bankAlarm");
    r.field<&BankRobbery::bankbuzzer>("bankbuzzer");
    r.field<&BankRobbery::objText>("objText");
    r.op<&BankRobbery::OpenObjectivePanel>("OpenObjectivePanel");
    r.op<&BankRobbery::ShowingAds>("ShowingAds");
}

HOST_REGISTER(BankTriggerWatcher) {}

namespace {

// The bank's branches, each a no-op without a live holder.
BankRobbery* bank(std::string_view step) {
    // The step name serves only the message, which tells which mission step found no holder.
    BankRobbery* b = host::shared(BankRobbery::instance);
    if (!b) refuse("BankRobbery: no bank holder for ", step);
    return b;
}

// Only the side effect of this initialiser matters: it fills the four hooks during static
// initialisation. The hooks' own nullptr values are constant initialisers and so are set earlier,
// which means they cannot wipe out these assignments. Each lambda looks the holder up when called
// instead of capturing one, so the hooks stay usable when the holder changes.
[[maybe_unused]] const bool branches_installed = [] {
    BankBranches::LaptopAtDoor = [] {
        if (BankRobbery* b = bank("the car stop")) b->laptop_at_door();
    };
    BankBranches::CounterDone = [] {
        if (BankRobbery* b = bank("the hack's end")) b->counter_done();
    };
    BankBranches::PoliceCutScene = [] {
        if (BankRobbery* b = bank("the police cut scene")) b->police_cut_scene();
    };
    BankBranches::AfterPoliceCutScene = [] {
        if (BankRobbery* b = bank("the key")) b->after_police_cut_scene();
    };
    return true;
}();

}  // namespace

void BankRobbery::on_create() {
    instance = this;
}

void BankRobbery::on_first_frame() {
    // Claims the slot again, so if several holders exist, the last one to reach its first frame is
    // the one the hooks and the watcher use.
    instance = this;
}

void BankRobbery::show_objective(const char* line) {
    set_shown(Objective, true);
    if (host::Text* t = objText.get()) t->text = line;
}

// The alarm and the buzzer share the one Robbery source, so the later clip replaces the earlier
// one on it. A missing source or clip leaves the step silent but does not stop it.
void BankRobbery::play_once(const host::Clip* clip) {
    host::AudioSource* s = Robbery.get();
    if (!s || !clip) return;
    s->clip = clip;
    s->loop = false;
    s->play();
}

void BankRobbery::OpenObjectivePanel() {
    start_sequence(BankScene());
}

// The level and its scene objects are activated only after the 11 seconds of the opening cut
// scene, and each call is skipped if its shared object is absent.
host::Sequence BankRobbery::BankScene() {
    set_shown(CutScene1, true);
    co_await host::wait(11.0);
    set_shown(CutScene1, false);
    if (GameManager* gm = host::shared(GameManager::instance)) gm->activeLevel();
    if (EnableGameScene* e = host::shared(EnableGameScene::instance)) e->ActiveObjects();
}

void BankRobbery::laptop_at_door() {
    // Several colliders of one car at the door: the laptop scene plays once.
    if (laptop_) return;
    laptop_ = true;
    set_shown(PlayerCarStop, false);
    set_shown(BankIndicator, false);
    set_shown(LaptopIndicator, true);
    // Looks for the car-stop volume under the same root object as this holder, so car stops
    // elsewhere are left alone. The loop has no break: with several matches the last one is kept,
    // and with none the reference stays empty.
    host::Ref<host::Object> door;
    for (LevelModes* m : host::find_objects_of_type<LevelModes>())
        if (m->SelectGameMode == GameMode::carStop && &m->object().root() == &object().root())
            door = &m->object();
    start_sequence(CutsceneLaptop(door));
}

// The door volume is passed in as a reference and hidden only when the 8 second scene is over,
// together with the switch to the hacking objective and its background.
host::Sequence BankRobbery::CutsceneLaptop(host::Ref<host::Object> door) {
    set_shown(CutsceneLap, true);
    co_await host::wait(8.0);
    set_shown(CutsceneLap, false);
    show_objective(hack_line);
    set_shown(RobberyBg, true);
    set_shown(door, false);
}

void BankRobbery::counter_done() {
    // The player's car stays hidden from here until LockerInside shows it again for the escape.
    set_shown(PlayerCar, false);
    set_shown(RobberyBg, false);
}

void BankRobbery::police_cut_scene() {
    set_shown(Key, true);
    set_shown(LaptopIndicator, false);
    set_shown(civillians, true);
    set_shown(civillians2, false);
    set_shown(KeyIndicator, true);
}

void BankRobbery::after_police_cut_scene() {
    play_once(bankAlarm);
    start_sequence(KeySeq());
}

// Counted from the alarm, the key cut scene shows at 2 seconds and ends at 7 with the new
// objective, and the robbery background returns at 9.
host::Sequence BankRobbery::KeySeq() {
    co_await host::wait(2.0);
    set_shown(CutsceneKey, true);
    co_await host::wait(5.0);
    set_shown(CutsceneKey, false);
    show_objective(key_line);
    co_await host::wait(2.0);
    set_shown(RobberyBg, true);
}

// The tag of the volume entered picks the step, and each step prepares the next: taking the key
// shows the locker volume and its objective. Without a holder nothing happens.
void BankTriggerWatcher::on_trigger_enter(host::Collider& other) {
    BankRobbery* b = host::shared(BankRobbery::instance);
    if (!b) return;
    const host::Object& o = other.object();
    if (o.compare_tag("Key")) {
        set_shown(b->Key, false);
        set_shown(b->Locker, true);
        b->show_objective(BankRobbery::locker_line);
        set_shown(b->KeyIndicator, false);
    }
    if (o.compare_tag("Locker")) {
        set_shown(b->Locker, false);
        b->play_once(b->bankbuzzer);
        start_sequence(LockerDelay());
    }
    if (o.compare_tag("LockerIn")) {
        start_sequence(LockerInside());
        // The police come at once, a second before the getaway car shows.
        GameManager* gm = host::shared(GameManager::instance);
        LevelsDesign* ld = host::shared(LevelsDesign::instance);
        // The inside sequence has already been started, so a missing game manager or level design
        // costs only the police.
        if (!gm || !ld) return;
        for (int k = 0; k < 2; ++k) {
            const host::TemplateRef* t = at(gm->police, k, "BankTriggerWatcher: no police template");
            host::Object* spot =
                object_at(ld->AtmHackObjects.policePos, k, "BankTriggerWatcher: no police spot");
            // Template k is paired with spot k, for k = 0 and 1. If either half of a pair is
            // missing, that one is skipped and the other can still appear.
            if (t && spot) host::instantiate(*t, spot->transform().position(), spot->transform().rotation());
        }
    }
}

// This sequence runs on the watcher, not on the holder, so the holder may be gone after a wait. It
// is looked up again after each one instead of keeping the pointer.
host::Sequence BankTriggerWatcher::LockerDelay() {
    if (BankRobbery* b = host::shared(BankRobbery::instance)) {
        set_shown(b->LockerClosed, false);
        set_shown(b->CutsceneLocker, true);
    }
    co_await host::wait(8.0);
    if (BankRobbery* b = host::shared(BankRobbery::instance)) {
        set_shown(b->CutsceneLocker, false);
        set_shown(b->LockerOpened, true);
        b->show_objective(BankRobbery::money_line);
    }
}

// The fade covers the first second, at the end of which the money gives way to the bag and the car
// returns. The escape background replaces the robbery one a second later, 2 seconds after entry.
host::Sequence BankTriggerWatcher::LockerInside() {
    if (BankRobbery* b = host::shared(BankRobbery::instance)) {
        set_shown(b->LockerIn, false);
        set_shown(b->fade, true);
    }
    co_await host::wait(1.0);
    if (BankRobbery* b = host::shared(BankRobbery::instance)) {
        set_shown(b->PlayerCar, true);
        set_shown(b->fade, false);
        set_shown(b->money, false);
        set_shown(b->moneyparticle, true);
        set_shown(b->bag, true);
        b->show_objective(BankRobbery::escape_line);
    }
    co_await host::wait(1.0);
    if (BankRobbery* b = host::shared(BankRobbery::instance)) {
        set_shown(b->RobberyBg, false);
        set_shown(b->EscapeBg, true);
    }
}

}  // namespace game
