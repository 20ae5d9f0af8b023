#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Each time enabled: removes `particles` a second later (an effect that plays once).
class disableWhenActive : public host::Behaviour {
    HOST_COMPONENT(disableWhenActive, host::Behaviour)
public:
    host::Ref<host::Object> particles;

    void on_enable() override;
};

}  // namespace game
