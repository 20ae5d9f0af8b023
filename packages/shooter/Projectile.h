#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/PathNames.h"
#include "host/Ref.h"
#include "host/World.h"
#include "host/math.h"
#include "host/physics.h"

namespace pkg::shooter {

// One shot. Shots travel instantly: the first solid collider on the line (outside the shooter's own
// hierarchy) is hit, the installed hit rule runs, then the health controller on the hit object or above
// it records the shooter (while alive) and takes the damage.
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

private:
    std::vector<host::RaycastHit> hits_;
};

// Paths are views into the log's own table of names, so that a shot records without allocating; they stay
// valid as long as the run.
struct ShotRecord {
    std::string_view shooter;
    std::string_view hit;  // empty on a miss
    int damage = 0;
    std::int64_t frame = 0;
};

// Every shot of the run, for tests and the runner.
class ShotLog : public host::Service {
public:
    static constexpr std::size_t max_records = 10000;
    ShotLog() { shots.reserve(max_records); }
    std::vector<ShotRecord> shots;
    void add(ShotRecord r);
    std::size_t hits_on(std::string_view path) const;
    // The object's path, kept in the log's table of names.
    std::string_view name_of(const host::Object& o);

private:
    host::PathNames names_;
};
ShotLog& shot_log();

// Where a character is best aimed at: the centre of its first collider, else a little above its feet.
host::Vec3 aim_point(const host::Object& target);

}  // namespace pkg::shooter
