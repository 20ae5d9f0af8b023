#include "packages/traffic/RoadNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Random.h"
#include "host/World.h"
#include "host/navigation.h"

namespace pkg::traffic {

HOST_REGISTER(RoadNode) {
    r.field<&RoadNode::previousNode>("previousNode");
    r.field<&RoadNode::nextNode>("nextNode");
    r.field<&RoadNode::laneWidth>("laneWidth").range(0.0, 100.0);
    r.field<&RoadNode::mode>("mode");
}

HOST_REGISTER(TrafficCarDriver) {
    r.field<&TrafficCarDriver::lane>("lane");
    r.field<&TrafficCarDriver::status>("status");
    r.field<&TrafficCarDriver::currentNode>("currentNode");
    r.field<&TrafficCarDriver::nextNode>("nextNode");
    r.field<&TrafficCarDriver::speed>("speed").range(0.0, 100.0);
    r.field<&TrafficCarDriver::arriveDistance>("arriveDistance").range(0.1, 100.0);
    r.state<&TrafficCarDriver::legs_>("legs");
}

HOST_REGISTER(PedestrianController) {
    r.state<&PedestrianController::run>("run");
    r.state<&PedestrianController::slow>("slow");
    r.field<&PedestrianController::walkSpeed>("walkSpeed").range(0.0, 100.0);
    r.field<&PedestrianController::runSpeed>("runSpeed").range(0.0, 100.0);
    r.field<&PedestrianController::slowSpeed>("slowSpeed").range(0.0, 100.0);
    r.field<&PedestrianController::wanderRadius>("wanderRadius").range(0.0, 1000.0);
}

HOST_REGISTER(PursuitDriver) {
    r.field<&PursuitDriver::target>("target");
    r.field<&PursuitDriver::speed>("speed").range(0.0, 100.0);
    r.field<&PursuitDriver::stopDistance>("stopDistance").range(0.0, 1000.0);
}

namespace {

std::int32_t cell_of(float v) {
    return static_cast<std::int32_t>(std::floor(v / RoadNetwork::cell_size));
}

std::uint64_t key_of(std::int32_t x, std::int32_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

}  // namespace

void RoadNode::on_enable() {
    world().ensure_service<RoadNetwork>().add(*this);
}

void RoadNode::on_disable() {
    if (RoadNetwork* net = world().service<RoadNetwork>()) net->remove(*this);
}

void RoadNetwork::add(RoadNode& node) {
    if (node.indexed_) remove(node);
    const host::Vec3 p = node.transform().position();
    node.cell_ = key_of(cell_of(p.x), cell_of(p.z));
    node.indexed_ = true;
    low_ = std::min(low_, p.y);
    high_ = std::max(high_, p.y);
    cells_[node.cell_].emplace_back(&node);
    ++count_;
}

void RoadNetwork::remove(RoadNode& node) {
    if (!node.indexed_) return;
    node.indexed_ = false;
    const auto it = cells_.find(node.cell_);
    if (it == cells_.end()) return;
    auto& list = it->second;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const host::Ref<RoadNode>& r) { return r == &node; });
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
    --count_;
}

void RoadNetwork::near(host::Vec3 centre, float inner, float outer, std::vector<RoadNode*>& out) const {
    if (cells_.empty() || !(outer >= 0.0f)) return;
    const std::int32_t x0 = cell_of(centre.x - outer), x1 = cell_of(centre.x + outer);
    const std::int32_t z0 = cell_of(centre.z - outer), z1 = cell_of(centre.z + outer);
    // A node higher or lower than the centre is farther than its horizontal distance: a cell is skipped
    // as too near only when even the most distant height a node has leaves it nearer than `inner`.
    const float dy = std::max(std::fabs(high_ - centre.y), std::fabs(low_ - centre.y));
    const float inner2 = inner > 0.0f ? inner * inner - dy * dy : -1.0f;
    const float outer2 = outer * outer;
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z) {
            // The cell's nearest and farthest points from the centre, across the plane.
            const float lx = static_cast<float>(x) * cell_size, hx = lx + cell_size;
            const float lz = static_cast<float>(z) * cell_size, hz = lz + cell_size;
            const float nx = std::clamp(centre.x, lx, hx) - centre.x,
                        nz = std::clamp(centre.z, lz, hz) - centre.z;
            if (nx * nx + nz * nz > outer2) continue;
            const float fx = std::max(std::fabs(lx - centre.x), std::fabs(hx - centre.x));
            const float fz = std::max(std::fabs(lz - centre.z), std::fabs(hz - centre.z));
            if (fx * fx + fz * fz < inner2) continue;
            const auto it = cells_.find(key_of(x, z));
            if (it == cells_.end()) continue;
            for (const host::Ref<RoadNode>& r : it->second)
                if (RoadNode* n = r.get()) out.push_back(n);
        }
}

namespace {

// Moves a car toward a point at a speed for this frame, facing where it goes (level).
void drive_toward(host::Transform& t, host::Vec3 goal, float speed) {
    const host::Vec3 here = t.position();
    host::Vec3 to = goal - here;
    to.y = 0.0f;
    if (host::length(to) < 1e-4f) return;
    t.set_rotation(host::look_rotation(host::normalized(to)));
    t.set_position(host::move_towards(here, {goal.x, here.y, goal.z}, speed * host::time::delta()));
}

}  // namespace

host::Vec3 TrafficCarDriver::aim() const {
    const RoadNode* to = nextNode.get();
    if (!to) return transform().position();
    const host::Vec3 p = to->transform().position();
    const RoadNode* from = currentNode.get();
    host::Vec3 dir = from ? p - from->transform().position() : p - transform().position();
    dir.y = 0.0f;
    dir = host::normalized(dir);
    // Right of the way ahead in a left-handed frame: (z, 0, -x).
    const host::Vec3 right{dir.z, 0.0f, -dir.x};
    const float side = (lane == Lane::Right ? 0.5f : -0.5f) * to->laneWidth;
    return p + right * side;
}

host::Vec3 TrafficCarDriver::leg_aim() {
    const RoadNode* to = nextNode.get();
    // Without a node behind it the car aims along its own way to the node, which turns as it goes.
    if (!currentNode.get()) return aim();
    if (!leg_known_ || !(leg_to_ == nextNode) || !(leg_from_ == currentNode) || leg_lane_ != lane ||
        leg_width_ != to->laneWidth) {
        leg_aim_ = aim();
        leg_from_ = currentNode;
        leg_to_ = nextNode;
        leg_lane_ = lane;
        leg_width_ = to->laneWidth;
        leg_known_ = true;
    }
    return leg_aim_;
}

void TrafficCarDriver::on_frame() {
    RoadNode* to = nextNode.get();
    if (!to) return;
    const host::Vec3 goal = leg_aim();
    host::Vec3 gap = goal - transform().position();
    gap.y = 0.0f;
    if (host::length(gap) <= arriveDistance) {
        RoadNode* from = currentNode.get();
        RoadNode* first = status == "PreviousPoint" ? to->previousNode.get() : to->nextNode.get();
        RoadNode* second = status == "PreviousPoint" ? to->nextNode.get() : to->previousNode.get();
        RoadNode* after = first && first != from ? first : (second && second != from ? second : from);
        currentNode = to;
        nextNode = after;
        ++legs_;
        return;
    }
    host::Transform& t = transform();
    // Going straight at the same point, the car keeps the heading it has (the root's own rotation): the
    // heading is worked out again only when the point changes or something else turned the car.
    if (heading_known_ && goal == heading_goal_ && !object().parent() && t.local_rotation() == heading_) {
        const host::Vec3 here = t.local_position();
        t.set_local_position(host::move_towards(here, {goal.x, here.y, goal.z}, speed * host::time::delta()));
        return;
    }
    drive_toward(t, goal, speed);
    heading_ = t.local_rotation();
    heading_goal_ = goal;
    heading_known_ = true;
}

float PedestrianController::current_speed() const {
    if (slow) return slowSpeed;
    return run ? runSpeed : walkSpeed;
}

void PedestrianController::on_frame() {
    host::NavAgent* agent = agent_.get();
    if (!agent) {
        agent = object().get_component<host::NavAgent>();
        agent_ = agent;
    }
    if (!agent) return;
    agent->speed = current_speed();
    if (agent->path_pending()) return;
    if (agent->has_path()) {
        // The way left is at least the way to the corner it heads for: the whole sum only near the end.
        if (host::distance(transform().position(), agent->steering_target()) > 0.5f) return;
        if (agent->remaining_distance() > 0.5f) return;
    }
    const host::Vec3 here = transform().position();
    const host::Vec3 off{host::random::range(-wanderRadius, wanderRadius), 0.0f,
                         host::random::range(-wanderRadius, wanderRadius)};
    host::Vec3 spot;
    if (host::navigation().sample_position(here + off, wanderRadius, spot)) agent->set_destination(spot);
}

std::span<const host::Vec3> PursuitDriver::route() const {
    return std::span<const host::Vec3>(route_).subspan(std::min(next_, route_.size()));
}

void PursuitDriver::on_enable() {
    // Room for a path through the town made up front, so that a chase plans without growing.
    route_.reserve(64);
    route_.clear();
    next_ = 0;
    planned_ = false;
}

void PursuitDriver::plan(host::Vec3 goal) {
    route_.clear();
    next_ = 0;
    planned_ = true;
    planned_at_ = host::time::now();
    auto& nav = world().ensure_service<host::NavigationService>();
    nav.attach(world());
    if (!nav.has_surface()) return;
    constexpr float anywhere = std::numeric_limits<float>::max();
    host::Vec3 from, to;
    if (!nav.sample_position(transform().position(), anywhere, from) ||
        !nav.sample_position(goal, anywhere, to) || !nav.calculate_path(from, to, route_))
        route_.clear();
}

void PursuitDriver::on_frame() {
    const host::Object* t = target.get();
    if (!t) return;
    const host::Vec3 goal = t->transform().position();
    host::Vec3 gap = goal - transform().position();
    gap.y = 0.0f;
    if (host::length(gap) <= stopDistance) return;
    if (!planned_ || host::time::now() - planned_at_ >= replan_interval) plan(goal);
    const host::Vec3 here = transform().position();
    const auto flat_distance = [&](host::Vec3 p) { return std::hypot(p.x - here.x, p.z - here.z); };
    while (next_ < route_.size() && flat_distance(route_[next_]) <= corner_reach) ++next_;
    // Past the last corner (or with no route) it heads for the target itself.
    const host::Vec3 aim = next_ + 1 < route_.size() ? route_[next_] : goal;
    drive_toward(transform(), aim, speed);
}

}  // namespace pkg::traffic
