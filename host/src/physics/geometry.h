#pragma once

// Shape tests shared by contacts, queries and the character controller.

#include "host/physics.h"

namespace host::detail {

struct Contact {
    Vec3 point;
    Vec3 normal;  // from b towards a
    float depth = 0.0f;
};

// Shapes that touch within this distance count as in contact, so that a body resting where the
// push-out left it keeps its contact.
inline constexpr float contact_slop = 1e-4f;

Bounds shape_bounds(const ColliderShape& s);
ColliderShape make_box(Vec3 center, Quat rotation, Vec3 half);
ColliderShape make_capsule(Vec3 a, Vec3 b, float radius);
// A capsule along a local axis (0 x, 1 y, 2 z), scaled the way the object is.
ColliderShape capsule_shape(const WorldPose& pose, Vec3 center, float radius, float height, int direction);

bool overlap(const ColliderShape& a, const ColliderShape& b, Contact* contact);
bool contains(const ColliderShape& s, Vec3 p);
Vec3 closest_point(const ColliderShape& s, Vec3 p);
// `direction` is normalised; the hit distance is at most max_distance.
bool ray_shape(const ColliderShape& s, Vec3 origin, Vec3 direction, float max_distance, float& distance,
               Vec3& normal);

Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p);

}  // namespace host::detail
