/*
 * Answers questions of sight with raycasts: whether scenery hides a point from an eye, where the
 * nearest hidden spot behind a navigation cut-out lies, and whether a line gets through to a given
 * object. The cover search relies on the scenery test, which looks through characters, so nobody
 * takes cover behind a person. Each raycast writes into the caller's hit vector, so the caller
 * should not keep results there across calls.
 */
#include "packages/shooter/Cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/navigation.h"
#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

bool blocked_by_scenery(host::Vec3 eye, host::Vec3 point, std::vector<host::RaycastHit>& hits) {
    const host::Vec3 to = point - eye;
    const float d = host::length(to);
    // Coincident points have no direction to normalise, and they count as not blocked.
    if (!(d > 1e-4f)) return false;
    host::physics().raycast_all(eye, to * (1.0f / d), d, host::default_raycast_layers, hits);
    for (const auto& h : hits) {
        if (!h.collider || h.collider->is_trigger) continue;
        if (h.collider->object().get_component_in_parent<HealthController>()) continue;
        return true;
    }
    return false;
}

bool find_cover(const CoverQuery& q, std::vector<host::RaycastHit>& hits, CoverSpot& out) {
    host::World& w = host::World::current();
    host::NavigationService* nav = w.service<host::NavigationService>();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (host::Component* c : w.all_of_type(host::NavSurface::static_class())) {
        if (!c->is_active()) continue;
        const auto& surface = static_cast<const host::NavSurface&>(*c);
        for (const host::NavArea& piece : surface.blocked) {
            host::Vec3 away = piece.center - q.threat;
            away.y = 0.0f;
            const float len = host::length(away);
            // A threat straight above or below the centre gives no direction to hide in, so the
            // piece is skipped.
            if (!(len > 1e-3f)) continue;
            away = away * (1.0f / len);
            // The piece's extent along the line of fire and across it, for a box that is not turned.
            const float hx = piece.size.x * 0.5f, hz = piece.size.z * 0.5f;
            // For a 4 by 2 piece with the threat along x, depth is 2 and across is 1; a clearance
            // of 0.7 puts the spot 2.7 beyond the centre.
            const float depth = std::fabs(away.x) * hx + std::fabs(away.z) * hz;
            const host::Vec3 side{-away.z, 0.0f, away.x};
            const float across = std::fabs(side.x) * hx + std::fabs(side.z) * hz;
            host::Vec3 spot = piece.center + away * (depth + q.clearance);
            spot.y = surface.min.y;
            host::Vec3 off = spot - q.from;
            off.y = 0.0f;
            const float d = host::length(off);
            // The cheap distance tests come before the grid lookup and the raycast. On a tie the
            // earlier spot stays.
            if (d > q.radius || d >= best) continue;
            if (nav && !nav->is_walkable(spot)) continue;
            // The body's middle, a metre up, must be out of the threat's sight.
            if (!blocked_by_scenery(q.threat, spot + host::Vec3{0.0f, 1.0f, 0.0f}, hits)) continue;
            best = d;
            out = CoverSpot{spot, side, across};
            found = true;
        }
    }
    return found;
}

bool sight_reaches(const host::Object& self, const host::Object& target, host::Vec3 from, host::Vec3 dir,
                   float d, const std::string* stopping_tag, std::vector<host::RaycastHit>& hits) {
    // The ray runs half a metre past `d`, so a collider slightly behind the aimed point still
    // registers.
    host::physics().raycast_all(from, dir, d + 0.5f, host::default_raycast_layers, hits);
    for (const auto& h : hits) {
        if (!h.collider) continue;
        const host::Object& o = h.collider->object();
        bool own = false;
        // Climbs the parents, so a collider on a child of the looker counts as its own.
        for (const host::Object* p = &o; p && !own; p = p->parent()) own = p == &self;
        if (own) continue;
        const auto* hc = o.get_component_in_parent<HealthController>();
        if (hc && &hc->object() == &target) return true;
        // The first hit not skipped settles the answer, so this depends on hits ordered from near
        // to far.
        if (hc && (!stopping_tag || !hc->object().compare_tag(*stopping_tag))) continue;
        return false;
    }
    return false;
}

}  // namespace pkg::shooter
