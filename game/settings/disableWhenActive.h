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

// `DisableGAmeObject` hides its own object (an animation event or a button).
class SelfDiable : public host::Behaviour {
    HOST_COMPONENT(SelfDiable, host::Behaviour)
public:
    void DisableGAmeObject();
};

// On its first frame: shows `EnableObj`.
class ActivateObjects : public host::Behaviour {
    HOST_COMPONENT(ActivateObjects, host::Behaviour)
public:
    host::Ref<host::Object> EnableObj;

    void on_first_frame() override;
};

}  // namespace game
