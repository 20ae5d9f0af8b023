#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace pkg::tween {
class Tween;
}

namespace game {

// One phase of red light, green light; the two phase objects hand over to each other. The green one is
// the one with a `greenLight` animation.
class GreenLightRedLight : public host::Behaviour {
    HOST_COMPONENT(GreenLightRedLight, host::Behaviour)
public:
    host::Ref<host::Object> thisObject;
    host::Ref<host::Object> otherObject;
    host::Ref<pkg::tween::Tween> greenLight;

    void on_enable() override;

private:
    host::Sequence GreenPhase();
    host::Sequence RedPhase();
};

}  // namespace game
