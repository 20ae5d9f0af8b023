/*
 * Drives a fighter that patrols waypoints until a tagged target comes into sight, then chases and
 * hits it. Each frame a dead fighter does nothing, one with a visible target chases, strikes or
 * gives up, and one without walks to its current waypoint or moves on to the next. Waypoints are
 * the children of the area object, in order; an area without children serves as its own single
 * waypoint.
 */
#include "packages/shooter/WaypointArea.h"

#include "host/World.h"
#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

HOST_REGISTER(WaypointArea) {}

HOST_REGISTER(StreetFighterAI) {
    r.field<&StreetFighterAI::waypointArea>("waypointArea");
    r.field<&StreetFighterAI::targetTags>("targetTags");
    r.field<&StreetFighterAI::walkSpeed>("walkSpeed").range(0.0, 100.0);
    r.field<&StreetFighterAI::runSpeed>("runSpeed").range(0.0, 100.0);
    r.field<&StreetFighterAI::sightRange>("sightRange").range(0.0, 1000.0);
    r.field<&StreetFighterAI::reach>("reach").range(0.0, 100.0);
    r.field<&StreetFighterAI::hitInterval>("hitInterval").range(0.01, 100.0);
    r.field<&StreetFighterAI::damage>("damage").range(0, 100000);
    r.state<&StreetFighterAI::target_>("target");
    r.state<&StreetFighterAI::hits_>("hits");
    r.state<&StreetFighterAI::waypoint_>("waypoint");
}

int WaypointArea::waypoint_count() const {
    const auto n = static_cast<int>(object().children().size());
    // Never below 1, so callers can take a remainder by it.
    return n > 0 ? n : 1;
}

host::Vec3 WaypointArea::waypoint(int i) const {
    const auto& kids = object().children();
    if (kids.empty()) return transform().position();
    const auto n = static_cast<int>(kids.size());
    // The double remainder wraps negative indexes as well: with 4 children, -1 gives -1, then 3,
    // then 3, the last child.
    return kids[static_cast<std::size_t>(((i % n) + n) % n)]->transform().position();
}

namespace {
void walk(host::Transform& t, host::Vec3 goal, float speed) {
    host::Vec3 to = goal - t.position();
    to.y = 0.0f;
    // Stops before a near-zero vector is normalised, which would give no usable facing.
    if (host::length(to) < 1e-4f) return;
    t.set_rotation(host::look_rotation(host::normalized(to)));
    t.set_position(
        host::move_towards(t.position(), {goal.x, t.position().y, goal.z}, speed * host::time::delta()));
}
}  // namespace

void StreetFighterAI::on_frame() {
    if (const auto* h = object().get_component<HealthController>(); h && h->is_dead()) return;
    host::Transform& me = transform();
    if (!target_) {
        // Tags are tried in list order, so an earlier tag wins even when a later one has a closer
        // object.
        for (const std::string& tag : targetTags) {
            host::Object* t = host::find_with_tag(tag);
            if (t && host::distance(t->transform().position(), me.position()) <= sightRange) {
                target_ = t;
                break;
            }
        }
    }
    if (host::Object* t = target_.get(); t && t->shown()) {
        const host::Vec3 at = t->transform().position();
        // Letting go at twice the sight range keeps a target at the edge from being gained and
        // lost in turn: with a sight of 10 it is taken at 10 and dropped only beyond 20.
        if (host::distance(at, me.position()) > sightRange * 2.0f) {
            target_ = host::Ref<host::Object>();
            return;
        }
        // The cooldown also runs down during the chase, so a fighter arriving after a long run can
        // strike at once.
        cooldown_ -= host::time::delta();
        if (host::distance(at, me.position()) > reach) {
            walk(me, at, runSpeed);
        } else if (cooldown_ <= 0.0f) {
            cooldown_ = hitInterval;
            ++hits_;
            if (auto* h = t->get_component<HealthController>()) h->take_damage(damage);
        }
        return;
    }
    // A target that is gone or hidden is forgotten, and patrol resumes in the same frame at the
    // waypoint where it stopped.
    target_ = host::Ref<host::Object>();
    const WaypointArea* area = waypointArea.get();
    if (!area) return;
    const host::Vec3 goal = area->waypoint(waypoint_);
    host::Vec3 gap = goal - me.position();
    gap.y = 0.0f;
    // Arrival is judged within half a unit on the ground, so a waypoint at another height still
    // counts. That frame only advances the index; walking starts on the next.
    if (host::length(gap) < 0.5f)
        waypoint_ = (waypoint_ + 1) % area->waypoint_count();
    else
        walk(me, goal, walkSpeed);
}

}  // namespace pkg::shooter
