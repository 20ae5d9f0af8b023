#pragma once

#include "host/Assets.h"
#include "host/Component.h"

namespace game {

// A diamond lying in the street (on a child of the pick-up object): the player's touch adds 2 diamonds,
// sounds the coin cue and leaves the collect effect where the pick-up stood.
class DiamondsInc : public host::Behaviour {
    HOST_COMPONENT(DiamondsInc, host::Behaviour)
public:
    static constexpr int diamonds = 2;
    static constexpr double remove_after = 0.5;

    host::TemplateRef DiamondExplode;

    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
