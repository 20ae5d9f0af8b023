#pragma once

#include "host/math.h"
#include "packages/tween/Tween.h"

namespace pkg::tween {

// Scales its object from `from` to `to` (local scale).
class TweenScale : public Tween {
    HOST_COMPONENT(TweenScale, Tween)
public:
    host::Vec3 from = host::Vec3::one();
    host::Vec3 to = host::Vec3::one();

protected:
    void apply(float t) override { transform().set_local_scale(host::lerp(from, to, t)); }
};

}  // namespace pkg::tween
