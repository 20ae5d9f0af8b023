#pragma once

#include "host/Component.h"

namespace game {

// Its object survives scene loads; nothing else.
class SoundManager : public host::Behaviour {
    HOST_COMPONENT(SoundManager, host::Behaviour)
public:
    void on_first_frame() override;
};

}  // namespace game
