#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A particle switch: the player walking in hides `particle`, and the switch turns itself off.
class EnableParticles : public host::Behaviour {
    HOST_COMPONENT(EnableParticles, host::Behaviour)
public:
    host::Ref<host::Object> particle;

    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
