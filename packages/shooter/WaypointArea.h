#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace pkg::shooter {

class HealthController;

// An area that AI characters roam: its waypoints are its children (or its own position when it has none).
class WaypointArea : public host::Behaviour {
    HOST_COMPONENT(WaypointArea, host::Behaviour)
public:
    // Waypoint i, wrapping; the area's own position for an area without children.
    host::Vec3 waypoint(int i) const;
    int waypoint_count() const;
};

// A street fighter: walks the waypoints of its area and, once a character carrying one of `targetTags`
// comes within `sightRange`, runs at it and hits it for `damage` every `hitInterval` seconds within
// `reach`. A dead fighter (its health controller says so) does nothing.
class StreetFighterAI : public host::Behaviour {
    HOST_COMPONENT(StreetFighterAI, host::Behaviour)
public:
    host::Ref<WaypointArea> waypointArea;
    std::vector<std::string> targetTags{"Player"};
    float walkSpeed = 1.5f;
    float runSpeed = 4.0f;
    float sightRange = 15.0f;
    float reach = 1.5f;
    float hitInterval = 1.0f;
    int damage = 10;

    host::Object* target() const { return target_.get(); }
    int hits() const { return hits_; }

    void on_frame() override;

private:
    host::Ref<host::Object> target_;
    int waypoint_ = 0;
    float cooldown_ = 0.0f;
    int hits_ = 0;
};

}  // namespace pkg::shooter
