#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// On its first frame: shows `EnableObj`.
class ActivateObjects : public host::Behaviour {
    HOST_COMPONENT(ActivateObjects, host::Behaviour)
public:
    host::Ref<host::Object> EnableObj;

    void on_first_frame() override;
};

}  // namespace game
