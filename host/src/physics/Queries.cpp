/*
 * Answers ray and sphere queries in two stages: a bounds walk names candidate proxies, then an
 * exact shape test decides. The ray queries share one filter, which reads the statics first and
 * the movers second, and differ in what their callbacks do with a hit: keep the nearest and
 * shorten the walk, or collect them all. Colliders that are pending or outside the layer mask are
 * left out throughout, but triggers are skipped by rays and still reported by sphere overlaps.
 * Collider serials settle the order, so results do not depend on how the grid lists its entries.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsImpl.h"

namespace host {

namespace {

// Walks the candidates along a ray that pass the filters every ray query shares.
template <typename F>
void ray_candidates(detail::PhysicsImpl& m, Vec3 origin, Vec3 dir, float max_distance, std::uint32_t mask,
                    F&& on_hit) {
    auto test = [&](std::uint32_t id, float& limit) {
        const detail::Proxy& p = m.proxies[id];
        if (!p.live) return;
        const Collider& c = *p.collider;
        if (c.is_trigger || !detail::PhysicsImpl::layer_in(c, mask) || detail::PhysicsImpl::pending(c))
            return;
        // A shape that already holds the origin is passed over, so a ray cast from inside a
        // collider can hit only what lies beyond it.
        if (detail::contains(p.shape, origin)) return;
        float t = 0.0f;
        Vec3 n;
        if (!detail::ray_shape(p.shape, origin, dir, limit, t, n)) return;
        on_hit(id, t, n, limit);
    };
    // The movers' walk starts with whatever limit the statics' left.
    float limit = max_distance;
    // The walk shortens its own copy of the limit, so the callback copies it back out. With a
    // range of 100 and a static hit at 5, the movers are then searched only up to 5.
    m.statics.raycast(origin, dir, limit, [&](std::uint32_t id, float& l) {
        test(id, l);
        limit = l;
    });
    m.movers.raycast(origin, dir, limit, test);
}
}  // namespace

bool PhysicsService::raycast(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                             RaycastHit& hit) {
    detail::PhysicsImpl& m = *impl_;
    const Vec3 dir = normalized(direction);
    // The negated comparison also refuses a NaN distance, while zero is accepted. On this path and
    // on a miss, hit keeps what the caller had in it.
    if (dir == Vec3{} || !(max_distance >= 0.0f)) return false;
    m.refresh_fresh();
    bool found = false;
    std::uint64_t best_serial = 0;
    ray_candidates(m, origin, dir, max_distance, layer_mask,
                   [&](std::uint32_t id, float t, Vec3 n, float& limit) {
                       Collider* c = m.proxies[id].collider;
                       // Equal distances go to the collider made first, whatever order the cells list them
                       // in.
                       if (found && (t > hit.distance || (t == hit.distance && c->serial() > best_serial)))
                           return;
                       hit = RaycastHit{c, origin + dir * t, n, t};
                       best_serial = c->serial();
                       found = true;
                       // Boxes that begin beyond t now fail the bounds test. One that begins
                       // exactly at t still passes, which the tie rule above depends on.
                       limit = t;
                   });
    return found;
}

bool PhysicsService::raycast(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask) {
    RaycastHit hit;
    return raycast(origin, direction, max_distance, layer_mask, hit);
}

bool PhysicsService::raycast(const Ray& ray, RaycastHit& hit, float max_distance, std::uint32_t layer_mask) {
    return raycast(ray.origin, ray.direction, max_distance, layer_mask, hit);
}

void PhysicsService::raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                                 std::vector<RaycastHit>& out) {
    out.clear();
    detail::PhysicsImpl& m = *impl_;
    const Vec3 dir = normalized(direction);
    if (dir == Vec3{} || !(max_distance >= 0.0f)) return;
    m.refresh_fresh();
    // The callback leaves the limit alone, so a near hit does not hide those behind it.
    ray_candidates(m, origin, dir, max_distance, layer_mask, [&](std::uint32_t id, float t, Vec3 n, float&) {
        out.push_back(RaycastHit{m.proxies[id].collider, origin + dir * t, n, t});
    });
    // Hits at distances 3, 3 and 1 with serials 9, 4 and 7 come out as serials 7, 4, 9.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->serial() < b.collider->serial();
    });
}

void PhysicsService::overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask,
                                    std::vector<Collider*>& out) {
    out.clear();
    detail::PhysicsImpl& m = *impl_;
    if (!(radius >= 0.0f)) return;
    m.refresh_fresh();
    // A capsule whose two ends coincide is a sphere, so the capsule overlap code serves here too.
    const detail::ColliderShape probe = detail::make_capsule(centre, centre, radius);
    m.query_all(probe.aabb, [&](std::uint32_t id) {
        const detail::Proxy& p = m.proxies[id];
        if (!p.live) return;
        Collider& c = *p.collider;
        if (!detail::PhysicsImpl::layer_in(c, layer_mask) || detail::PhysicsImpl::pending(c)) return;
        if (detail::overlap(probe, p.shape, nullptr)) out.push_back(&c);
    });
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
}

std::vector<Collider*> PhysicsService::overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask) {
    std::vector<Collider*> out;
    overlap_sphere(centre, radius, layer_mask, out);
    return out;
}

// Runs the whole overlap, sorting included, so it costs as much as asking for the list, and a
// trigger alone makes it true.
bool PhysicsService::check_sphere(Vec3 centre, float radius, std::uint32_t layer_mask) {
    std::vector<Collider*> out;
    overlap_sphere(centre, radius, layer_mask, out);
    return !out.empty();
}

}  // namespace host
