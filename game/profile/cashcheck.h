#pragma once

#include "host/Component.h"

namespace game {

// Asks the scene's stunt cash notifier to raise each time it is enabled.
class cashcheck : public host::Behaviour {
    HOST_COMPONENT(cashcheck, host::Behaviour)
public:
    void on_enable() override;
};

}  // namespace game
