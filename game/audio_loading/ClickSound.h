#pragma once

#include "host/Component.h"

namespace game {

// Button hooks that reach the city sound router through its slot, when there is one: a scene's own
// router object is removed when a router kept from an earlier scene is there, so a button bound to it
// would lose its target.
class ClickSound : public host::Behaviour {
    HOST_COMPONENT(ClickSound, host::Behaviour)
public:
    void ClickBtnSound();
    void PauseAll();
};

}  // namespace game
