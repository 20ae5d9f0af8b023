/*
 * Turns collider components into world-space shapes and registers them with the physics service
 * while they are switched on. world_pose folds the parent chain into one pose, and each shape_at
 * builds a box or capsule from it. Bounds, closest points and single-collider raycasts go through
 * world_shape and need no grid search.
 */
#include <atomic>
#include <cmath>

#include "geometry.h"
#include "host/physics.h"

namespace host {

namespace detail {
// Recurses to the root and combines poses on the way back. With an unrotated parent at x 10 and
// scale 2, a child at local x 1 lands at 12. Scales multiply per axis, so skew is not represented.
WorldPose world_pose(const Object& o) {
    const Transform& t = o.transform();
    if (!o.parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
    WorldPose p = world_pose(*o.parent());
    return {p.position + p.rotation * scale(p.scale, t.local_position()),
            normalized(p.rotation * t.local_rotation()), scale(p.scale, t.local_scale())};
}

}  // namespace detail

namespace {
Vec3 abs3(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Atomic, so colliders made on different threads still get distinct serials. Physics orders the
// two sides of a pair and its events by them.
std::atomic<std::uint64_t> g_collider_serial{0};
}  // namespace

Collider::Collider() : serial_(++g_collider_serial) {}

Collider::~Collider() {
    // The service clears both fields when it goes first, so either may be destroyed before the
    // other.
    if (proxy_ >= 0 && service_) service_->remove_collider(*this, true);
}

void Collider::on_enable() {
    world().ensure_service<PhysicsService>().add_collider(*this);
}

void Collider::on_disable() {
    if (service_) service_->remove_collider(*this);
}

Bounds Collider::bounds() const {
    return world_shape().aabb;
}

Rigidbody* Collider::attached_body() const {
    return object().get_component_in_parent<Rigidbody>();
}

Vec3 Collider::closest_point(Vec3 p) const {
    return detail::closest_point(world_shape(), p);
}

bool Collider::raycast(const Ray& ray, float max_distance, RaycastHit& hit) {
    detail::ColliderShape s = world_shape();
    // A ray with no direction, or one starting inside the shape, reports no hit. On failure the
    // caller's hit is left as it was.
    if (ray.direction == Vec3{} || detail::contains(s, ray.origin)) return false;
    float t = 0.0f;
    Vec3 n;
    if (!detail::ray_shape(s, ray.origin, ray.direction, max_distance, t, n)) return false;
    hit = RaycastHit{this, ray.point(t), n, t};
    return true;
}

detail::ColliderShape BoxCollider::shape_at(const detail::WorldPose& pose) const {
    // Mirroring by a negative scale must not give negative half sizes: size 1 at scale -2 gives 1.
    // The center keeps the sign, so it is mirrored.
    Vec3 half = abs3(scale(pose.scale, size)) * 0.5f;
    return detail::make_box(pose.position + pose.rotation * scale(pose.scale, center), pose.rotation, half);
}

detail::ColliderShape SphereCollider::shape_at(const detail::WorldPose& pose) const {
    Vec3 s = abs3(pose.scale);
    Vec3 c = pose.position + pose.rotation * scale(pose.scale, center);
    // A sphere is a capsule whose two ends coincide. It stays round under uneven scale by using
    // the largest axis: radius 0.5 at scale (1, 3, 2) becomes 1.5.
    return detail::make_capsule(c, c, std::max(0.0f, radius) * std::max(s.x, std::max(s.y, s.z)));
}

detail::ColliderShape CapsuleCollider::shape_at(const detail::WorldPose& pose) const {
    return detail::capsule_shape(pose, center, radius, height, direction);
}

HOST_REGISTER(Collider) {
    r.field<&Collider::is_trigger>("isTrigger");
    r.field<&Collider::center>("center");
}

HOST_REGISTER(BoxCollider) {
    r.field<&BoxCollider::size>("size");
}

HOST_REGISTER(SphereCollider) {
    r.field<&SphereCollider::radius>("radius").range(0.0, 1e9);
}

HOST_REGISTER(CapsuleCollider) {
    r.field<&CapsuleCollider::radius>("radius").range(0.0, 1e9);
    r.field<&CapsuleCollider::height>("height").range(0.0, 1e9);
    r.field<&CapsuleCollider::direction>("direction").range(0, 2);
}

}  // namespace host
