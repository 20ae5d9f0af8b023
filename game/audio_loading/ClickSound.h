#pragma once

#include "host/Component.h"

namespace game {

// A button hook that plays the back sound through the city sound router, when there is one.
class ClickSound : public host::Behaviour {
    HOST_COMPONENT(ClickSound, host::Behaviour)
public:
    void ClickBtnSound();
};

}  // namespace game
