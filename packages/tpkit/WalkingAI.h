#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace pkg::tpkit {

// The kit's walking AI: each frame it sends the navigation agent on its object to `target` (where the
// target stands now). Without an active agent or a target it does nothing.
class WalkingAI : public host::Behaviour {
    HOST_COMPONENT(WalkingAI, host::Behaviour)
public:
    host::Ref<host::Object> target;

    void on_frame() override;
};

}  // namespace pkg::tpkit
