#pragma once

#include "host/Component.h"

namespace game {

// Each time enabled: hides its own object a second later.
class autoEnableFalse : public host::Behaviour {
    HOST_COMPONENT(autoEnableFalse, host::Behaviour)
public:
    void on_enable() override;
};

}  // namespace game
