#pragma once

#include "host/Component.h"
#include "host/Sequence.h"
#include "host/math.h"

namespace game {

// Hides its object a while after each time it is shown; the headshot icon variant shrinks first.
class AutoDisabler : public host::Behaviour {
    HOST_COMPONENT(AutoDisabler, host::Behaviour)
public:
    float time = 2.0f;
    bool isHeadshotAnim = false;

    void on_enable() override;
    void DisablingHeadshotIcon();

private:
    host::Sequence HideLater();
    host::Vec3 scale_ = host::Vec3::one();
    bool shrunk_ = false;
};

}  // namespace game
