#pragma once

// Colliders, rigid bodies, the character controller, contacts and queries.
//
// A collider moves with the nearest Rigidbody or CharacterController on its object or a parent; one
// without is static. Physics reads the pose and dimensions of a collider when it is switched on, and
// those of every collider that moves with a body at each physics step, so bodies moved by transform have
// contacts. A static collider moved by transform is seen at the next step or query (the world lists the
// objects whose pose was set); one resized or re-parented by game code is seen after sync_transforms() or
// object_moved(). Give moving objects a kinematic body. Queries made between steps see bodies where the last
// step left them.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/World.h"
#include "host/math.h"

namespace host {

class Rigidbody;
class CharacterController;
class PhysicsService;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
HOST_ENUM(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")

// Bits of Rigidbody::constraints (world axes).
enum RigidbodyConstraints : int {
    constraints_none = 0,
    freeze_position_x = 1 << 1,
    freeze_position_y = 1 << 2,
    freeze_position_z = 1 << 3,
    freeze_rotation_x = 1 << 4,
    freeze_rotation_y = 1 << 5,
    freeze_rotation_z = 1 << 6,
    freeze_position = freeze_position_x | freeze_position_y | freeze_position_z,
    freeze_rotation = freeze_rotation_x | freeze_rotation_y | freeze_rotation_z,
    freeze_all = freeze_position | freeze_rotation,
};

inline constexpr std::uint32_t all_layers = 0xffffffffu;
// Every layer but 2, the layer of objects that rays pass through.
inline constexpr std::uint32_t default_raycast_layers = ~(1u << 2);

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

namespace detail {
struct PhysicsImpl;

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    friend bool operator==(const WorldPose&, const WorldPose&) = default;
};
WorldPose world_pose(const Object& o);

// A collider in world space: an oriented box, or a segment with a radius (a sphere when both ends meet).
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Capsule };
    Kind kind = Kind::Box;
    Vec3 center;
    Quat rotation;  // box axes
    Vec3 half;      // box half extents on its own axes
    Vec3 a, b;      // capsule segment
    float radius = 0.0f;
    Bounds aabb;
    Vec3 axes[3];  // a box's own axes in world space, made once from its rotation (the tests need them)
};
}  // namespace detail

// Base of the collider shapes. `center` is in the object's local space.
class Collider : public Component {
    HOST_COMPONENT(Collider, Component)
public:
    bool is_trigger = false;
    Vec3 center;

    Collider();
    ~Collider() override;

    // World-space box around the collider, from the current transform.
    Bounds bounds() const;
    // The Rigidbody on the collider's object or its nearest parent.
    Rigidbody* attached_body() const;
    Vec3 closest_point(Vec3 p) const;
    // A ray against this collider alone (no layer or trigger filtering).
    bool raycast(const Ray& ray, float max_distance, RaycastHit& hit);
    // Creation order, which the queries and contact delivery follow.
    std::uint64_t serial() const { return serial_; }

    detail::ColliderShape world_shape() const { return shape_at(detail::world_pose(object())); }
    virtual detail::ColliderShape shape_at(const detail::WorldPose& pose) const = 0;
    // The shape's own dimensions, so that physics can tell when a collider needs no new shape.
    virtual Vec3 shape_params() const = 0;

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsService;
    friend struct detail::PhysicsImpl;
    std::uint64_t serial_;
    PhysicsService* service_ = nullptr;
    std::int32_t proxy_ = -1;
};

class BoxCollider : public Collider {
    HOST_COMPONENT(BoxCollider, Collider)
public:
    Vec3 size = Vec3::one();
    detail::ColliderShape shape_at(const detail::WorldPose& pose) const override;
    Vec3 shape_params() const override { return size; }
};

class SphereCollider : public Collider {
    HOST_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;
    detail::ColliderShape shape_at(const detail::WorldPose& pose) const override;
    Vec3 shape_params() const override { return {radius, 0.0f, 0.0f}; }
};

class CapsuleCollider : public Collider {
    HOST_COMPONENT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // local axis: 0 x, 1 y, 2 z
    detail::ColliderShape shape_at(const detail::WorldPose& pose) const override;
    Vec3 shape_params() const override { return {radius, height, static_cast<float>(direction)}; }
};

// A body moved by physics. Velocities are world-space; angular velocity is in radians per second.
class Rigidbody : public Component {
    HOST_COMPONENT(Rigidbody, Component)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    // Moved only by transform and move_position/move_rotation; forces and velocity do not move it.
    bool is_kinematic = false;
    int constraints = constraints_none;  // RigidbodyConstraints bits
    Vec3 velocity;
    Vec3 angular_velocity;

    // Forces and torques act at the next physics step; Force and Acceleration over that one step.
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Falls off linearly to zero at `radius`; the push points away from `position`, lifted by
    // `upwards_modifier`.
    void add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier = 0.0f,
                             ForceMode mode = ForceMode::Force);
    // Takes effect at the next physics step.
    void move_position(Vec3 p);
    void move_rotation(Quat q);

    Vec3 position() const { return transform().position(); }
    Quat rotation() const { return transform().rotation(); }
    void set_position(Vec3 p) { transform().set_position(p); }
    void set_rotation(Quat q) { transform().set_rotation(q); }

    void on_enable() override;
    void on_disable() override;

private:
    friend struct detail::PhysicsImpl;
    Vec3 accel_;    // per second, for the next step
    Vec3 delta_v_;  // instant
    Vec3 angular_accel_;
    Vec3 delta_w_;
    Vec3 move_to_;
    Quat turn_to_;
    bool moving_ = false;
    bool turning_ = false;
    Vec3 step_velocity_;  // velocity before the step's push-out, reported in collisions
    std::vector<std::uint32_t> proxies_;
};

// A capsule, upright on its object, moved by move(): it slides along solid colliders that have no
// moving body, climbs steps up to `step_offset` and stands on slopes up to `slope_limit` degrees.
// It is a body for contacts.
class CharacterController : public Collider {
    HOST_COMPONENT(CharacterController, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slope_limit = 45.0f;
    float step_offset = 0.3f;

    void move(Vec3 delta);
    // Moves at `speed` (per second, horizontal) for this frame's delta, with gravity; returns grounded.
    bool simple_move(Vec3 speed);
    // Touching walkable ground at the end of the last move.
    bool is_grounded() const { return grounded_; }
    // Distance covered by the last move, per second of the delta it ran in.
    Vec3 velocity() const { return velocity_; }

    detail::ColliderShape shape_at(const detail::WorldPose& pose) const override;
    Vec3 shape_params() const override { return {radius, height, -1.0f}; }

private:
    friend class PhysicsService;
    friend struct detail::PhysicsImpl;
    Vec3 velocity_;
    float fall_speed_ = 0.0f;  // simple_move's gravity
    bool grounded_ = false;
};

// What a solid contact reports to each side: the other side's collider, body and object.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    Object* object = nullptr;
    Vec3 relative_velocity;  // the other side's velocity minus this side's
    Vec3 point;
    Vec3 normal;  // from the other side towards this one
};

class PhysicsService : public Service {
public:
    PhysicsService();
    ~PhysicsService() override;

    void physics_step(double dt) override;

    Vec3 gravity() const;
    void set_gravity(Vec3 g);

    // Nearest hit; triggers and colliders that contain the origin are not hit.
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask, RaycastHit& hit);
    bool raycast(Vec3 origin, Vec3 direction, float max_distance = infinity,
                 std::uint32_t layer_mask = default_raycast_layers);
    bool raycast(const Ray& ray, RaycastHit& hit, float max_distance = infinity,
                 std::uint32_t layer_mask = default_raycast_layers);
    // Every hit, nearest first.
    void raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                     std::vector<RaycastHit>& out);
    // Colliders touching the sphere, triggers included, in creation order.
    void overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask, std::vector<Collider*>& out);
    std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, std::uint32_t layer_mask = all_layers);
    bool check_sphere(Vec3 centre, float radius, std::uint32_t layer_mask = all_layers);

    // Reads the pose (and dimensions) of every collider now.
    void sync_transforms();
    // The colliders on an object and below it have moved (or changed shape).
    void object_moved(Object& o);

    // The runner's contacts: a trigger enter at the next step (none while time is stopped), a stay at
    // every step after, until inject_exit, whose exit comes at the next step.
    void inject_contact(Collider& a, Collider& b);
    void inject_exit(Collider& a, Collider& b);

    std::size_t collider_count() const;
    std::size_t contact_count() const;
    // Contacts begun since the world was made (a pair that touches anew), for telling steady steps apart.
    std::uint64_t contacts_begun() const;

    // Used by the components.
    void attach(World& w);
    void add_collider(Collider& c);
    void remove_collider(Collider& c, bool destroying = false);
    void bodies_changed();
    void move_controller(CharacterController& cc, Vec3 delta);

private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

// The current run's physics.
inline PhysicsService& physics() {
    return World::current().ensure_service<PhysicsService>();
}

}  // namespace host
