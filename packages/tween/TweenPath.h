#pragma once

#include <vector>

#include "host/math.h"
#include "packages/tween/Tween.h"

namespace pkg::tween {

// Moves its object from where it stands when the path begins through `waypoints` (world positions), at
// an even speed along the whole length.
class TweenPath : public Tween {
    HOST_COMPONENT(TweenPath, Tween)
public:
    std::vector<host::Vec3> waypoints;
    bool orientToPath = true;

    // The point at 0..1 of the path's length.
    host::Vec3 point_at(float t) const;

protected:
    void begin() override;
    void apply(float t) override;

private:
    std::vector<host::Vec3> points_;
    host::Vec3 start_;
    bool has_start_ = false;
};

}  // namespace pkg::tween
