#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/World.h"
#include "host/math.h"

namespace host {
class Collider;
}

namespace pkg::shooter {

// One shot. Shots travel instantly: the first solid collider on the line (outside the shooter's own
// hierarchy) is hit, the installed hit rule runs, then the damage goes to the health controller on the
// hit object or above it.
class Projectile : public host::Behaviour {
    HOST_COMPONENT(Projectile, host::Behaviour)
public:
    // Copied from the shooter when fired.
    int shootByID = 0;
    int shooterID = 0;
    bool isHeadshot = false;
    int damage = 10;
    float range = 200.0f;
    host::Ref<host::Object> owner;

    // Fires from origin along direction and returns the collider hit, or null.
    static host::Collider* fire(host::Object& shooter, host::Vec3 origin, host::Vec3 direction, int damage,
                                int shoot_by_id, int shooter_id, float range = 200.0f);

    host::Collider* strike(host::Vec3 origin, host::Vec3 direction);
};

struct ShotRecord {
    std::string shooter;
    std::string hit;  // empty on a miss
    int damage = 0;
    std::int64_t frame = 0;
};

// Every shot of the run, for tests and the runner.
class ShotLog : public host::Service {
public:
    static constexpr std::size_t max_records = 10000;
    std::vector<ShotRecord> shots;
    void add(ShotRecord r);
    std::size_t hits_on(std::string_view path) const;
};
ShotLog& shot_log();

// Where a character is best aimed at: the centre of its first collider, else a little above its feet.
host::Vec3 aim_point(const host::Object& target);

}  // namespace pkg::shooter
