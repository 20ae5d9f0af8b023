#pragma once

#include "host/Component.h"

namespace game {

// A play button that loads the scene at build position 1.
class Menu : public host::Behaviour {
    HOST_COMPONENT(Menu, host::Behaviour)
public:
    void Play();
};

}  // namespace game
