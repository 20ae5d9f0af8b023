/*
 * Moves a character capsule through the world in short sub-steps and pushes it out of whatever
 * blocks it after each one. simple_move turns a horizontal speed and an accumulated fall speed
 * into a displacement, move passes it to PhysicsService::move_controller, and that calls
 * resolve_controller once per sub-step. The position is worked out on a local copy; the transform,
 * the proxy's shape, grounded_ and velocity_ are written at the end. The grounded_ left by one
 * move decides whether the next simple_move starts its fall from zero.
 */
#include <cmath>

#include "PhysicsImpl.h"

namespace host {

namespace {
// How far below the feet ground still counts as touched after a move.
constexpr float ground_probe = 0.02f;
}  // namespace

detail::ColliderShape CharacterController::shape_at(const detail::WorldPose& pose) const {
    return detail::capsule_shape(pose, center, radius, height, 1);
}

void CharacterController::move(Vec3 delta) {
    if (!is_active() || removed()) return;
    world().ensure_service<PhysicsService>().move_controller(*this, delta);
}

bool CharacterController::simple_move(Vec3 speed) {
    const World& w = world();
    const auto dt = static_cast<float>(w.in_physics_step() ? w.fixed_delta() : w.delta());
    const float g = world().ensure_service<PhysicsService>().gravity().y;
    // Standing resets the fall, but one step of gravity is still added below, so the capsule keeps
    // pressing on the ground. With gravity -9.81 and dt 0.02 the fall speed is -0.1962 and the
    // move is about 0.004 down.
    if (grounded_) fall_speed_ = 0.0f;
    fall_speed_ += g * dt;
    move(Vec3{speed.x * dt, fall_speed_ * dt, speed.z * dt});
    return grounded_;
}

namespace detail {

void PhysicsImpl::resolve_controller(CharacterController& cc, std::uint32_t id, WorldPose& pose, Vec3& pos,
                                     Vec3 step, bool& grounded) {
    // Compared with the y of a unit contact normal: a limit of 45 gives about 0.707, and flatter
    // ground has a larger y.
    const float cos_limit = std::cos(clampf(cc.slope_limit, 0.0f, 90.0f) * deg2rad);
    const bool walking = step.x != 0.0f || step.z != 0.0f;
    for (int iter = 0; iter < 4; ++iter) {
        pose.position = pos;
        const ColliderShape s = cc.shape_at(pose);
        scratch.clear();
        query_all(s.aabb, [&](std::uint32_t q) { scratch.push_back(q); });
        Contact deepest;
        std::uint32_t hit = 0;
        bool any = false;
        // Only the deepest contact is resolved in each pass, because moving out of it often clears
        // the others too. The next pass tests again from the new position, up to four times.
        for (std::uint32_t q : scratch) {
            if (q == id || !blocks(proxies[q], &cc) || !s.aabb.intersects(proxies[q].shape.aabb)) continue;
            Contact c;
            if (!overlap(s, proxies[q].shape, &c) || c.depth <= 1e-6f) continue;
            if (!any || c.depth > deepest.depth) {
                deepest = c;
                hit = q;
                any = true;
            }
        }
        if (!any) return;
        const Vec3 n = deepest.normal;
        // Dividing by n.y turns depth along the normal into height: depth 0.04 with n.y 0.8 lifts
        // by 0.05. The floor of 0.05 keeps the lift finite when the slope limit is near 90.
        if (n.y >= cos_limit) {
            // Standing on walkable ground: lift straight up, so slopes do not make it slide.
            pos.y += deepest.depth / std::max(n.y, 0.05f);
            grounded = true;
            continue;
        }
        if (n.y < 0.0f) {
            pos += n * deepest.depth;
            continue;
        }
        // How far the top of the obstacle's box stands above the capsule's lowest point. A low
        // enough ledge is climbed only during a horizontal move, and the extra 0.001 leaves the
        // capsule just above it.
        const float rise = proxies[hit].shape.aabb.max().y - s.aabb.min().y;
        if (walking && rise > 0.0f && rise <= cc.step_offset) {
            pos.y += rise + 1e-3f;
            continue;
        }
        // A wall or a slope too steep to climb: slide along it without being lifted.
        Vec3 h{n.x, 0.0f, n.z};
        const float hl = length(h);
        if (hl < 1e-4f) {
            pos += n * deepest.depth;
        } else {
            // The horizontal push is lengthened so that it still clears the full depth along n:
            // with n (0.8, 0.6, 0) and depth 0.04 it is 0.05, and 0.05 * 0.8 = 0.04.
            pos += h / hl * (deepest.depth / hl);
        }
    }
}

}  // namespace detail

void PhysicsService::move_controller(CharacterController& cc, Vec3 delta) {
    detail::PhysicsImpl& m = *impl_;
    if (cc.proxy_ < 0) return;
    // A move may come between physics steps, so new colliders, moved static ones and body links
    // are brought up to date before blocks() reads them.
    m.refresh_fresh();
    m.ensure_bodies();
    const auto id = static_cast<std::uint32_t>(cc.proxy_);
    detail::WorldPose pose = detail::world_pose(cc.object());
    const Vec3 start = pose.position;
    Vec3 pos = start;
    const float r = cc.shape_at(pose).radius;
    // Short sub-steps, so a fast move cannot pass through a thin wall.
    const float len = length(delta);
    // Each sub-step covers at most half the radius: radius 0.5 and a move of 1 give 4. A zero move
    // still gets one, which resolves overlaps; past 256 the sub-steps grow longer instead.
    const int steps = std::clamp(static_cast<int>(std::ceil(len / std::max(0.5f * r, 0.01f))), 1, 256);
    const Vec3 step = delta / static_cast<float>(steps);
    bool grounded = false;
    for (int i = 0; i < steps; ++i) {
        pos += step;
        m.resolve_controller(cc, id, pose, pos, step, grounded);
    }
    // Pushing out leaves the capsule just clear of the floor, so a second look slightly lower
    // finds the ground. An upward move skips it, so that a jump does not count as standing.
    if (!grounded && delta.y <= 0.0f) {
        pose.position = pos - Vec3{0.0f, ground_probe, 0.0f};
        const detail::ColliderShape probe = cc.shape_at(pose);
        const float cos_limit = std::cos(clampf(cc.slope_limit, 0.0f, 90.0f) * deg2rad);
        m.scratch.clear();
        m.query_all(probe.aabb, [&](std::uint32_t q) { m.scratch.push_back(q); });
        for (std::uint32_t q : m.scratch) {
            if (q == id || !m.blocks(m.proxies[q], &cc)) continue;
            detail::Contact c;
            if (detail::overlap(probe, m.proxies[q].shape, &c) && c.normal.y >= cos_limit) {
                grounded = true;
                break;
            }
        }
    }
    if (pos != start) cc.transform().set_position(pos);
    pose.position = pos;
    m.reshape(id, pose, true);
    cc.grounded_ = grounded;
    const World& w = cc.world();
    const double dt = w.in_physics_step() ? w.fixed_delta() : w.delta();
    // Measured from the distance really covered, so motion stopped by a wall does not count. A
    // zero time step gives zero velocity.
    cc.velocity_ = dt > 0.0 ? (pos - start) / static_cast<float>(dt) : Vec3{};
}

HOST_REGISTER(CharacterController) {
    r.field<&CharacterController::radius>("radius").range(0.0, 1e9);
    r.field<&CharacterController::height>("height").range(0.0, 1e9);
    // Values above 90 are accepted here but act as 90 during a move.
    r.field<&CharacterController::slope_limit>("slopeLimit").range(0.0, 180.0);
    r.field<&CharacterController::step_offset>("stepOffset").range(0.0, 1e9);
}

}  // namespace host
