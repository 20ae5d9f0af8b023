#include "packages/shooter/AIShooter.h"

#include <limits>

#include "host/World.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"
#include "packages/shooter/Rules.h"

namespace pkg::shooter {

HOST_REGISTER(AIShooter) {
    r.field<&AIShooter::target_tags>("targetTags");
    r.field<&AIShooter::move_speed>("moveSpeed").range(0.0, 1000.0);
    r.field<&AIShooter::stop_distance>("stopDistance").range(0.0, 1e6);
    r.field<&AIShooter::attack_range>("attackRange").range(0.0, 1e6);
    r.field<&AIShooter::fire_interval>("fireInterval").range(0.01, 1000.0);
    r.field<&AIShooter::first_shot_delay>("firstShotDelay").range(0.0, 1000.0);
    r.field<&AIShooter::damage>("damage").range(0, 1000000);
    r.field<&AIShooter::eye_height>("eyeHeight");
    r.field<&AIShooter::shootByID>("shootByID");
    r.field<&AIShooter::shooterID>("shooterID");
    r.field<&AIShooter::can_move>("canMove");
    r.field<&AIShooter::can_shoot>("canShoot");
}

HealthController* AIShooter::health() const {
    return object().get_component<HealthController>();
}

int AIShooter::max_health() const {
    if (const HealthController* hc = health()) return hc->max_health;
    return pending_max_;
}

void AIShooter::set_max_health(int value) {
    pending_max_ = value;
    if (HealthController* hc = health()) hc->set_max_health(value);
}

void AIShooter::on_enable() {
    // Room for a match's opponents made up front: a bot copied in mid-match grows nothing while it fights.
    candidates_.reserve(16);
    next_fire_ = host::time::now() + first_shot_delay;
    planned_ = false;
}

host::Object* AIShooter::find_target() const {
    host::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    candidates_.clear();  // the search appends
    for (const std::string& tag : target_tags) world().find_all_with_tag(tag, candidates_);
    for (host::Object* o : candidates_) {
        if (const auto* hc = o->get_component<HealthController>(); hc && hc->is_dead()) continue;
        const float d = host::sqr_length(o->transform().position() - transform().position());
        if (d < best_d) {
            best_d = d;
            best = o;
        }
    }
    return best;
}

host::NavAgent* AIShooter::navigator() const {
    auto* agent = object().get_component<host::NavAgent>();
    if (!agent || !agent->is_active()) return nullptr;
    auto* nav = world().service<host::NavigationService>();
    return nav && nav->has_surface() ? agent : nullptr;
}

void AIShooter::steer(host::NavAgent& agent, host::Vec3 goal, bool walk) {
    agent.speed = move_speed;
    agent.set_is_stopped(!walk);
    if (!walk) return;
    const std::int64_t now = world().now_us();
    if (planned_ && now - planned_at_us_ < static_cast<std::int64_t>(replan_interval * 1e6)) return;
    const bool lost = !agent.has_path() && !agent.path_pending();
    if (planned_ && !lost && host::distance(goal, planned_to_) <= replan_distance) return;
    agent.set_destination(goal);
    planned_ = true;
    planned_at_us_ = now;
    planned_to_ = goal;
    ++path_requests_;
}

void AIShooter::on_frame() {
    if (const HealthController* hc = health(); hc && hc->is_dead()) return;
    host::Object* t = find_target();
    target_ = t;
    if (!t) return;
    const host::Vec3 me = transform().position();
    const host::Vec3 goal = t->transform().position();
    host::Vec3 flat = goal - me;
    flat.y = 0.0f;
    const float dist = host::length(flat);
    if (dist > 1e-4f) transform().set_rotation(host::look_rotation(flat));
    const bool walk = can_move && dist > stop_distance;
    if (host::NavAgent* nav = navigator()) {
        steer(*nav, goal, walk);
    } else {
        // An agent left with a path planned while the surface was there must not carry the bot as well.
        if (auto* agent = object().get_component<host::NavAgent>();
            agent && (agent->has_path() || agent->path_pending()))
            agent->reset_path();
        if (walk) {
            const float step = std::min(move_speed * host::time::delta(), dist - stop_distance);
            const host::Vec3 delta = host::normalized(flat) * step;
            if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
                cc->move(delta);
            else
                transform().translate(delta);
        }
    }
    if (!can_shoot || dist > attack_range || host::time::now() < next_fire_) return;
    next_fire_ = host::time::now() + fire_interval;
    ++shots_;
    const host::Vec3 from = me + host::Vec3{0.0f, eye_height, 0.0f};
    int by = shootByID, id = shooterID;
    host::Ref<AIShooter> self(this);
    rules().on_bot_fire(*this, by, id);
    if (!self) return;
    Projectile::fire(object(), from, aim_point(*t) - from, damage, by, id, attack_range * 2.0f, target_tags);
}

}  // namespace pkg::shooter
