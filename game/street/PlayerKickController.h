#pragma once

#include "host/Component.h"
#include "host/Event.h"

namespace game {

// Marks what a kick can throw. `onKick` is raised after each kick that pushed it (a barrel counts its hits
// through it).
class KickableObject : public host::Behaviour {
    HOST_COMPONENT(KickableObject, host::Behaviour)
public:
    host::Event<> onKick;
    int kicks() const { return kicks_; }
    void kicked();

private:
    int kicks_ = 0;
};

// The player's kick: the "Kick" animation, a push for a kickable body up to 2 in front of the player,
// then back to "Loco". People the player runs into are pushed too.
class PlayerKickController : public host::Behaviour {
    HOST_COMPONENT(PlayerKickController, host::Behaviour)
public:
    static constexpr float reach = 2.0f;
    static constexpr float kick_height = 1.0f;  // the ray leaves at the hip, above the ground it stands on

    float kickForce = 500.0f;

    void Kick();

    void on_collision_enter(host::Collision& c) override;
};

// The kicking foot: a person it touches is thrown to the side.
class OnKick : public host::Behaviour {
    HOST_COMPONENT(OnKick, host::Behaviour)
public:
    static constexpr float force = 1000.0f;

    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
