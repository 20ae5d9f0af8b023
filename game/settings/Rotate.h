#pragma once

#include "host/Component.h"
#include "host/math.h"

namespace game {

// Spins its object about y at 100 degrees per second, from the angles it had on its first frame.
class Rotate : public host::Behaviour {
    HOST_COMPONENT(Rotate, host::Behaviour)
public:
    static constexpr float degrees_per_second = 100.0f;
    host::Vec3 angles;  // read on the first frame, then turned

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace game
