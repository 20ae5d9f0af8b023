#pragma once

#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "broadphase.h"
#include "geometry.h"
#include "host/physics.h"

namespace host::detail {

// The physics state of one switched-on collider.
struct Proxy {
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's
    std::uint64_t serial = 0;  // the collider's
    std::uint32_t gen = 0;     // bumped at every (re)use of the slot, so stale references fail
    ColliderShape shape;
    // What the shape was made from; a collider whose pose and dimensions are unchanged keeps its shape.
    WorldPose pose;
    Vec3 center, params;
    Vec3 last_center;
    Vec3 motion;                // velocity from the pose change over the last step
    Component* body = nullptr;  // the Rigidbody or CharacterController it moves with
    Rigidbody* rb = nullptr;    // body, when it is a Rigidbody
    const Object* parent_seen = nullptr;
    std::uint32_t pairs = 0;
    std::uint32_t cand_begin = 0, cand_end = 0;  // its neighbours in this step's candidate list
    bool live = false;
    bool in_movers = false;  // filed with the colliders that move with a body
    bool pushes = false;     // solid, on a body that is not kinematic: pushed out of what it enters
    // For a collider that moves with a body: the static colliders near it, kept while it stays inside
    // near_box and no static collider changes.
    struct Near {
        std::uint32_t id;
        Vec3 lo, hi;
    };
    std::vector<Near> near;
    Bounds near_box;
    std::uint64_t near_version = ~0ull;
};

// Neighbours are searched once per step, a little wider than the colliders, so that the small moves of
// the push-out cannot carry a collider past one.
inline constexpr float candidate_margin = 0.1f;
// Room the step's lists start with, so that a crowd gathering mid-match does not grow them: a moving
// collider's list of static neighbours, the step's candidate pairs and its touching pairs.
inline constexpr std::size_t near_reserve = 64;
inline constexpr std::size_t candidates_reserve = 8192;
inline constexpr std::size_t found_reserve = 1024;
inline constexpr std::size_t pairs_reserve = 1024;
// How far a body may move before the static colliders near it are looked up again.
inline constexpr float near_margin = 1.0f;

struct PhysicsImpl {
    struct Pair {
        std::uint32_t a, b;  // a is the collider made first
        std::uint32_t gen_a, gen_b;
        bool trigger;
        std::uint64_t step;
    };
    struct Injection {
        Ref<Collider> a, b;
        bool exiting = false;
    };
    enum class EventType : std::uint8_t { Enter, Stay, Exit, Collide };
    struct Event {
        EventType type;
        std::uint32_t a, b, gen_a, gen_b;
        std::uint64_t serial_a, serial_b;
        Contact contact;  // normal from b towards a
        Vec3 velocity_a, velocity_b;
    };
    struct Found {
        std::uint32_t p, q;
        bool trigger;
        bool has_contact;  // worked out only for the pairs whose event reports it
        Contact contact;   // normal from q towards p
    };

    World* world = nullptr;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<Proxy> proxies;
    std::vector<std::uint32_t> free_ids;
    std::vector<std::uint32_t> fresh;  // switched on since the last sync
    // Static colliders and those moving with a body are filed apart: a body's search of the many static
    // ones is kept for several steps, and the moving ones are few enough to search every step.
    BroadPhase statics, movers;
    // Contact pairs begin and end all match long: their nodes come from a pool that keeps the freed ones,
    // so that once it has grown to the match's peak a new pair allocates nothing. The pool must outlive
    // the map. (The allocator does not change the map's iteration order.)
    std::pmr::unsynchronized_pool_resource pair_pool;
    std::pmr::unordered_map<std::uint64_t, Pair> pairs{&pair_pool};
    std::uint64_t pairs_begun = 0;
    std::vector<Injection> injections;
    std::vector<Found> found;
    std::vector<Event> events;
    std::vector<std::uint32_t> scratch;
    std::vector<std::uint32_t> candidates;
    // Proxies that move with a body: the only ones whose pose is read at every step.
    struct Tracked {
        std::uint32_t id, gen;
    };
    std::vector<Tracked> moving;
    bool bodies_dirty = true;
    std::uint64_t hierarchy_seen = ~0ull;  // the world's hierarchy version at the last relink
    std::uint64_t step_count = 0;
    std::uint64_t pair_step = 0;

    static std::uint64_t pair_key(std::uint32_t x, std::uint32_t y) {
        if (x > y) std::swap(x, y);
        return (static_cast<std::uint64_t>(x) << 32) | y;
    }
    static Rigidbody* as_body(Component* c);
    static CharacterController* as_controller(Component* c);
    static Component* find_body(const Collider& c);
    static bool pending(const Collider& c) { return c.removed() || c.object().pending_removal(); }
    static void count_static(Object* o, int delta) {
        for (; o; o = o->parent_) o->statics_below_ += static_cast<std::uint32_t>(delta);
    }
    static bool has_statics(const Object& o) { return o.statics_below_ != 0; }
    static bool layer_in(const Collider& c, std::uint32_t mask) {
        return ((mask >> static_cast<unsigned>(c.object().layer())) & 1u) != 0;
    }

    bool valid(std::uint32_t id, std::uint32_t gen) const {
        if (id >= proxies.size()) return false;
        const Proxy& p = proxies[id];
        return p.live && p.gen == gen && !pending(*p.collider);
    }
    // A new shape from this pose; false when pose and dimensions are those of the current shape.
    bool reshape(std::uint32_t id, const WorldPose& pose, bool force = false);
    void refresh(std::uint32_t id);
    void link(Proxy& p);
    // Files the proxy with the statics or the movers, as its body link says.
    void place(std::uint32_t id);
    BroadPhase& grid_of(const Proxy& p) { return p.in_movers ? movers : statics; }
    template <typename F>
    void query_all(const Bounds& b, F&& f) {
        statics.query(b, f);
        movers.query(b, f);
    }
    void refresh_fresh();
    // Static colliders whose objects game code moved by transform since the last step or query.
    void apply_moved();
    void relink_all();
    // A body or character controller whose removal is pending: links made now would leave it out.
    bool body_pending_removal() const;
    // Body links go stale when a body is switched on or off; a body switched off may be freed soon after.
    void ensure_bodies();
    // The start of a step: new colliders, then the pose of everything that moves with a body.
    void sync_step(float dt);
    void sync_everything();
    Vec3 velocity_of(const Proxy& p) const;
    void collect_candidates();
    // Stop penetration of moving bodies into colliders that do not move with physics.
    void push_out_all();
    void push_out(Rigidbody& rb, std::uint32_t id);
    void refresh_body(Rigidbody& rb, float dt);
    void integrate(Rigidbody& rb, float dt);
    void gather();
    void deliver(const Event& e);
    bool deliver_side(const Event& e, bool side_a);
    void drop_pairs_of(std::uint32_t id);
    // Solid colliders a character controller or a body is stopped by.
    bool blocks(const Proxy& q, const Component* mover) const;
    void resolve_controller(CharacterController& cc, std::uint32_t id, WorldPose& pose, Vec3& pos, Vec3 step,
                            bool& grounded);
    std::vector<Ref<Object>> moved_scratch;
    std::vector<Object*> walk_scratch;
    std::vector<Object*> moved_walk;  // object_moved's own, as it may be called from anywhere
    std::vector<Component*> recipients_scratch;
};

}  // namespace host::detail
