#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace host {
class AudioSource;
class Collider;
class Text;
}  // namespace host

namespace game {

// The bank robbery's holder: every object of its chain of objectives, from the opening cut scene to the
// police outside. Its steps inside the shared mission scripts are installed as the bank branches.
class BankRobbery : public host::Behaviour {
    HOST_COMPONENT(BankRobbery, host::Behaviour)
public:
    static host::ClassSlot<BankRobbery> instance;
    host::Ref<host::Object> CutScene1;
    host::Ref<host::Object> CutsceneLap;
    host::Ref<host::Object> CutsceneKey;
    host::Ref<host::Object> CutsceneLocker;
    host::Ref<host::Object> Objective;
    host::Ref<host::Object> Key;
    host::Ref<host::Object> Locker;
    host::Ref<host::Object> LockerIn;
    host::Ref<host::Object> LockerClosed;
    host::Ref<host::Object> LockerOpened;
    host::Ref<host::Object> civillians;
    host::Ref<host::Object> civillians2;
    host::Ref<host::Object> money;
    host::Ref<host::Object> moneyparticle;
    host::Ref<host::Object> bag;
    host::Ref<host::Object> fade;
    host::Ref<host::Object> RobberyBg;
    host::Ref<host::Object> EscapeBg;
    host::Ref<host::Object> PlayerCar;
    host::Ref<host::Object> PlayerCarStop;
    host::Ref<host::Object> BankIndicator;
    host::Ref<host::Object> LaptopIndicator;
    host::Ref<host::Object> KeyIndicator;
    host::Ref<host::AudioSource> Robbery;
    const host::Clip* bankAlarm = nullptr;
    const host::Clip* bankbuzzer = nullptr;
    host::Ref<host::Text> objText;

    static constexpr const char* hack_line = "Go and hack the locker system...";
    static constexpr const char* key_line = "Now Go and Get the Locker Key to Unlock Main Locker";
    static constexpr const char* locker_line = "Now Go and Open The Locker";
    static constexpr const char* money_line = "Now Go and Steal the Money";
    static constexpr const char* escape_line = "Yeahh!! You Got the Money Now Deal with the Police Outside";

    void OpenObjectivePanel();
    void ShowingAds() {}

    // The steps the mission scripts and the trigger watcher hand over.
    void laptop_at_door();
    void counter_done();
    void police_cut_scene();
    void after_police_cut_scene();
    void show_objective(const char* line);
    void play_once(const host::Clip* clip);

    void on_create() override;
    void on_first_frame() override;

private:
    host::Sequence BankScene();
    host::Sequence CutsceneLaptop(host::Ref<host::Object> door);
    host::Sequence KeySeq();

    bool laptop_ = false;
};

// On the player: the key, the locker and the money of the bank robbery, by the tags of the volumes the
// player walks into.
class BankTriggerWatcher : public host::Behaviour {
    HOST_COMPONENT(BankTriggerWatcher, host::Behaviour)
public:
    void on_trigger_enter(host::Collider& other) override;

private:
    host::Sequence LockerInside();
    host::Sequence LockerDelay();
};

}  // namespace game
