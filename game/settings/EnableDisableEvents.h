#pragma once

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"

namespace game {

// Runs its scene-bound event lists when its object is enabled and when it is disabled.
class EnableDisableEvents : public host::Behaviour {
    HOST_COMPONENT(EnableDisableEvents, host::Behaviour)
public:
    host::Event<> OnEnableEvents;
    host::Event<> OnDisableEvents;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace game
