/*
 * Runs a shooting bot frame by frame: on_frame picks the nearest target, measures both speeds,
 * tests sight, chooses a stance, walks, and then fires if the conditions allow. Stance and cover
 * carry over between frames, so a fight goes on while the target is briefly hidden. Movement goes
 * through walk_to, which hands over to steer when a navigation agent can be used and moves the
 * body itself otherwise. A shot is rolled against hit_chance, and a miss is aimed beside the
 * target. on_enable resets the timers and remembered positions that on_frame compares with.
 */
#include "packages/shooter/AIShooter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
    r.field<&AIShooter::reaction_time>("reactionTime").range(0.0, 100.0);
    r.field<&AIShooter::cover_reach>("coverReach").range(0.0, 1000.0);
    r.field<&AIShooter::fall_back_below>("fallBackBelow").range(0.0, 1.0);
    r.field<&AIShooter::strafe_period>("strafePeriod").range(0.05, 100.0);
    r.field<&AIShooter::strafe_width>("strafeWidth").range(0.0, 100.0);
    r.field<&AIShooter::accuracy>("accuracy").range(0.0, 100.0);
    r.state<&AIShooter::seen_>("seesTarget");
    r.state<&AIShooter::has_cover_>("hasCover");
    r.state<&AIShooter::hits_>("hits");
}

// At 15 m, halfway between the 10 m and 20 m rows, the chance is 0.85 - 0.15 * 0.5 = 0.775; with
// both sides moving it drops to 0.775 * 0.8 * 0.6 = 0.372.
float AIShooter::hit_chance(float distance, bool shooter_moving, bool target_moving) {
    const float d = std::max(distance, 0.0f);
    // Stands when the loop finds no row far enough, that is beyond 60 m.
    float chance = std::end(hit_table)[-1].chance;
    for (std::size_t i = 1; i < std::size(hit_table); ++i) {
        const HitRow& a = hit_table[i - 1];
        const HitRow& b = hit_table[i];
        if (d <= b.distance) {
            chance = a.chance + (b.chance - a.chance) * (d - a.distance) / (b.distance - a.distance);
            break;
        }
    }
    if (shooter_moving) chance *= moving_factor;
    if (target_moving) chance *= target_moving_factor;
    return chance;
}

HealthController* AIShooter::health() const {
    return object().get_component<HealthController>();
}

// Without a health controller this reports the last value set.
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
    sight_hits_.reserve(16);
    next_fire_ = host::time::now() + first_shot_delay;
    // Forgetting the last plan lets steer ask for a path at once, without waiting out the replan
    // interval.
    planned_ = false;
    last_target_ = nullptr;
    seen_ = false;
    stance_ = Stance::hunt;
    has_cover_ = false;
    next_cover_search_ = 0.0;
    next_strafe_turn_ = 0.0;
    // Starting from the present position keeps the first frame from reading a move made while
    // disabled as speed.
    last_pos_ = transform().position();
    own_speed_ = target_speed_ = 0.0f;
}

bool AIShooter::can_see(const host::Object& t) const {
    // Point-blank: a ray that starts inside the other's body does not meet it.
    if (touching(transform().position(), t.transform().position())) return true;
    const host::Vec3 from = transform().position() + host::Vec3{0.0f, eye_height, 0.0f};
    const host::Vec3 to = aim_point(t) - from;
    const float d = host::length(to);
    // With the eye practically on the aim point there is no direction to cast in, and the division
    // by d below would blow up.
    if (!(d > 1e-4f)) return true;
    // Other characters do not hide the target: shots pass through them or stop on an opponent anyway.
    return sight_reaches(object(), t, from, to * (1.0f / d), d, nullptr, sight_hits_);
}

bool AIShooter::moving() const {
    return own_speed_ > moving_speed;
}

void AIShooter::walk_to(host::Vec3 goal, float stop) {
    host::Vec3 flat = goal - transform().position();
    // Height is left out, so a goal on another floor level counts as reached when the bot is under
    // or over it.
    flat.y = 0.0f;
    const float dist = host::length(flat);
    const bool walk = can_move && dist > stop;
    if (host::NavAgent* nav = navigator()) {
        steer(*nav, goal, walk);
        return;
    }
    // An agent left with a path planned while the surface was there must not carry the bot as well.
    if (auto* agent = object().get_component<host::NavAgent>();
        agent && (agent->has_path() || agent->path_pending()))
        agent->reset_path();
    if (!walk) return;
    // The step is cut to what is left, so the bot halts on the stop circle: with 0.03 m to go, a
    // 0.06 m step becomes 0.03 m.
    const float step = std::min(move_speed * host::time::delta(), dist - stop);
    const host::Vec3 delta = host::normalized(flat) * step;
    if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
        cc->move(delta);
    else
        transform().translate(delta);
}

host::Object* AIShooter::find_target() const {
    host::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    candidates_.clear();  // the search appends
    for (const std::string& tag : target_tags) world().find_all_with_tag(tag, candidates_);
    for (host::Object* o : candidates_) {
        // An object without a health controller stays a candidate; what rules one out is a
        // controller that says it is dead.
        if (const auto* hc = o->get_component<HealthController>(); hc && hc->is_dead()) continue;
        const float d = host::sqr_length(o->transform().position() - transform().position());
        // Squared distances order the same way as real ones and save the root; on a tie the first
        // one found stays.
        if (d < best_d) {
            best_d = d;
            best = o;
        }
    }
    return best;
}

// All three must hold: an agent on the object, the agent active, and a surface to walk on.
// Otherwise walk_to moves the bot in a straight line.
host::NavAgent* AIShooter::navigator() const {
    auto* agent = object().get_component<host::NavAgent>();
    if (!agent || !agent->is_active()) return nullptr;
    auto* nav = world().service<host::NavigationService>();
    return nav && nav->has_surface() ? agent : nullptr;
}

void AIShooter::steer(host::NavAgent& agent, host::Vec3 goal, bool walk) {
    // Speed and the stop flag are written on each call, before the replan limits below, so a
    // change of move_speed or a halt takes effect at once.
    agent.speed = move_speed;
    agent.set_is_stopped(!walk);
    if (!walk) return;
    const std::int64_t now = world().now_us();
    // This comes before the check for a lost path, so even an agent that cannot get a path is
    // asked at most once per 0.5 s (500000 microseconds).
    if (planned_ && now - planned_at_us_ < static_cast<std::int64_t>(replan_interval * 1e6)) return;
    const bool lost = !agent.has_path() && !agent.path_pending();
    // A path still leading to within 1 m of the goal is good enough; a lost one is asked for again
    // even if the goal stood still.
    if (planned_ && !lost && host::distance(goal, planned_to_) <= replan_distance) return;
    agent.set_destination(goal);
    planned_ = true;
    planned_at_us_ = now;
    planned_to_ = goal;
    ++path_requests_;
}

void AIShooter::on_frame() {
    const HealthController* hc = health();
    // A dead bot stops here, so its target, sight and stance keep the values of its last live
    // frame.
    if (hc && hc->is_dead()) return;
    host::Object* t = find_target();
    target_ = t;
    const host::Vec3 me = transform().position();
    const double now = host::time::now();
    const float dt = host::time::delta();
    const auto flat_length = [](host::Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); };
    // With time paused the delta is zero, so the last speed is kept and nothing is divided by
    // zero.
    if (dt > 0.0f) own_speed_ = flat_length(me - last_pos_) / dt;
    last_pos_ = me;
    if (!t) {
        last_target_ = nullptr;
        seen_ = false;
        return;
    }
    const host::Vec3 goal = t->transform().position();
    const bool fresh = last_target_.get() != t;
    // The remembered position belongs to the previous target, so a new one counts as standing for
    // its first frame; otherwise the gap between the two would read as a huge speed.
    target_speed_ = fresh || !(dt > 0.0f) ? 0.0f : flat_length(goal - last_target_pos_) / dt;
    last_target_ = t;
    last_target_pos_ = goal;
    const bool seen = can_see(*t);
    // A target that comes into sight is not shot at before the bot has reacted to it.
    if (seen && (!seen_ || fresh)) next_fire_ = std::max(next_fire_, now + reaction_time);
    // Stored after the test above, which needs the previous frame's value to notice the target
    // coming into sight.
    seen_ = seen;

    host::Vec3 flat = goal - me;
    flat.y = 0.0f;
    const float dist = host::length(flat);
    // Standing on the same spot gives no direction to face, so the old rotation stays.
    if (dist > 1e-4f) transform().set_rotation(host::look_rotation(flat));
    // The target's eye is taken to be at this bot's own eye height.
    const host::Vec3 threat = goal + host::Vec3{0.0f, eye_height, 0.0f};
    // With the default 0.3 and a maximum of 100, the bot is low below 30. A maximum of zero or
    // less is not counted as low.
    const bool low = hc && hc->max_health > 0 &&
                     static_cast<float>(hc->health()) < fall_back_below * static_cast<float>(hc->max_health);
    const bool close = dist <= stop_distance;
    // Once in cover or fight the bot stays in this branch even if the target steps back or hides,
    // so the stance does not flicker around stop_distance.
    if (low || (close && seen) || stance_ == Stance::cover || stance_ == Stance::fight) {
        // Cover is looked for again now and then: the target moves, and so a spot stops hiding.
        if (now >= next_cover_search_) {
            next_cover_search_ = now + 1.0;
            // A bot low on health looks twice as far, 24 m with the default reach.
            CoverQuery q{me, threat, low ? cover_reach * 2.0f : cover_reach};
            CoverSpot spot;
            // A spot further than attack_range from the target is turned down, since the bot could
            // not fire from it, unless the bot is low and mainly needs to hide.
            has_cover_ = find_cover(q, sight_hits_, spot) &&
                         (low || host::distance(spot.position, goal) <= attack_range);
            if (has_cover_) cover_ = spot;
        }
        if (low)
            stance_ = Stance::fall_back;
        else if (!close && !seen && now >= next_strafe_turn_)
            stance_ = Stance::hunt;  // the target went away: after it, once a strafe has turned
        else
            stance_ = has_cover_ ? Stance::cover : Stance::fight;
    } else {
        stance_ = Stance::hunt;
    }
    if (stance_ == Stance::hunt) {
        // Out of sight it closes in further, until it sees the target or stands next to it.
        walk_to(goal, seen ? stop_distance : 1.0f);
    } else {
        // A turn once the period is up and the last strafe got where it went (or it has tried for long).
        if (now >= next_strafe_turn_ && (strafe_reached_ || now >= next_strafe_turn_ + 2.0 * strafe_period)) {
            // The factor runs from 0.75 to 1.25, so the default 1.2 s period gives turns 0.9 to
            // 1.5 s apart and bots do not swing in step.
            next_strafe_turn_ = now + strafe_period * (0.75 + 0.5 * host::random::value());
            strafe_dir_ = -strafe_dir_;
        }
        host::Vec3 to_goal;
        if (has_cover_ && !(strafe_width > 0.0f)) {
            to_goal = cover_.position;
        } else if (has_cover_) {
            // Across the piece's face: out past its edge to fire, and back behind it.
            to_goal = cover_.position + cover_.side * (strafe_dir_ * (cover_.half_width + 0.8f));
        } else if (stance_ == Stance::fall_back && dist < stop_distance * 1.5f) {
            // Falling back without cover means 3 m straight away from the target, until it is one
            // and a half stop distances off (9 m by default); past that the bot strafes.
            to_goal = me - host::normalized(flat) * 3.0f;
        } else {
            // The flat direction turned by a right angle: a target 6 m along z gives (-1, 0, 0).
            // The fixed axis stands in when both are on one spot.
            const host::Vec3 side =
                dist > 1e-4f ? host::Vec3{-flat.z / dist, 0.0f, flat.x / dist} : host::Vec3{1.0f, 0.0f, 0.0f};
            to_goal = me + side * (strafe_dir_ * strafe_width);
        }
        host::Vec3 left = to_goal - me;
        left.y = 0.0f;
        // The margin is wider than the 0.2 m at which walk_to stops, so halting at the spot counts
        // as reaching it.
        strafe_reached_ = host::length(left) < 0.4f;
        walk_to(to_goal, 0.2f);
    }

    if (!can_shoot || !seen || dist > attack_range || now < next_fire_) return;
    // Set before the roll, so a miss costs the same wait as a hit.
    next_fire_ = now + fire_interval;
    ++shots_;
    const host::Vec3 from = me + host::Vec3{0.0f, eye_height, 0.0f};
    host::Vec3 at = aim_point(*t);
    // The cap matters when accuracy is above 1: 2.0 at 10 m would give 1.7.
    const float chance = std::min(
        1.0f, accuracy * hit_chance(host::distance(from, at), moving(), target_speed_ > moving_speed));
    const bool hit = host::random::value() < chance;
    if (!hit) {
        // Beside the target, out of its body's reach.
        host::Vec3 across = at - from;
        // A level direction at right angles to the line of fire, so the offset moves the shot
        // sideways and not nearer or further.
        across = host::normalized(host::Vec3{-across.z, 0.0f, across.x});
        // Between 0.9 and 1.5 m, to the left or right with even odds.
        const float off =
            (0.9f + 0.6f * host::random::value()) * (host::random::value() < 0.5f ? -1.0f : 1.0f);
        at = at + across * off + host::Vec3{0.0f, 0.3f * host::random::value(), 0.0f};
    }
    // Copies, so that what the rules put in them holds for this shot and the bot's own fields stay
    // as they are.
    int by = shootByID, id = shooterID;
    // The rules hook and the shot can both lead to this bot being removed; the reference tells
    // whether members may still be touched.
    host::Ref<AIShooter> self(this);
    rules().on_bot_fire(*this, by, id);
    if (!self) return;
    // The reach is twice attack_range, so a shot that passes the target flies on and can meet
    // something behind it.
    const ShotResult shot =
        Projectile::shoot(object(), from, at - from, damage, by, id, attack_range * 2.0f, target_tags);
    // A hit counts when the character struck is the target itself. The collider may sit on a child
    // such as the head, so its parents are searched for the health controller.
    if (shot.hit && self)
        if (const auto* struck = shot.hit->object().get_component_in_parent<HealthController>();
            struck && &struck->object() == t)
            ++hits_;
}

}  // namespace pkg::shooter
