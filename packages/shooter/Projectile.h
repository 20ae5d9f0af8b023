#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/World.h"
#include "host/math.h"
#include "host/physics.h"

namespace pkg::shooter {

// What a shot did: the collider it met (null on a miss) and the character it killed, if any.
struct ShotResult {
    host::Collider* hit = nullptr;
    host::Object* killed = nullptr;
};

// One shot. Shots travel instantly: the first solid collider on the line (outside the shooter's own
// hierarchy) is hit, the installed hit rule runs, then the health controller on the hit object or above
// it records the shooter (while alive) and takes the damage. A shot that names the tags it hurts passes
// through characters of any other tag (the shooter's own side), as if they were not there; other solid
// colliders (cover, walls) still stop it. A hit on a character's head (its child object named "Head")
// does `head_multiplier` times the damage.
class Projectile : public host::Behaviour {
    HOST_COMPONENT(Projectile, host::Behaviour)
public:
    static constexpr int head_multiplier = 2;
    // Copied from the shooter when fired.
    int shootByID = 0;
    int shooterID = 0;
    bool isHeadshot = false;
    int damage = 10;
    float range = 200.0f;
    host::Ref<host::Object> owner;

    // Fires from origin along direction. `hurts`, when not empty, are the tags of the characters the shot
    // may hit.
    static ShotResult shoot(host::Object& shooter, host::Vec3 origin, host::Vec3 direction, int damage,
                            int shoot_by_id, int shooter_id, float range = 200.0f,
                            std::span<const std::string> hurts = {});
    // The same, returning the collider hit, or null.
    static host::Collider* fire(host::Object& shooter, host::Vec3 origin, host::Vec3 direction, int damage,
                                int shoot_by_id, int shooter_id, float range = 200.0f,
                                std::span<const std::string> hurts = {}) {
        return shoot(shooter, origin, direction, damage, shoot_by_id, shooter_id, range, hurts).hit;
    }

    ShotResult strike(host::Vec3 origin, host::Vec3 direction);

private:
    // A collider of a character this shot does not hurt.
    bool passes_through(const host::Collider& c) const;

    std::vector<host::RaycastHit> hits_;
    // Valid while the shot is resolved (the shooter's own list).
    std::span<const std::string> hurts_;
};

// Paths are views into the log's own table of names, so that a shot records without allocating; they stay
// valid as long as the run.
struct ShotRecord {
    std::string_view shooter;
    std::string_view hit;  // empty on a miss
    int damage = 0;
    std::int64_t frame = 0;
};

// Object paths, each kept once, in room made up front: naming an object never seen before allocates only
// once the table holds more than `slots` / 2 names or `block_size` characters of them.
class ShotNames {
public:
    static constexpr std::size_t slots = 4096;
    static constexpr std::size_t block_size = 64 * 1024;
    ShotNames();
    std::string_view of(const host::Object& o);
    std::size_t size() const { return count_; }

private:
    std::string_view keep(std::string_view path);
    void rehash(std::size_t capacity);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::size_t block_capacity_ = 0;
    std::vector<std::string_view> table_;  // open addressing; empty views are free slots
    std::size_t count_ = 0;
    std::string scratch_;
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
    ShotNames names_;
};
ShotLog& shot_log();

// Where a character is best aimed at: the centre of its first collider, else a little above its feet.
host::Vec3 aim_point(const host::Object& target);

// Whether two characters standing at these points are close enough for their bodies to overlap.
inline bool touching(host::Vec3 a, host::Vec3 b) {
    constexpr float reach = 0.8f;  // metres: two bodies' radii
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz < reach * reach && std::fabs(a.y - b.y) < 2.0f;
}

}  // namespace pkg::shooter
