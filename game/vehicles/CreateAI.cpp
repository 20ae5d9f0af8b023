/*
 * Populates the surroundings of the spawner with cars, pedestrians and fighters, and takes them
 * away once they are far off and unseen. CreateAI picks templates and places on timers, respects
 * the caps held by AIContoller, raises the matching live count and hands the new root to track.
 * AIContoller walks its tracked roots each frame and lowers that count when a root is gone, so a
 * raised count and a tracked entry must be made together. Police cars take a separate path:
 * SpwanPoliceCar picks from gathered nodes on request, outside these timers and counts.
 */
#include "game/vehicles/CreateAI.h"

#include <algorithm>

#include "game/common/refuse.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/camera.h"
#include "host/navigation.h"
#include "packages/shooter/WaypointArea.h"
#include "packages/traffic/RoadNode.h"

namespace game {

// The settings record fills its slot in on_create, the other two classes in on_first_frame. Each
// assignment replaces the earlier holder, so with two instances the one that starts later is found
// through the slot.
host::ClassSlot<AIContoller> AIContoller::manager;
host::ClassSlot<ActivatePolice> ActivatePolice::instance;
host::ClassSlot<CreateAI> CreateAI::insatnce;

HOST_REGISTER(AIContoller) {
    r.slot<&AIContoller::manager>("manager");
    // A vehicle, human or aggressive cap of 0 stops spawning of that kind, because the spawner
    // places something only while the live count is below the cap.
    r.field<&AIContoller::maxVehicles>("maxVehicles").range(0, 10000);
    r.field<&AIContoller::maxPoliceVehicles>("maxPoliceVehicles").range(0, 10000);
    r.field<&AIContoller::maxHumans>("maxHumans").range(0, 10000);
    r.field<&AIContoller::maxAggresiveHumans>("maxAggresiveHumans").range(0, 10000);
    r.field<&AIContoller::AIVehicles>("AIVehicles");
    r.field<&AIContoller::AIHumans>("AIHumans");
    r.field<&AIContoller::AggresiveHumans>("AggresiveHumans");
    r.field<&AIContoller::AggresiveHumansWaypointAreas>("AggresiveHumansWaypointAreas");
    r.state<&AIContoller::currentVehicles>("currentVehicles");
    r.state<&AIContoller::currentPoliceVehicles>("currentPoliceVehicles");
    r.state<&AIContoller::currentHumans>("currentHumans");
    r.state<&AIContoller::currentAggressiveHumans>("currentAggressiveHumans");
    r.state<&AIContoller::player>("player");
}

HOST_REGISTER(DestroyAIOnDistance) {
    // With 0, distance protects almost nothing: a root that is not exactly at the player's
    // position goes as soon as no camera sees it.
    r.field<&DestroyAIOnDistance::clearDistance>("clearDistance").range(0.0, 1e6);
    r.field<&DestroyAIOnDistance::root>("root");
    r.field<&DestroyAIOnDistance::body>("body");
    r.field<&DestroyAIOnDistance::isHuman>("isHuman");
    r.field<&DestroyAIOnDistance::isVehicle>("isVehicle");
    r.field<&DestroyAIOnDistance::isAggressive>("isAggressive");
}

HOST_REGISTER(ActivatePolice) {
    r.slot<&ActivatePolice::instance>("instance");
    r.field<&ActivatePolice::player>("player");
    r.field<&ActivatePolice::policeCar>("policeCar");
    r.field<&ActivatePolice::SpwanRadius>("SpwanRadius").range(0.0, 1e5);
    r.field<&ActivatePolice::nodeMask>("nodeMask");
}

HOST_REGISTER(CreateAI) {
    r.slot<&CreateAI::insatnce>("insatnce");
    r.field<&CreateAI::nodeMask>("nodeMask");
    // With 0 the timers are back at zero right after a try, so the spawner makes an attempt every
    // frame instead of pausing.
    r.field<&CreateAI::InstantiateTime>("InstantiateTime").range(0.0, 3600.0);
    r.state<&CreateAI::vehicleTimer>("vehicleTimer");
    r.state<&CreateAI::humanTimer>("humanTimer");
    r.field<&CreateAI::createVehicles>("createVehicles");
    r.field<&CreateAI::createHumans>("createHumans");
    r.field<&CreateAI::createAggressiveHumans>("createAggressiveHumans");
    r.state<&CreateAI::AICScript>("AICScript");
    r.state<&CreateAI::AiVehicleCreated>("AiVehicleCreated");
    r.state<&CreateAI::AIVehicle>("AIVehicle");
    r.field<&CreateAI::offsetDistance>("offsetDistance").range(0.0, 1e5);
    r.state<&CreateAI::randomWay>("randomWay");
    r.state<&CreateAI::Nodess>("Nodess");
    r.state<&CreateAI::i>("i");
    r.state<&CreateAI::buffer>("buffer");
    r.op<&CreateAI::SpwanPoliceCar>("SpwanPoliceCar");
    r.op<&CreateAI::ResetPoliceNodes>("ResetPoliceNodes");
}

HOST_REGISTER(TrafficVehicleRotatorScript) {
    r.field<&TrafficVehicleRotatorScript::rotations>("rotations");
    r.field<&TrafficVehicleRotatorScript::speed>("speed");
    r.field<&TrafficVehicleRotatorScript::isRotate>("isRotate");
}

namespace {

// The default of -1 becomes 0xFFFFFFFF and so selects all 32 layers. Being unsigned, the mask is
// shifted right without dragging a sign bit along.
std::uint32_t mask_of(int bits) {
    return static_cast<std::uint32_t>(bits);
}

// What a sphere search on the mask finds: a live collider of the mask's layers.
bool searchable(const host::Collider& c, std::uint32_t mask) {
    const int layer = c.object().layer();
    // The range check on the layer has to stand before the shift, since shifting a 32-bit value by
    // 32 or more is undefined. A mask of 5 (binary 101) accepts layers 0 and 2 and rejects layer
    // 1.
    return c.is_active() && !c.removed() && !c.object().pending_removal() && layer >= 0 && layer < 32 &&
           ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// Searches every layer, not the node mask, and compares the tag of the collider's own object. The
// caller lends its kept list as `found`, so it must not be walking that same list while it calls
// this.
bool tagged_near(host::Vec3 at, float radius, std::vector<host::Collider*>& found,
                 std::initializer_list<std::string_view> tags) {
    host::physics().overlap_sphere(at, radius, host::all_layers, found);
    for (const host::Collider* c : found)
        for (std::string_view t : tags)
            if (c->object().compare_tag(t)) return true;
    return false;
}

// Dropping the height difference keeps the object level, turning it only about the vertical. A
// difference of (3, 5, 4) becomes (3, 0, 4) with length 5, giving the direction (0.6, 0, 0.8). A
// target straight above or below leaves no direction to normalise, so the rotation stays as it
// was.
void face(host::Transform& t, host::Vec3 at) {
    host::Vec3 d = at - t.position();
    d.y = 0.0f;
    if (host::length(d) > 1e-4f) t.set_rotation(host::look_rotation(host::normalized(d)));
}

}  // namespace

// ---- the settings record and the despawn rule -----------------------------------------------------------

void AIContoller::on_create() {
    manager = this;
    // Despawn distances are measured from this object, looked up once. While `player` is empty,
    // on_frame skips the distance rule but still notices roots that were removed elsewhere.
    player = host::find_with_tag("MainCamera");
}

// The caller must already have raised the count of this kind once, because the entry stored here
// lowers it once. The kind flags are rewritten even on a rule the template brought along, while a
// root already set in it is kept. The entry is stored even if no rule could be added.
void AIContoller::track(host::Object& root, Kind kind) {
    auto* rule = root.get_component<DestroyAIOnDistance>();
    if (!rule) rule = root.add_component<DestroyAIOnDistance>();
    if (rule) {
        rule->isVehicle = kind == vehicle;
        rule->isHuman = kind == human;
        rule->isAggressive = kind == aggressive;
        if (!rule->root) rule->root = &root;
    }
    tracked_.push_back(Tracked{host::Ref<host::Object>(&root), host::Ref<DestroyAIOnDistance>(rule),
                               static_cast<std::uint8_t>(kind)});
}

// The kinds are separate bits (1, 2, 4), hence the tests with &. Stopping at 0 protects the caps:
// with a cap of 10, a count of -2 would let 12 cars in.
void AIContoller::lower(std::uint8_t kind) {
    if (kind & vehicle) currentVehicles = std::max(0, currentVehicles - 1);
    if (kind & human) currentHumans = std::max(0, currentHumans - 1);
    if (kind & aggressive) currentAggressiveHumans = std::max(0, currentAggressiveHumans - 1);
}

// Joins the bounds of the body's colliders into one box and stops at the first enabled camera that
// sees it. The box also spans the gaps between colliders, so the answer leans towards seen and a
// visible object is less likely to vanish.
bool AIContoller::seen(const host::Object& body) {
    if (!body.shown()) return false;
    colliders_.clear();
    body.get_components_in_children(host::Collider::static_class(), colliders_, false);
    // This box serves only a body without colliders. The first collider replaces it instead of
    // being merged, otherwise the placeholder would enlarge the real bounds.
    host::Bounds b{body.transform().position(), {1.0f, 1.0f, 1.0f}};
    bool first = true;
    for (host::Component* c : colliders_) {
        const host::Bounds cb = static_cast<host::Collider*>(c)->bounds();
        if (first) {
            b = cb;
            first = false;
        } else {
            b.set_min_max(host::component_min(b.min(), cb.min()), host::component_max(b.max(), cb.max()));
        }
    }
    cameras_.clear();
    host::World::current().find_objects_of_type(host::Camera::static_class(), cameras_);
    for (host::Component* c : cameras_)
        if (c->enabled() && static_cast<host::Camera*>(c)->is_visible(b)) return true;
    return false;
}

void AIContoller::on_frame() {
    const host::Object* from = player.get();
    // The index advances only when an entry stays. A finished entry is overwritten by the last
    // one, which then needs its own test at the same index: if A goes from A, B, C, then C moves
    // to index 0 and is looked at next. The order of the list is therefore not kept.
    for (std::size_t k = 0; k < tracked_.size();) {
        Tracked& t = tracked_[k];
        host::Object* root = t.root.get();
        // An empty or dying root counts as gone whoever removed it, so other code need not report
        // a removal for the count to fall.
        bool gone = !root || root->pending_removal();
        if (!gone && from) {
            const DestroyAIOnDistance* rule = t.rule.get();
            const float clear = rule ? rule->clearDistance : 150.0f;
            const host::Object* body = rule && rule->body ? rule->body.get() : root;
            // The distance test comes first because `seen` gathers colliders and cameras, which is
            // far more work than one subtraction. Distance is taken from the root, while
            // visibility uses the rule's body when it has one.
            if (host::distance(root->transform().position(), from->transform().position()) > clear &&
                !seen(*body)) {
                host::remove(root);
                gone = true;
            }
        }
        if (gone) {
            // The kind has to be read before the swap below, since `t` refers to the slot that is
            // about to be overwritten.
            lower(t.kind);
            tracked_[k] = tracked_.back();
            tracked_.pop_back();
        } else {
            ++k;
        }
    }
}

void ActivatePolice::on_first_frame() {
    instance = this;
}

void TrafficVehicleRotatorScript::on_frame() {
    // The turn does not depend on the frame time: 2 about an axis adds up to 120 per second at 60
    // frames per second, but to 60 at 30.
    if (isRotate) transform().rotate(rotations);
}

// ---- the spawner ----------------------------------------------------------------------------------------

void CreateAI::on_create() {
    AICScript = host::shared(AIContoller::manager);
    // Room for a town's ring of nodes, so that the passes grow nothing once the traffic runs.
    near_.reserve(256);
    tagged_.reserve(8);
    ring_colliders_.reserve(64);
    ring_.reserve(64);
}

void CreateAI::on_first_frame() {
    insatnce = this;
}

void CreateAI::on_frame() {
    AIContoller* m = AICScript.get();
    if (!m) return;
    const float dt = host::time::delta();
    if (createHumans && !m->AIHumans.empty()) {
        // Comparing a float with exactly 0 works here because move_towards ends on its target
        // instead of stepping past it.
        if (humanTimer != 0.0f) {
            humanTimer = host::move_towards(humanTimer, 0.0f, dt);
        } else {
            // The index relies on `range` leaving out its upper bound: three templates give 0, 1
            // or 2. The timer restarts even when no place was found, so a failed try also waits
            // the full InstantiateTime.
            CeateAIHuman(m->AIHumans[static_cast<std::size_t>(
                host::random::range(0, static_cast<int>(m->AIHumans.size())))]);
            humanTimer = InstantiateTime;
        }
    }
    if (createAggressiveHumans && !m->AggresiveHumans.empty()) {
        // Fighters share humanTimer with the pedestrians above. Whichever block finds it at zero
        // makes its try and restarts the wait for both, and with both blocks on, the timer can run
        // down twice in one frame.
        if (humanTimer != 0.0f) {
            humanTimer = host::move_towards(humanTimer, 0.0f, dt);
        } else {
            const auto n = static_cast<int>(m->AggresiveHumans.size());
            CeateAggressiveAIHuman(m->AggresiveHumans[static_cast<std::size_t>(host::random::range(0, n))]);
            humanTimer = InstantiateTime;
        }
    }
    if (createVehicles) {
        if (vehicleTimer != 0.0f)
            vehicleTimer = host::move_towards(vehicleTimer, 0.0f, dt);
        else
            vehicle_pass();
    }
}

// The main camera as the engine names it (the first enabled camera on an object tagged "MainCamera"),
// found with a kept list so that a pass allocates nothing.
const host::Camera* CreateAI::main_camera() {
    tagged_.clear();
    world().find_all_with_tag("MainCamera", tagged_);
    for (const host::Object* o : tagged_)
        for (const auto& c : o->components())
            if (c->class_info().is_a(host::Camera::static_class()) && c->enabled() && !c->removed())
                return static_cast<const host::Camera*>(c.get());
    // Without a camera, vehicle_pass filters nothing by sight and keeps every node of the ring
    // that passes its other tests.
    return nullptr;
}

void CreateAI::vehicle_pass() {
    AIContoller* m = AICScript.get();
    const host::Vec3 here = transform().position();
    const host::Camera* cam = main_camera();
    // The timer restarts after every pass, whether or not a car was placed.
    vehicleTimer = InstantiateTime;
    // The nodes of the ring from the run's index of road nodes (a sphere search of the town would visit
    // every collider within reach), in the order the sphere search gives their colliders.
    near_.clear();
    // Without a RoadNetwork service the list stays empty and the pass places nothing.
    if (const auto* net = world().service<pkg::traffic::RoadNetwork>())
        net->near(here, 200.0f, 250.0f, near_);
    const std::uint32_t mask = mask_of(nodeMask);
    ring_colliders_.clear();
    for (pkg::traffic::RoadNode* node : near_) {
        const float d = host::distance(node->transform().position(), here);
        // Both ends of the ring are excluded: a node at exactly 200 or 250 is dropped, one at
        // 200.1 stays.
        if (d <= 200.0f || d >= 250.0f) continue;
        for (const auto& part : node->object().components()) {
            const auto* c = dynamic_cast<const host::Collider*>(part.get());
            if (!c || !searchable(*c, mask)) continue;
            if (cam && cam->is_visible(c->bounds())) continue;
            // The entry is made per collider, not per node, so a node with two matching colliders
            // is listed and tried twice.
            ring_colliders_.push_back({c->serial(), node});
        }
    }
    // The order matters when the cap leaves room for fewer cars than there are nodes, because
    // earlier nodes are served first. Sorting by serial makes it independent of the order in which
    // the index returned the nodes.
    std::sort(ring_colliders_.begin(), ring_colliders_.end(),
              [](const RingNode& a, const RingNode& b) { return a.serial < b.serial; });
    std::vector<host::Ref<pkg::traffic::RoadNode>>& nodes = ring_;
    nodes.clear();
    for (const RingNode& r : ring_colliders_) nodes.emplace_back(r.node);
    for (auto& node : nodes) {
        if (!m || m->AIVehicles.empty()) break;
        InstantiateVehicle(node);
    }
}

void CreateAI::InstantiateVehicle(host::Ref<pkg::traffic::RoadNode> ref) {
    AIContoller* m = AICScript.get();
    pkg::traffic::RoadNode* node = ref.get();
    if (!m || !node || m->AIVehicles.empty()) return;
    const host::Vec3 at = node->transform().position();
    const host::TemplateRef& tmpl = m->AIVehicles[static_cast<std::size_t>(
        host::random::range(0, static_cast<int>(m->AIVehicles.size())))];
    // The template is drawn even for a blocked node; the test for a car near the node has no other effect,
    // so it is left out when nothing could be placed anyway (a full count, most of the time).
    if (!tmpl || m->currentVehicles >= m->maxVehicles) return;
    if (tagged_near(at, offsetDistance, found_, {"Vehicle"})) return;
    // A node leading nowhere would give a car that never moves.
    if (!node->nextNode && !node->previousNode) return;
    // The ray drops from the node to the ground, and without a hit no car is made. The car starts
    // 0.5 above the hit, so ground at height 3 puts it at 3.5.
    host::RaycastHit hit;
    if (!host::physics().raycast(at, {0.0f, -1.0f, 0.0f}, host::infinity, host::default_raycast_layers, hit))
        return;
    host::Object* car = host::instantiate(tmpl, hit.point + host::Vec3{0.0f, 0.5f, 0.0f}, host::Quat{});
    if (!car) return;
    // Counting and tracking come before the driver is looked up, so a car without a
    // TrafficCarDriver still fills a place under the cap and is despawned later. It merely keeps
    // its first position and rotation.
    ++m->currentVehicles;
    car->set_name("AIVehicle");
    AiVehicleCreated = car;
    m->track(*car, AIContoller::vehicle);
    auto* driver = car->get_component<pkg::traffic::TrafficCarDriver>();
    if (!driver) return;
    host::Transform& t = car->transform();
    pkg::traffic::RoadNode* prev = node->previousNode.get();
    pkg::traffic::RoadNode* next = node->nextNode.get();
    // `faces` sets only the starting rotation, while `heads` becomes the driver's next node. If
    // `faces` is null, the car looks towards `heads`. The early return for a node without
    // neighbours guarantees that the fallbacks below give a non-null `heads`.
    auto setup = [&](pkg::traffic::Lane lane, const char* status, pkg::traffic::RoadNode* faces,
                     pkg::traffic::RoadNode* heads) {
        driver->lane = lane;
        driver->status = status;
        if (!faces) faces = heads;
        if (faces) face(t, faces->transform().position());
        driver->currentNode = node;
        driver->nextNode = heads;
    };
    if (node->two_way()) {
        // Draws 1 or 2 for the two directions. At a dead end the missing neighbour is replaced by
        // the other one: on a 1 without a next node, the car heads for the previous node.
        randomWay = host::random::range(1, 3);
        if (randomWay == 1)
            setup(pkg::traffic::Lane::Left, "NextPoint", prev, next ? next : prev);
        else
            setup(pkg::traffic::Lane::Right, "PreviousPoint", next, prev ? prev : next);
        // The sideways shift has to follow setup, because t.right() depends on the rotation set
        // there. Cars facing opposite ways thus end up on opposite sides of the node.
        t.set_position(t.position() + t.right() * node->laneWidth);
    } else {
        setup(pkg::traffic::Lane::Right, "PreviousPoint", next, next ? next : prev);
        const float w = node->laneWidth;
        // Spreads cars across a one-way road by up to half of laneWidth to either side: a width of
        // 4 gives a shift between -2 and 2.
        t.set_position(t.position() + t.right() * (host::random::range(-w, w) * 0.5f));
    }
}

// The car is not passed to track and raises no count, so the despawn loop in AIContoller does not
// handle it. It is turned towards the player, who becomes the chase target only if the template
// brought none of its own.
void CreateAI::InstantiatePoliceVehicle(host::Ref<pkg::traffic::RoadNode> ref) {
    ActivatePolice* police = host::shared(ActivatePolice::instance);
    pkg::traffic::RoadNode* node = ref.get();
    if (!police || !police->policeCar || !node) return;
    host::RaycastHit hit;
    if (!host::physics().raycast(node->transform().position(), {0.0f, -1.0f, 0.0f}, host::infinity,
                                 host::default_raycast_layers, hit))
        return;
    host::Object* car = host::instantiate(police->policeCar, hit.point, host::Quat{});
    if (!car) return;
    if (host::Object* p = police->player.get()) {
        face(car->transform(), p->transform().position());
        if (auto* chase = car->get_component<pkg::traffic::PursuitDriver>(); chase && !chase->target)
            chase->target = p;
    }
}

// Setting `i` to 0 is what makes the next SpwanPoliceCar search again. The drawn indices in
// `buffer` are cleared there, together with the new search.
void CreateAI::ResetPoliceNodes() {
    Nodess.clear();
    i = 0;
}

void CreateAI::SpwanPoliceCar(int) {
    // `i` counts the gathered nodes and doubles as the sign that a search has succeeded. While it
    // is 0 every call searches again; afterwards the same nodes serve until ResetPoliceNodes.
    // `buffer` must be emptied with the list, as its indices refer to the old nodes.
    if (i == 0) {
        Nodess.clear();
        buffer.clear();
        const host::Vec3 here = transform().position();
        host::physics().overlap_sphere(here, 80.0f, mask_of(nodeMask), found_);
        for (host::Collider* c : found_) {
            const float d = host::distance(c->object().transform().position(), here);
            // Measured to the object's position, so nodes within 30 are left out and no police car
            // appears right beside the spawner.
            if (d <= 30.0f || d >= 150.0f) continue;
            // Only colliders that carry a road node count.
            if (auto* node = c->object().get_component<pkg::traffic::RoadNode>()) {
                Nodess.emplace_back(node);
                ++i;
            }
        }
    }
    if (Nodess.empty()) return;
    const int k = GetRandomValue();
    if (k < 0 || k >= static_cast<int>(Nodess.size())) return;
    InstantiatePoliceVehicle(Nodess[static_cast<std::size_t>(k)]);
}

// Hands out each index once before one repeats. With three nodes and `buffer` holding 2 and 0,
// only 1 is left to draw; the call after that finds the buffer full, clears it and may draw any
// index again. Returns -1 when there are no nodes.
int CreateAI::GetRandomValue() {
    const int n = static_cast<int>(Nodess.size());
    if (n == 0) return -1;
    if (static_cast<int>(buffer.size()) >= n) buffer.clear();
    // Drawn among the unused indices directly, so the draw always ends.
    std::vector<int> unused;
    for (int k = 0; k < n; ++k)
        if (std::find(buffer.begin(), buffer.end(), k) == buffer.end()) unused.push_back(k);
    const int pick =
        unused[static_cast<std::size_t>(host::random::range(0, static_cast<int>(unused.size())))];
    buffer.push_back(pick);
    return pick;
}

// Draws a point within 200 of the spawner, moves it onto the walkable surface and rejects it if a
// person or vehicle is within 25. `out` is meaningful only when the result is true.
bool CreateAI::human_spot(host::Vec3& out, bool full) {
    const host::Vec3 guess = transform().position() + host::random::inside_unit_sphere() * 200.0f;
    // The point is drawn whatever comes of it; the searches after it have no other effect, so they are
    // left out when nobody could be placed anyway (a full count, most of the time).
    if (full) return false;
    if (!host::navigation().sample_position(guess, 200.0f, out)) return false;
    return !tagged_near(out, 25.0f, found_, {"Human", "Vehicle"});
}

void CreateAI::CeateAIHuman(const host::TemplateRef& tmpl) {
    AIContoller* m = AICScript.get();
    if (!m || !tmpl) return;
    host::Vec3 at;
    if (!human_spot(at, m->currentHumans >= m->maxHumans)) return;
    if (m->currentHumans >= m->maxHumans) return;
    host::Object* h = host::instantiate(tmpl, at, host::Quat{});
    if (!h) return;
    ++m->currentHumans;
    m->track(*h, AIContoller::human);
}

void CreateAI::CeateAggressiveAIHuman(const host::TemplateRef& tmpl) {
    AIContoller* m = AICScript.get();
    if (!m || !tmpl) return;
    const auto areas = static_cast<int>(m->AggresiveHumansWaypointAreas.size());
    // The first area is never drawn: with fewer than two there is nothing to roam.
    if (areas < 2) return;
    // With four areas this draws 1, 2 or 3. The area is drawn before the place, so a call that
    // then finds no place has still used up a random number.
    const auto k = static_cast<std::size_t>(host::random::range(1, areas));
    host::Ref<pkg::shooter::WaypointArea> area = m->AggresiveHumansWaypointAreas[k];
    host::Vec3 at;
    if (!human_spot(at, m->currentAggressiveHumans >= m->maxAggresiveHumans)) return;
    if (m->currentAggressiveHumans >= m->maxAggresiveHumans) return;
    host::Object* h = host::instantiate(tmpl, at, host::Quat{});
    if (!h) return;
    ++m->currentAggressiveHumans;
    m->track(*h, AIContoller::aggressive);
    // Each fighter component under the new root gets the same area, so parts of one character do
    // not roam by different waypoints.
    for (auto* ai : h->get_components_in_children<pkg::shooter::StreetFighterAI>(true))
        ai->waypointArea = area;
}

}  // namespace game
