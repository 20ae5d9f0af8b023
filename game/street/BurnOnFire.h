#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A person a fire blast can burn: the first touch of a "Fire" volume plays the death, lights the blast
// effect and removes the person 5 seconds later.
class BurnOnFire : public host::Behaviour {
    HOST_COMPONENT(BurnOnFire, host::Behaviour)
public:
    host::Ref<host::Object> BlastParticle;

    bool burnt() const { return burnt_; }

    void on_trigger_enter(host::Collider& other) override;

private:
    bool burnt_ = false;
};

}  // namespace game
