/*
 * Keeps a proxy for every switched-on collider and runs the physics step over them. A step reads
 * the poses of moving colliders, integrates the bodies, collects neighbours once, pushes bodies
 * out of what blocks them, then compares touching pairs with those of the step before and delivers
 * the resulting events. Colliders hold a slot number in the proxy list, and a generation number
 * tells a reused slot from the one a pair, event or list entry meant. Body links and static poses
 * are refreshed lazily, so the refresh calls must come before anything that reads shapes or links.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsImpl.h"

namespace host {

namespace detail {

Rigidbody* PhysicsImpl::as_body(Component* c) {
    return c && c->class_info().is_a(Rigidbody::static_class()) ? static_cast<Rigidbody*>(c) : nullptr;
}

CharacterController* PhysicsImpl::as_controller(Component* c) {
    return c && c->class_info().is_a(CharacterController::static_class())
               ? static_cast<CharacterController*>(c)
               : nullptr;
}

// Searches from the collider's own object up to the root, and the first active Rigidbody or
// CharacterController wins. Inactive or removed ones are passed over, so the collider then belongs
// to a body higher up, or to none and counts as static.
Component* PhysicsImpl::find_body(const Collider& c) {
    const ClassInfo& rb = Rigidbody::static_class();
    const ClassInfo& cc = CharacterController::static_class();
    for (const Object* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components()) {
            Component* k = comp.get();
            if (!k->is_active() || k->removed()) continue;
            if (k->class_info().is_a(rb) || k->class_info().is_a(cc)) return k;
        }
    return nullptr;
}

bool PhysicsImpl::reshape(std::uint32_t id, const WorldPose& pose, bool force) {
    Proxy& p = proxies[id];
    const Collider& c = *p.collider;
    const Vec3 params = c.shape_params();
    // An unchanged collider leaves its grid alone, which also spares the neighbour lists that
    // depend on the static grid's version. Callers force the rebuild when the stored shape cannot
    // be relied on.
    if (!force && pose == p.pose && c.center == p.center && params == p.params) return false;
    p.pose = pose;
    p.center = c.center;
    p.params = params;
    p.shape = c.shape_at(pose);
    grid_of(p).update(id, p.shape.aabb);
    return true;
}

// Changes the links but not the grid the proxy is filed in, so place() has to follow for a proxy
// already filed. parent_seen remembers the direct parent, which lets sync_step notice a reparented
// object cheaply.
void PhysicsImpl::link(Proxy& p) {
    p.body = find_body(*p.collider);
    p.rb = as_body(p.body);
    p.parent_seen = p.object->parent();
}

void PhysicsImpl::place(std::uint32_t id) {
    Proxy& p = proxies[id];
    const bool moves = p.body != nullptr;
    if (moves == p.in_movers) return;
    // grid_of goes by in_movers, so the proxy must leave the old grid before the flag changes and
    // enter the new one after it. The static count of the object and its ancestors changes along
    // with it.
    grid_of(p).remove(id);
    count_static(p.object, moves ? -1 : 1);
    p.in_movers = moves;
    grid_of(p).insert(id, p.shape.aabb);
    p.near_version = ~0ull;
}

void PhysicsImpl::refresh(std::uint32_t id) {
    Proxy& p = proxies[id];
    // The shape comes first, so that place() files the proxy under its current box if it changes
    // grid.
    reshape(id, world_pose(*p.object), true);
    link(p);
    place(id);
}

// Rebuilds every link and the whole moving list, in slot order. Entries added to the list earlier
// are discarded, so running this after refresh_fresh leaves no duplicates.
void PhysicsImpl::relink_all() {
    if (world) hierarchy_seen = world->hierarchy_version();
    moving.clear();
    for (std::uint32_t id = 0; id < proxies.size(); ++id) {
        Proxy& p = proxies[id];
        if (!p.live) continue;
        link(p);
        place(id);
        if (p.body) moving.push_back({id, p.gen});
    }
    bodies_dirty = false;
}

void PhysicsImpl::ensure_bodies() {
    if (bodies_dirty) relink_all();
}

void PhysicsImpl::apply_moved() {
    if (!world) return;
    world->take_moved_objects(moved_scratch);
    // Walks down from each moved object, since its children moved with it. Objects destroyed in
    // the meantime come back null and are skipped.
    for (auto& r : moved_scratch) {
        Object* o = r.get();
        if (!o) continue;
        walk_scratch.assign(1, o);
        while (!walk_scratch.empty()) {
            Object* x = walk_scratch.back();
            walk_scratch.pop_back();
            // Cuts off whole branches with no static collider at or below them. A count that is
            // too high only makes the walk longer; one that is too low would leave static shapes
            // in their old place.
            if (!has_statics(*x)) continue;
            for (const auto& c : x->components())
                if (auto* col = ref_cast<Collider>(c.get()); col && col->proxy_ >= 0) {
                    const auto id = static_cast<std::uint32_t>(col->proxy_);
                    if (!proxies[id].body) reshape(id, world_pose(*x));  // bodies are re-read every step
                }
            for (Object* ch : x->children()) walk_scratch.push_back(ch);
        }
    }
    moved_scratch.clear();
}

void PhysicsImpl::refresh_fresh() {
    apply_moved();
    // The shape and link made in add_collider may be out of date by now, because the transform,
    // dimensions or parents can change after switching on. Slots emptied since then are skipped.
    for (std::uint32_t id : fresh) {
        Proxy& p = proxies[id];
        if (!p.live) continue;
        refresh(id);
        if (p.body) moving.push_back({id, p.gen});
    }
    fresh.clear();
}

void PhysicsImpl::sync_step(float dt) {
    refresh_fresh();
    ensure_bodies();
    // Each body's proxy list is rebuilt by the loop below. Clearing all of them first also empties
    // the lists of bodies that have lost their last collider.
    if (world)
        for (Component* c : world->all_of_type(Rigidbody::static_class()))
            static_cast<Rigidbody*>(c)->proxies_.clear();
    std::size_t kept = 0;
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < moving.size(); ++i) {
        if (i + ahead < moving.size()) {  // the objects are spread over the heap: overlap the waits
            const Proxy& next = proxies[moving[i + ahead].id];
            if (next.live) {
                __builtin_prefetch(&next.object->transform());
                __builtin_prefetch(next.collider);
            }
        }
        const Tracked t = moving[i];
        Proxy& p = proxies[t.id];
        // The list is compacted in place and keeps its order: entries whose slot was emptied or
        // reused are not copied to the kept part.
        if (!p.live || p.gen != t.gen) continue;
        const Object& o = *p.object;
        if (p.parent_seen != o.parent()) {
            link(p);
            place(t.id);
        }
        if (!p.body) continue;  // no longer moves with a body: static from now on
        reshape(t.id, world_pose(o));
        if (p.rb) p.rb->proxies_.push_back(t.id);
        p.pushes = p.rb && !p.rb->is_kinematic && !p.collider->is_trigger;
        // Catches movement made outside integration, such as a transform set by game code: 0.1
        // units over a 0.02 step is 5 units per second. refresh_body adds what integration
        // contributes.
        p.motion = dt > 0.0f ? (p.shape.center - p.last_center) / dt : Vec3{};
        p.last_center = p.shape.center;
        moving[kept++] = t;
    }
    moving.resize(kept);
    // The occupied ranges only grow as things move; tightening them now and then keeps long rays short.
    if (++step_count % 256 == 0) {
        statics.refresh_ranges();
        movers.refresh_ranges();
    }
}

bool PhysicsImpl::body_pending_removal() const {
    if (!world) return false;
    for (const ClassInfo* cls : {&Rigidbody::static_class(), &CharacterController::static_class()})
        for (const Component* c : world->all_of_type(*cls))
            if (c->is_active() && c->removed()) return true;
    return false;
}

// Every collider as its transform and dimensions are now, and every body link made afresh. Poses change
// only through the transform setters, which list the objects with the world, and static colliders below
// moved objects are read at once: what is left to read are the colliders that move with a body and those
// whose dimensions changed, in the order a full pass takes them, so that the grids end as it leaves them.
void PhysicsImpl::sync_everything() {
    refresh_fresh();
    // Links are remade when a body was switched on or off, when the hierarchy changed, or when a
    // body still active is already marked as removed, which find_body would now pass over.
    const bool relink =
        bodies_dirty || (world && hierarchy_seen != world->hierarchy_version()) || body_pending_removal();
    for (std::uint32_t id = 0; id < proxies.size(); ++id) {
        Proxy& p = proxies[id];
        if (!p.live) continue;
        const Collider& c = *p.collider;
        if (p.body || !(c.center == p.center) || !(c.shape_params() == p.params))
            reshape(id, world_pose(*p.object));
    }
    // Relinking comes after the reshaping above, so colliders that change grid are inserted with
    // their current boxes.
    if (relink) {
        relink_all();
    } else {
        // The links stand; the list of colliders moving with a body is put in the order a relink makes.
        moving.clear();
        for (std::uint32_t id = 0; id < proxies.size(); ++id)
            if (proxies[id].live && proxies[id].body) moving.push_back({id, proxies[id].gen});
    }
    statics.refresh_ranges();
    movers.refresh_ranges();
}

Vec3 PhysicsImpl::velocity_of(const Proxy& p) const {
    // step_velocity_ is taken during integration, before push_out removes the part of the velocity
    // that runs into an obstacle. Collision events therefore report the speed of the impact and
    // not what is left after it.
    if (p.rb) return p.rb->is_kinematic ? p.motion : p.rb->step_velocity_;
    if (CharacterController* cc = as_controller(p.body)) return cc->velocity_;
    return p.motion;
}

// Static colliders, controllers and kinematic bodies block. Bodies that are not kinematic do not,
// so two of them can overlap and only report the contact. A mover is not blocked by its own
// colliders, and a null mover owns none.
bool PhysicsImpl::blocks(const Proxy& q, const Component* mover) const {
    if (!q.live || q.collider->is_trigger || pending(*q.collider)) return false;
    if (q.body == mover && mover) return false;
    if (q.rb) return q.rb->is_kinematic;
    return true;
}

void PhysicsImpl::refresh_body(Rigidbody& rb, float dt) {
    for (std::uint32_t id : rb.proxies_) {
        Proxy& p = proxies[id];
        if (!p.live) continue;
        Vec3 before = p.shape.center;
        reshape(id, world_pose(*p.object));
        // push_out passes a dt of zero, so its corrections do not count as motion. last_center is
        // updated either way, otherwise the next sync_step would count this movement a second
        // time.
        if (dt > 0.0f) p.motion += (p.shape.center - before) / dt;
        p.last_center = p.shape.center;
    }
}

void PhysicsImpl::collect_candidates() {
    candidates.clear();
    if (candidates.capacity() < candidates_reserve) candidates.reserve(candidates_reserve);
    const std::uint64_t version = statics.version();
    const std::size_t n = moving.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Each body's proxy, then its list of neighbours, fetched a few bodies ahead.
        if (k + 8 < n) __builtin_prefetch(&proxies[moving[k + 8].id].shape);
        if (k + 4 < n) __builtin_prefetch(proxies[moving[k + 4].id].near.data());
        const Tracked& t = moving[k];
        Proxy& p = proxies[t.id];
        if (!p.live || p.gen != t.gen) continue;
        Bounds need = p.shape.aabb;
        need.extents += Vec3{candidate_margin, candidate_margin, candidate_margin};
        const Vec3 lo = need.min(), hi = need.max();
        // The stored static neighbours serve as long as the box needed now fits inside the box
        // they were searched with. For a half width of 0.5, need reaches 0.6 and near_box 1.6, so
        // the collider can shift by 1 before a new search.
        if (p.near_version != version || !p.near_box.contains(lo) || !p.near_box.contains(hi)) {
            p.near_box = need;
            p.near_box.extents += Vec3{near_margin, near_margin, near_margin};
            p.near_version = version;
            p.near.clear();
            // Room up front, so a body that wanders into a denser block does not grow its list mid-match.
            if (p.near.capacity() < near_reserve) p.near.reserve(near_reserve);
            statics.query(p.near_box, [&](std::uint32_t q) {
                const Bounds& b = proxies[q].shape.aabb;
                // The boxes are copied so that the filter below runs through one compact list
                // without visiting the proxies. A changed static grid version makes the copies
                // stale and brings a new search.
                p.near.push_back({q, b.min(), b.max()});
            });
        }
        // Each proxy owns a range of the shared list, kept as indices so that it stays right when
        // the list grows.
        p.cand_begin = static_cast<std::uint32_t>(candidates.size());
        for (const Proxy::Near& s : p.near)
            if (s.lo.x <= hi.x && s.hi.x >= lo.x && s.lo.y <= hi.y && s.hi.y >= lo.y && s.lo.z <= hi.z &&
                s.hi.z >= lo.z)
                candidates.push_back(s.id);
        const std::uint32_t id = t.id;
        // Movers change place from step to step, so they are searched afresh each time and nothing
        // is kept.
        movers.query(need, [&](std::uint32_t q) {
            if (q != id) candidates.push_back(q);
        });
        p.cand_end = static_cast<std::uint32_t>(candidates.size());
    }
}

void PhysicsImpl::push_out(Rigidbody& rb, std::uint32_t id) {
    Transform& t = rb.transform();
    // Each push takes effect at once, so later neighbours are tested against the corrected
    // position. Further passes handle corners, where leaving one wall can press into another;
    // after four, any remaining overlap waits for the next step.
    for (int iter = 0; iter < 4; ++iter) {
        bool pushed = false;
        for (std::uint32_t i = proxies[id].cand_begin; i < proxies[id].cand_end; ++i) {
            const std::uint32_t q = candidates[i];
            const Proxy& other = proxies[q];
            const Proxy& self = proxies[id];
            if (!blocks(other, &rb) || !self.shape.aabb.intersects(other.shape.aabb)) continue;
            Contact c;
            if (!overlap(self.shape, other.shape, &c) || c.depth <= 0.0f) continue;
            Vec3 push = c.normal * c.depth;
            // A frozen axis must not be moved by a correction either. If the whole push lay along
            // frozen axes nothing is left, and the contact is skipped.
            if (rb.constraints & freeze_position_x) push.x = 0.0f;
            if (rb.constraints & freeze_position_y) push.y = 0.0f;
            if (rb.constraints & freeze_position_z) push.z = 0.0f;
            if (sqr_length(push) < 1e-14f) continue;
            t.set_position(t.position() + push);
            // Takes away only the speed going into the surface: velocity (3, -2, 0) against a
            // floor with normal (0, 1, 0) becomes (3, 0, 0). A body already moving away keeps its
            // velocity.
            const float vn = dot(rb.velocity, c.normal);
            if (vn < 0.0f) rb.velocity -= c.normal * vn;
            refresh_body(rb, 0.0f);
            pushed = true;
        }
        if (!pushed) break;
    }
}

void PhysicsImpl::push_out_all() {
    for (const Tracked& t : moving) {
        const Proxy& p = proxies[t.id];
        // Most bodies touch nothing: decide that from the proxy alone, without visiting the body.
        if (!p.live || p.gen != t.gen || !p.pushes || p.cand_begin == p.cand_end) continue;
        Rigidbody& rb = *p.rb;
        if (!rb.is_active() || rb.removed() || rb.object().pending_removal() || rb.is_kinematic) continue;
        push_out(rb, t.id);
    }
}

void PhysicsImpl::integrate(Rigidbody& rb, float dt) {
    Transform& t = rb.transform();
    bool moved = false;
    // A requested position or rotation is applied once, before the velocity, and for kinematic
    // bodies as well. For other bodies the velocity then moves them on from there.
    if (rb.moving_) {
        t.set_position(rb.move_to_);
        rb.moving_ = false;
        moved = true;
    }
    if (rb.turning_) {
        t.set_rotation(rb.turn_to_);
        rb.turning_ = false;
        moved = true;
    }
    if (!rb.is_kinematic) {
        // The velocity is updated before the position uses it. From rest with gravity -9.81, no
        // drag and dt 0.02, v.y becomes -0.1962 and the body drops about 0.0039 in this step.
        Vec3 v = rb.velocity + rb.accel_ * dt + rb.delta_v_;
        if (rb.use_gravity) v += gravity * dt;
        Vec3 w = rb.angular_velocity + rb.angular_accel_ * dt + rb.delta_w_;
        // Clamped at zero so that strong drag stops a body and does not reverse it: drag 100 at dt
        // 0.02 would otherwise give a factor of -1.
        v *= std::max(0.0f, 1.0f - rb.drag * dt);
        w *= std::max(0.0f, 1.0f - rb.angular_drag * dt);
        // Applied after forces, gravity and drag, so that none of them can put speed back on a
        // frozen axis. The stored velocity loses those components too.
        const int k = rb.constraints;
        if (k & freeze_position_x) v.x = 0.0f;
        if (k & freeze_position_y) v.y = 0.0f;
        if (k & freeze_position_z) v.z = 0.0f;
        if (k & freeze_rotation_x) w.x = 0.0f;
        if (k & freeze_rotation_y) w.y = 0.0f;
        if (k & freeze_rotation_z) w.z = 0.0f;
        rb.velocity = v;
        rb.angular_velocity = w;
        rb.step_velocity_ = v;
        if (v != Vec3{}) {
            t.set_position(t.position() + v * dt);
            moved = true;
        }
        const float spin = length(w);
        if (spin > 0.0f) {
            // The turn goes on the left of the current rotation, so w is taken about world axes.
            // The angle is converted from radians to degrees for angle_axis.
            t.set_rotation(angle_axis(spin * dt * rad2deg, w) * t.rotation());
            moved = true;
        }
    }
    // Forces and impulses last for one step. They are cleared for kinematic bodies too, so they do
    // not pile up and act when the body stops being kinematic.
    rb.accel_ = rb.delta_v_ = rb.angular_accel_ = rb.delta_w_ = Vec3{};
    if (moved) refresh_body(rb, dt);
}

// Works in three stages: list the pairs that touch now, begin or continue those pairs, then end
// the pairs not seen this time. It only fills the event list; handlers run afterwards in deliver.
void PhysicsImpl::gather() {
    found.clear();
    if (found.capacity() < found_reserve) found.reserve(found_reserve);
    for (const Tracked& t : moving) {
        const std::uint32_t id = t.id;
        const Proxy& p = proxies[id];
        if (!p.live || p.gen != t.gen || !p.body) continue;
        int p_pending = -1;  // looked up at the first overlap: most colliders touch nothing
        for (std::uint32_t i = p.cand_begin; i < p.cand_end; ++i) {
            const std::uint32_t q = candidates[i];
            const Proxy& o = proxies[q];
            if (!o.live || o.body == p.body) continue;
            // Pairs of two bodies are found from the side made first.
            if (o.body && o.serial < p.serial) continue;
            if (!p.shape.aabb.intersects(o.shape.aabb)) continue;
            // Whether they touch; the contact itself is worked out below, for the pairs that report one.
            if (!overlap(p.shape, o.shape, nullptr)) continue;
            if (p_pending < 0) p_pending = pending(*p.collider) ? 1 : 0;
            if (p_pending == 1) break;
            if (pending(*o.collider)) continue;
            found.push_back(Found{id, q, p.collider->is_trigger || o.collider->is_trigger, false, Contact{}});
        }
    }
    for (std::size_t i = 0; i < injections.size();) {
        Injection& inj = injections[i];
        Collider* a = inj.a.get();
        Collider* b = inj.b.get();
        // An exiting injection is dropped without an event of its own. Its pair is then not found
        // this step and ends below with an exit, unless the two colliders really touch.
        if (!a || !b || inj.exiting) {
            injections.erase(injections.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Advancing before the checks keeps the injection of a collider that is switched off for
        // now, so the contact can begin again once both are on.
        ++i;
        if (a->proxy_ < 0 || b->proxy_ < 0 || pending(*a) || pending(*b)) continue;
        const auto pa = static_cast<std::uint32_t>(a->proxy_), pb = static_cast<std::uint32_t>(b->proxy_);
        Contact c;
        // Injected colliders may be far apart, so the contact is made up from their centers:
        // halfway between them, with the normal pointing from the second to the first.
        c.point = (proxies[pa].shape.center + proxies[pb].shape.center) * 0.5f;
        c.normal = normalized(proxies[pa].shape.center - proxies[pb].shape.center);
        found.push_back(Found{pa, pb, true, true, c});
    }

    // Every pair found this step is stamped with the new number. Whatever still carries an older
    // one after the loop has come apart.
    ++pair_step;
    events.clear();
    for (const Found& f : found) {
        auto [it, added] = pairs.try_emplace(pair_key(f.p, f.q));
        Pair& pr = it->second;
        if (!added && pr.step == pair_step) {  // found twice in a step (an injected pair that also touches)
            continue;
        }
        const Proxy& pp = proxies[f.p];
        const Proxy& pq = proxies[f.q];
        // Side a is the collider with the lower serial, whichever side found the pair. Slot
        // numbers would not do, since they are reused.
        const bool p_first = pp.serial < pq.serial;
        const std::uint32_t a = p_first ? f.p : f.q, b = p_first ? f.q : f.p;
        if (added) {
            ++pairs_begun;
            pr = Pair{a, b, proxies[a].gen, proxies[b].gen, f.trigger, pair_step};
            ++proxies[a].pairs;
            ++proxies[b].pairs;
        }
        pr.step = pair_step;
        EventType type;
        // The kind was fixed when the pair began, so changing is_trigger during a contact has no
        // effect until the two separate. Trigger pairs report enter and then stay; solid pairs
        // report just their beginning.
        if (pr.trigger)
            type = added ? EventType::Enter : EventType::Stay;
        else if (added)
            type = EventType::Collide;
        else
            continue;
        Contact contact = f.contact;
        if (type == EventType::Collide && !f.has_contact) overlap(pp.shape, pq.shape, &contact);
        Event e{type,
                a,
                b,
                proxies[a].gen,
                proxies[b].gen,
                proxies[a].serial,
                proxies[b].serial,
                contact,
                velocity_of(proxies[a]),
                velocity_of(proxies[b])};
        // The contact was worked out from f.p's side, while the event promises a normal from b
        // towards a.
        if (!p_first) e.contact.normal = -e.contact.normal;
        events.push_back(e);
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pr = it->second;
        if (pr.step == pair_step) {
            ++it;
            continue;
        }
        // Gone apart: an exit, unless a side went away (hidden, switched off, removed), which sends none.
        if (pr.trigger && valid(pr.a, pr.gen_a) && valid(pr.b, pr.gen_b)) {
            Event e{EventType::Exit,      pr.a,      pr.b,   pr.gen_a, pr.gen_b, proxies[pr.a].serial,
                    proxies[pr.b].serial, Contact{}, Vec3{}, Vec3{}};
            events.push_back(e);
        }
        // A slot reused since then counts its own pairs from zero, so lowering it for an old pair
        // would wrap the unsigned count around.
        if (pr.a < proxies.size() && proxies[pr.a].gen == pr.gen_a) --proxies[pr.a].pairs;
        if (pr.b < proxies.size() && proxies[pr.b].gen == pr.gen_b) --proxies[pr.b].pairs;
        it = pairs.erase(it);
    }
    // Makes the delivery order independent of the map's iteration order and of slot reuse. A pair
    // gives at most one event per step, so no two events compare equal.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return x.serial_a != y.serial_a ? x.serial_a < y.serial_a : x.serial_b < y.serial_b;
    });
}

bool PhysicsImpl::deliver_side(const Event& e, bool side_a) {
    // The other side's handlers may have hidden or removed either collider since the event was gathered.
    if (!valid(e.a, e.gen_a) || !valid(e.b, e.gen_b)) return false;
    const std::uint32_t self = side_a ? e.a : e.b, other = side_a ? e.b : e.a;
    Collider* me = proxies[self].collider;
    Collider* them = proxies[other].collider;
    Component* their_body = proxies[other].body;
    // Handlers on the collider's own object are called first, then those on the object of the body
    // it moves with. When both are the same object it is visited once.
    Object* targets[2] = {&me->object(), nullptr};
    if (Component* body = proxies[self].body; body && &body->object() != targets[0])
        targets[1] = &body->object();
    Collision col;
    if (e.type == EventType::Collide) {
        col.collider = them;
        col.body = as_body(their_body);
        col.object = &them->object();
        // The other side's velocity as seen from this one. If a falls at (0, -5, 0) onto something
        // at rest, a is told (0, 5, 0) and b is told (0, -5, 0).
        col.relative_velocity = side_a ? e.velocity_b - e.velocity_a : e.velocity_a - e.velocity_b;
        col.point = e.contact.point;
        col.normal = side_a ? e.contact.normal : -e.contact.normal;
    }
    // Deliveries never nest (only a physics step delivers), so one scratch list serves them all.
    std::vector<Component*>& recipients = recipients_scratch;
    for (Object* target : targets) {
        if (!target) continue;
        // Handlers may add or remove components, which would upset a loop over the object's own
        // list, so the pointers are copied first.
        recipients.clear();
        for (const auto& c : target->components()) recipients.push_back(c.get());
        for (Component* c : recipients) {
            // A handler may have hidden, switched off or removed either side: the contact is then dropped.
            if (!valid(e.a, e.gen_a) || !valid(e.b, e.gen_b)) return false;
            if (!c->is_active() || c->removed() || c->object().pending_removal()) continue;
            switch (e.type) {
                case EventType::Enter:
                    c->on_trigger_enter(*them);
                    break;
                case EventType::Stay:
                    c->on_trigger_stay(*them);
                    break;
                case EventType::Exit:
                    c->on_trigger_exit(*them);
                    break;
                case EventType::Collide: {
                    Collision copy = col;  // each handler gets its own
                    c->on_collision_enter(copy);
                    break;
                }
            }
        }
    }
    return true;
}

void PhysicsImpl::deliver(const Event& e) {
    if (!valid(e.a, e.gen_a) || !valid(e.b, e.gen_b)) return;
    // The collider made first hears of the contact first. If its handlers put an end to either
    // collider, the other side is told nothing.
    if (deliver_side(e, true)) deliver_side(e, false);
}

// Forgets the pairs without sending exit events. The proxy's own pair count ends the search early,
// and the other side's count is lowered so that it stays in step with the map.
void PhysicsImpl::drop_pairs_of(std::uint32_t id) {
    const std::uint32_t gen = proxies[id].gen;
    for (auto it = pairs.begin(); it != pairs.end() && proxies[id].pairs > 0;) {
        const Pair& pr = it->second;
        const bool mine = (pr.a == id && pr.gen_a == gen) || (pr.b == id && pr.gen_b == gen);
        if (!mine) {
            ++it;
            continue;
        }
        const std::uint32_t other = pr.a == id ? pr.b : pr.a;
        const std::uint32_t other_gen = pr.a == id ? pr.gen_b : pr.gen_a;
        if (proxies[other].gen == other_gen && proxies[other].pairs > 0) --proxies[other].pairs;
        --proxies[id].pairs;
        it = pairs.erase(it);
    }
}

}  // namespace detail

// ---- the service -----------------------------------------------------------------------------------

PhysicsService::PhysicsService() : impl_(std::make_unique<detail::PhysicsImpl>()) {
    // The pairs' buckets and a first stock of nodes, made now rather than as the first crowd gathers
    // (events are sorted, so the bucket count changes no result).
    detail::PhysicsImpl& m = *impl_;
    m.pairs.reserve(detail::pairs_reserve);
    for (std::uint64_t k = 0; k < detail::pairs_reserve; ++k) m.pairs.try_emplace(k);
    m.pairs.clear();
    m.events.reserve(detail::found_reserve);
}

// Colliders that outlive the service must not call back into it from on_disable or their
// destructor; clearing these fields makes both skip it.
PhysicsService::~PhysicsService() {
    for (auto& p : impl_->proxies)
        if (p.live) {
            p.collider->service_ = nullptr;
            p.collider->proxy_ = -1;
        }
}

Vec3 PhysicsService::gravity() const {
    return impl_->gravity;
}
void PhysicsService::set_gravity(Vec3 g) {
    impl_->gravity = g;
}

void PhysicsService::add_collider(Collider& c) {
    detail::PhysicsImpl& m = *impl_;
    if (c.proxy_ >= 0) return;
    m.world = &c.world();
    std::uint32_t id;
    if (!m.free_ids.empty()) {
        id = m.free_ids.back();
        m.free_ids.pop_back();
    } else {
        id = static_cast<std::uint32_t>(m.proxies.size());
        m.proxies.emplace_back();
    }
    // Taken after the list may have grown, because growing moves the proxies and would leave an
    // earlier reference dangling.
    detail::Proxy& p = m.proxies[id];
    p.collider = &c;
    p.object = &c.object();
    p.serial = c.serial();
    ++p.gen;
    p.live = true;
    p.pairs = 0;
    p.pose = detail::world_pose(c.object());
    p.center = c.center;
    p.params = c.shape_params();
    p.shape = c.shape_at(p.pose);
    p.last_center = p.shape.center;
    p.motion = Vec3{};
    m.link(p);
    // Set directly, since the proxy is in no grid yet and place() would try to remove it from one.
    // The entry in the moving list follows later, through fresh or a relink.
    p.in_movers = p.body != nullptr;
    p.near_version = ~0ull;
    m.grid_of(p).insert(id, p.shape.aabb);
    m.fresh.push_back(id);
    c.proxy_ = static_cast<std::int32_t>(id);
    c.service_ = this;
    if (!p.in_movers) detail::PhysicsImpl::count_static(p.object, 1);
    // A controller is itself a body, so switching it on can change which body the other colliders
    // on or below its object belong to.
    if (detail::PhysicsImpl::as_controller(&c)) m.bodies_dirty = true;
}

void PhysicsService::remove_collider(Collider& c, bool destroying) {
    detail::PhysicsImpl& m = *impl_;
    if (c.proxy_ < 0) return;
    const auto id = static_cast<std::uint32_t>(c.proxy_);
    // A collider destroyed while switched on goes with its object, whose parents may be gone already: the
    // counts above it may stay too high, which only costs a walk.
    if (!destroying && !m.proxies[id].in_movers) detail::PhysicsImpl::count_static(m.proxies[id].object, -1);
    // Pairs and grid entry go first: drop_pairs_of matches on the current generation, and grid_of
    // needs in_movers as it was when the proxy was filed.
    if (m.proxies[id].pairs > 0) m.drop_pairs_of(id);
    m.grid_of(m.proxies[id]).remove(id);
    detail::Proxy& p = m.proxies[id];
    p.live = false;
    p.collider = nullptr;
    p.object = nullptr;
    p.body = nullptr;
    p.rb = nullptr;
    // Makes events still waiting in this step and entries in the moving list fail their checks,
    // even before the slot is reused.
    ++p.gen;
    m.free_ids.push_back(id);
    c.proxy_ = -1;
    c.service_ = nullptr;
    if (detail::PhysicsImpl::as_controller(&c)) m.bodies_dirty = true;
}

// Only sets a flag, so many changes in a row cost one relink, made when the next step, controller
// move or full sync needs the links.
void PhysicsService::bodies_changed() {
    impl_->bodies_dirty = true;
}

void PhysicsService::attach(World& w) {
    impl_->world = &w;
}

void PhysicsService::physics_step(double dt_seconds) {
    detail::PhysicsImpl& m = *impl_;
    if (!m.world) return;
    const auto dt = static_cast<float>(dt_seconds);
    m.sync_step(dt);
    const auto& bodies = m.world->all_of_type(Rigidbody::static_class());
    auto moves = [](const Component* c) {
        return c->is_active() && !c->removed() && !c->object().pending_removal();
    };
    // All bodies move before any neighbours are collected, so the push-out and the contacts see
    // every body at its new position.
    for (Component* c : bodies)
        if (moves(c)) m.integrate(*static_cast<Rigidbody*>(c), dt);
    // One neighbour search per moving collider, after every body has moved, serves the push-out and
    // the contacts.
    m.collect_candidates();
    m.push_out_all();
    m.gather();
    // By index and by value: handlers may switch colliders on, which grows the proxy list.
    for (std::size_t i = 0; i < m.events.size(); ++i) {
        const detail::PhysicsImpl::Event e = m.events[i];
        m.deliver(e);
    }
    m.events.clear();
}

void PhysicsService::sync_transforms() {
    impl_->sync_everything();
}

// Reshapes all registered colliders on and below the object at once, including those that move
// with a body, which apply_moved leaves to the step.
void PhysicsService::object_moved(Object& o) {
    detail::PhysicsImpl& m = *impl_;
    std::vector<Object*>& stack = m.moved_walk;
    stack.assign(1, &o);
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        for (const auto& c : x->components())
            if (auto* col = ref_cast<Collider>(c.get()); col && col->proxy_ >= 0)
                m.reshape(static_cast<std::uint32_t>(col->proxy_), detail::world_pose(*x));
        for (Object* ch : x->children()) stack.push_back(ch);
    }
}

void PhysicsService::inject_contact(Collider& a, Collider& b) {
    // The order of the two colliders does not matter. Injecting a pair again keeps a single entry
    // and cancels an exit that no step has handled yet.
    for (auto& inj : impl_->injections)
        if ((inj.a.get() == &a && inj.b.get() == &b) || (inj.a.get() == &b && inj.b.get() == &a)) {
            inj.exiting = false;
            return;
        }
    impl_->injections.push_back({Ref<Collider>(&a), Ref<Collider>(&b), false});
}

// Marks the entry and leaves the rest to the next gather, so the exit event arrives in order with
// the others of that step.
void PhysicsService::inject_exit(Collider& a, Collider& b) {
    for (auto& inj : impl_->injections)
        if ((inj.a.get() == &a && inj.b.get() == &b) || (inj.a.get() == &b && inj.b.get() == &a))
            inj.exiting = true;
}

std::size_t PhysicsService::collider_count() const {
    // Emptied slots stay in the list for reuse and are subtracted: 10 slots with 3 free make 7
    // colliders.
    return impl_->proxies.size() - impl_->free_ids.size();
}

std::size_t PhysicsService::contact_count() const {
    return impl_->pairs.size();
}

std::uint64_t PhysicsService::contacts_begun() const {
    return impl_->pairs_begun;
}

}  // namespace host
