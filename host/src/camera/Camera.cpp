/*
 * Builds the view and projection of a perspective camera, converts points between world and
 * viewport, and tests boxes for visibility. Viewport x and y run from 0 to 1 across the view, and
 * z is the depth along the camera's local z axis. Out-of-range settings are corrected where they
 * are used, leaving the fields as they were, so the same limits must be kept in each method for
 * the conversions to agree with the projection.
 */
#include "host/camera.h"

#include <array>
#include <cmath>

#include "host/World.h"

namespace host {

Camera* Camera::main() {
    World* w = World::current_or_null();
    if (!w) return nullptr;
    std::vector<Object*> tagged;
    w->find_all_with_tag("MainCamera", tagged);
    // The first enabled camera in tag order wins; a camera without the tag is not considered.
    for (Object* o : tagged)
        for (const auto& c : o->components())
            if (c->class_info().is_a(static_class()) && c->enabled() && !c->removed())
                return static_cast<Camera*>(c.get());
    return nullptr;
}

Mat4 Camera::view_matrix() const {
    return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projection_matrix() const {
    const float n = std::max(near_clip, 1e-4f);
    // A far plane at or before the near one is pushed past it: near 5 and far 2 give a far of
    // 5.001.
    const float f = std::max(far_clip, n + 1e-3f);
    const float fov = clampf(field_of_view, 1e-3f, 179.0f);
    return Mat4::perspective(fov, aspect > 0.0f ? aspect : 1.0f, n, f);
}

Vec3 Camera::viewport_to_world(Vec3 viewport) const {
    // A point at depth z on the ray through the viewport point.
    const float tan_half = std::tan(clampf(field_of_view, 1e-3f, 179.0f) * deg2rad * 0.5f);
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // Maps 0..1 to -1..1 and scales by depth: at 90 degrees, aspect 1 and depth 10, a viewport x
    // of 1 becomes a local x of 10.
    const Vec3 local{(viewport.x * 2.0f - 1.0f) * tan_half * a * viewport.z,
                     (viewport.y * 2.0f - 1.0f) * tan_half * viewport.z, viewport.z};
    return transform().position() + transform().rotation() * local;
}

Ray Camera::viewport_point_to_ray(Vec2 viewport) const {
    const float n = std::max(near_clip, 1e-4f);
    const Vec3 on_near = viewport_to_world(Vec3{viewport.x, viewport.y, n});
    // The same viewport point at twice the depth, so the difference between the two runs along the
    // line of sight.
    const Vec3 on_far = viewport_to_world(Vec3{viewport.x, viewport.y, n * 2.0f});
    return Ray(on_near, on_far - on_near);
}

Vec3 Camera::world_to_viewport(Vec3 world) const {
    const Vec3 local = inverse(transform().rotation()) * (world - transform().position());
    const float tan_half = std::tan(clampf(field_of_view, 1e-3f, 179.0f) * deg2rad * 0.5f);
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // In the camera's own plane the division below has no useful result, so the centre stands in.
    // A point behind the camera does get x and y, mirrored, so callers must check z.
    if (std::fabs(local.z) < 1e-7f) return {0.5f, 0.5f, local.z};
    const float x = local.x / (local.z * tan_half * a);
    const float y = local.y / (local.z * tan_half);
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

bool Camera::is_visible(const Bounds& b) const {
    // Planes from the rows of projection × view: a point p is inside when row3·p ± rowk·p ≥ 0.
    const Mat4 m = projection_matrix() * view_matrix();
    auto row = [&m](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const auto w = row(3);
    const Vec3 lo = b.min(), hi = b.max();
    for (int k = 0; k < 3; ++k) {
        const auto r = row(k);
        for (float s : {1.0f, -1.0f}) {
            const float a = w[0] + s * r[0], bb = w[1] + s * r[1], c = w[2] + s * r[2], d = w[3] + s * r[3];
            // The box corner farthest along the plane normal.
            const Vec3 p{a >= 0.0f ? hi.x : lo.x, bb >= 0.0f ? hi.y : lo.y, c >= 0.0f ? hi.z : lo.z};
            // If even this corner is outside one plane, the whole box is. A box that misses the
            // frustum without lying wholly beyond a single plane still counts as visible.
            if (a * p.x + bb * p.y + c * p.z + d < 0.0f) return false;
        }
    }
    return true;
}

HOST_REGISTER(Camera) {
    r.field<&Camera::field_of_view>("fieldOfView").range(1e-3, 179.0);
    r.field<&Camera::aspect>("aspect").range(1e-3, 1e3);
    r.field<&Camera::near_clip>("nearClip").range(1e-4, 1e9);
    r.field<&Camera::far_clip>("farClip").range(1e-3, 1e9);
}

}  // namespace host
