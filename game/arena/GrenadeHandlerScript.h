#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"
#include "packages/shooter/GrenadeThrower.h"

namespace game {

// The HUD's grenade button: three grenades a match, and after each throw a 10 s cooldown in real time
// shown by the filler; after the last one the button stays blocked.
class GrenadeHandlerScript : public host::Behaviour {
    HOST_COMPONENT(GrenadeHandlerScript, host::Behaviour)
public:
    static constexpr int per_match = 3;
    static constexpr int cooldown_steps = 200;  // of 0.005, one every 0.05 s

    int grenadeCounter = 5;
    host::Ref<host::Button> btnGrenade;
    host::Ref<host::Image> filler;
    host::Ref<host::Text> grenadeCounterTM;
    host::Ref<host::Object> grenadeBlocker;

    void on_enable() override;

    void OnGrenadeClick();

private:
    void set_ready(bool ready);
    host::Sequence Cooldown();
};

// The shooter package's grenade count, dressed by the game: the count out of the maximum, a one-time hint
// when two are left ("GTutorial"), red at none, and from the third update on the throw voice line.
class GrenadeCounterLabel : public pkg::shooter::GrenadeCounter {
    HOST_COMPONENT(GrenadeCounterLabel, pkg::shooter::GrenadeCounter)
public:
    host::Ref<host::Object> hint;

    void UpdateCount(int current, int max) override;

private:
    int steps_ = 0;
};

}  // namespace game
