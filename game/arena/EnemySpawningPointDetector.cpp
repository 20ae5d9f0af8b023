/*
 * Collects the objects whose colliders overlap a sphere around this one, once on the first frame
 * and again on each call. The returned reference is to the member list, which the next call
 * clears.
 */
#include "game/arena/EnemySpawningPointDetector.h"

#include "host/World.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(EnemySpawningPointDetector) {
    r.field<&EnemySpawningPointDetector::radius>("radius").range(0.0, 1e6);
    r.state<&EnemySpawningPointDetector::surroundingEnemies>("surroundingEnemies").copied();
}

void EnemySpawningPointDetector::on_first_frame() {
    GetEnemiesSpawningPoints();
}

const std::vector<host::Ref<host::Object>>& EnemySpawningPointDetector::GetEnemiesSpawningPoints() {
    surroundingEnemies.clear();
    host::PhysicsService& ph = host::physics();
    // Brings the physics world up to date with moved transforms before the query.
    ph.sync_transforms();
    std::vector<host::Collider*> found;
    ph.overlap_sphere(transform().position(), radius, 1u << spawn_point_layer, found);
    for (host::Collider* c : found) surroundingEnemies.emplace_back(&c->object());
    return surroundingEnemies;
}

}  // namespace game
