/*
 * Drives a character from the stick and fire key, or lets an autopilot fight for it. In autoplay,
 * on_frame asks target_enemy for an opponent and play_by_itself moves, aims, heals, throws and
 * fires; with no enemy left it walks to the objective. Both ways of playing end in fire(), which
 * shoots along aim_ and keeps the cooldown, so aim_at has to come first. The searches share one
 * candidate list and clear it before use, so a search must not be started while another is still
 * looping over that list.
 */
#include "packages/shooter/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/World.h"
#include "host/input.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/shooter/Blast.h"
#include "packages/shooter/EquipSlots.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"
#include "packages/shooter/Weapon.h"

namespace pkg::shooter {

HOST_REGISTER(CharacterMotor) {
    r.field<&CharacterMotor::move_speed>("moveSpeed").range(0.0, 1000.0);
    r.field<&CharacterMotor::run_speed>("runSpeed").range(0.0, 1000.0);
    r.field<&CharacterMotor::joystick_axis>("joystickAxis");
    r.field<&CharacterMotor::fire_key>("fireKey");
    r.field<&CharacterMotor::run_key>("runKey");
    r.field<&CharacterMotor::fire_interval>("fireInterval").range(0.0, 100.0);
    r.field<&CharacterMotor::damage>("damage").range(0, 1000000);
    r.field<&CharacterMotor::range>("range").range(0.0, 1e6);
    r.field<&CharacterMotor::eye_height>("eyeHeight");
    r.field<&CharacterMotor::muzzle>("muzzle");
    r.field<&CharacterMotor::shootByID>("shootByID");
    r.field<&CharacterMotor::shooterID>("shooterID");
    r.field<&CharacterMotor::enemy_tag>("enemyTag");
    r.field<&CharacterMotor::autoplay>("autoplay");
    r.field<&CharacterMotor::healButton>("healButton");
    r.field<&CharacterMotor::grenadeButton>("grenadeButton");
    r.field<&CharacterMotor::healBelow>("healBelow").range(0.0, 1.0);
    r.field<&CharacterMotor::grenadeReach>("grenadeReach").range(0.0, 1000.0);
    r.field<&CharacterMotor::skill>("skill").range(0.0, 1.0);
    r.field<&CharacterMotor::objective_tag>("objectiveTag");
    r.field<&CharacterMotor::onKill>("onKill");
    r.state<&CharacterMotor::fell_>("fellToDeath");
    r.state<&CharacterMotor::run_button_>("btnRun");
    r.op<&CharacterMotor::Fire>("Fire");
    r.op<&CharacterMotor::SetAutoplay>("SetAutoplay");
    r.op<&CharacterMotor::DeadPlayerOnFall>("DeadPlayerOnFall");
}

// Aim starts along the way the character faces. Forgetting the last target and its sight makes the
// first enemy seen cost a full reaction time.
void CharacterMotor::on_enable() {
    aim_ = transform().forward();
    host::input();
    path_.reserve(64);
    sight_hits_.reserve(16);
    anchored_ = false;
    last_target_ = nullptr;
    was_seen_ = false;
}

void CharacterMotor::set_autoplay(bool on, float at_skill) {
    autoplay = on;
    skill = std::clamp(at_skill, 0.0f, 1.0f);
}

// From 0.75 s at skill 0, through 0.45 s at 0.5, down to 0.15 s at full skill.
float CharacterMotor::reaction_time() const {
    return 0.15f + 0.6f * (1.0f - std::clamp(skill, 0.0f, 1.0f));
}

// Skill 0.75 gives 0.25 * 1.2 = 0.3, and full skill 0.6.
float CharacterMotor::head_chance() const {
    // Only a practised player goes for heads: none up to half skill.
    return std::max(0.0f, std::clamp(skill, 0.0f, 1.0f) - 0.5f) * 1.2f;
}

// Metres off the aimed point, growing with distance: skill 0.5 at 10 m gives 0.5 * (0.25 + 0.5) =
// 0.375, while full skill gives zero.
float CharacterMotor::aim_error(float distance) const {
    return (1.0f - std::clamp(skill, 0.0f, 1.0f)) * (0.25f + 0.05f * std::max(distance, 0.0f));
}

// Without this a run button held at that moment would leave the run key down in the input service.
void CharacterMotor::on_disable() {
    hold_run(false);
}

// A character without a health controller can act.
bool CharacterMotor::can_act() const {
    const auto* hc = object().get_component<HealthController>();
    return !(hc && hc->is_dead());
}

// Null makes fire() use the motor's own damage, range and interval.
Weapon* CharacterMotor::weapon() const {
    const auto* slots = object().get_component<EquipSlots>();
    return slots ? slots->equipped_weapon() : nullptr;
}

bool CharacterMotor::running() const {
    return run_held_ || host::input().key(run_key);
}

host::Vec3 CharacterMotor::muzzle_position() const {
    if (muzzle) return muzzle->transform().position();
    return transform().position() + host::Vec3{0.0f, eye_height, 0.0f};
}

// Before the first aim_at there is no stored point, so one 10 m along the aim direction is given.
host::Vec3 CharacterMotor::aim_point() const {
    if (aimed_) return aim_point_;
    return muzzle_position() + aim_ * 10.0f;
}

void CharacterMotor::aim_at(host::Vec3 point) {
    const host::Vec3 from = muzzle_position();
    const host::Vec3 dir = host::normalized(point - from);
    // A point on the muzzle itself gives no direction, so the previous aim is kept.
    if (host::sqr_length(dir) > 0.0f) aim_ = dir;
    aim_point_ = point;
    aimed_ = true;
    host::Vec3 flat{point.x - transform().position().x, 0.0f, point.z - transform().position().z};
    // The body turns about the vertical axis alone; the up or down part of the aim lives in aim_.
    // A point straight overhead leaves the rotation as it was.
    if (host::sqr_length(flat) > 1e-8f) transform().set_rotation(host::look_rotation(flat));
}

void CharacterMotor::aim_at(const host::Object& target) {
    aim_at(pkg::shooter::aim_point(target));
}

namespace {
// A direction within `degrees` of `dir`, spread evenly over the cone's disc.
host::Vec3 scatter(host::Vec3 dir, float degrees) {
    // The cross product with the vertical shrinks to nothing as the shot nears vertical, so
    // another axis takes over there.
    const host::Vec3 up =
        std::fabs(dir.y) < 0.99f ? host::Vec3{0.0f, 1.0f, 0.0f} : host::Vec3{1.0f, 0.0f, 0.0f};
    const host::Vec3 side = host::normalized(host::cross(up, dir));
    const host::Vec3 lift = host::cross(dir, side);
    // The root spreads the shots evenly by area: a random 0.25 lands at half the radius, and the
    // inner half of the radius does hold a quarter of the disc. Without it they would crowd the
    // middle.
    const float off = std::tan(degrees * 3.14159265f / 180.0f) * std::sqrt(host::random::value());
    const float turn = host::random::value() * 2.0f * 3.14159265f;
    return host::normalized(dir + side * (off * std::cos(turn)) + lift * (off * std::sin(turn)));
}
}  // namespace

bool CharacterMotor::fire() {
    if (!can_act() || host::time::now() < next_fire_) return false;
    // Everything needed from the weapon is read before the first pellet, so nothing looks at it
    // again after a kill handler has run.
    const Weapon* w = weapon();
    const int dmg = w ? w->damage : damage;
    const float reach = w ? w->range : range;
    const int pellets = w ? w->pellets : 1;
    const float spread = w ? w->spread() : 0.0f;
    const float splash = w ? w->splash_radius : 0.0f;
    ++shots_;
    // The cooldown is set before the pellets fly, so a kill handler that calls fire() meets it.
    next_fire_ = host::time::now() + (w ? w->fire_interval : fire_interval);
    // A shot or a kill handler may remove this motor, so the loop checks the reference before
    // touching members again.
    host::Ref<CharacterMotor> self(this);
    // A list of one tag, which limits both the direct hit and the splash to enemies.
    const std::span<const std::string> hurts(&enemy_tag, 1);
    for (int i = 0; i < pellets && self; ++i) {
        const host::Vec3 dir = spread > 0.0f ? scatter(aim_, spread) : aim_;
        const ShotResult shot =
            Projectile::shoot(object(), muzzle_position(), dir, dmg, shootByID, shooterID, reach, hurts);
        if (!self) break;
        if (shot.killed) onKill.raise(shot.killed);
        // The motor is checked again here because onKill has just run outside code.
        if (!shot.hit || !(splash > 0.0f) || !self) continue;
        // The character struck has already taken the direct damage, so the blast is told to spare
        // it. The splash is centred on the struck collider's bounds.
        const auto* struck = shot.hit->object().get_component_in_parent<HealthController>();
        blast(object(), shot.hit->bounds().center, splash, dmg, shootByID, shooterID, struck, hurts);
    }
    return true;
}

host::Object* CharacterMotor::nearest_enemy() const {
    host::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    candidates_.clear();  // the search appends
    world().find_all_with_tag(enemy_tag, candidates_);
    for (host::Object* e : candidates_) {
        auto* hc = e->get_component<HealthController>();
        // An enemy needs a live health controller to count here; a tagged object without one is
        // passed over.
        if (!hc || hc->is_dead()) continue;
        const float d = host::sqr_length(e->transform().position() - transform().position());
        if (d < best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

bool CharacterMotor::in_sight(const host::Object& e) const {
    // Point-blank: a ray that starts inside the other's body does not meet it.
    if (touching(transform().position(), e.transform().position())) return true;
    const host::Vec3 from = muzzle_position();
    const host::Vec3 at = pkg::shooter::aim_point(e);
    // The same question twice in the autopilot's turn (choosing the target, then playing against it) casts
    // one ray: nothing else moves in between.
    const auto same = [](host::Vec3 a, host::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // The answer is reused for the same enemy with exactly the same two end points; a move of
    // either between the questions casts a new ray.
    if (sight_memo_.live && sight_memo_.who == &e && same(sight_memo_.from, from) && same(sight_memo_.at, at))
        return sight_memo_.seen;
    const bool seen = cast_sight(e, from, at);
    // Kept during the autopilot's turn alone, since outside it other objects may move into the
    // line without changing the end points.
    if (in_turn_) sight_memo_ = SightMemo{true, &e, from, at, seen};
    return seen;
}

bool CharacterMotor::cast_sight(const host::Object& e, host::Vec3 from, host::Vec3 at) const {
    const host::Vec3 to = at - from;
    const float d = host::length(to);
    // Guards the division below when muzzle and aim point coincide.
    if (!(d > 0.0f)) return true;
    // Characters of the player's side do not stop its shots; enemies and anything else do.
    return sight_reaches(object(), e, from, to * (1.0f / d), d, &enemy_tag, sight_hits_);
}

host::Object* CharacterMotor::target_enemy() const {
    // The autopilot finishes the enemy it is shooting while it stays in sight: turning to each one that
    // comes nearer would spread its damage and leave every one of them firing for longer.
    if (autoplay)
        if (host::Object* kept = last_target_.get(); kept && was_seen_ && kept->shown())
            if (const auto* hc = kept->get_component<HealthController>();
                hc && !hc->is_dead() && kept->compare_tag(enemy_tag) && in_sight(*kept))
                return kept;
    host::Object* nearest = nullptr;
    host::Object* seen = nullptr;
    float nearest_d = std::numeric_limits<float>::max();
    float seen_d = nearest_d;
    candidates_.clear();
    world().find_all_with_tag(enemy_tag, candidates_);
    for (host::Object* e : candidates_) {
        auto* hc = e->get_component<HealthController>();
        if (!hc || hc->is_dead()) continue;
        const float d = host::sqr_length(e->transform().position() - transform().position());
        if (d < nearest_d) {
            nearest_d = d;
            nearest = e;
        }
        // The distance is tested first, so a ray is cast just for enemies that could replace the
        // best one so far.
        if (d < seen_d && in_sight(*e)) {
            seen_d = d;
            seen = e;
        }
    }
    // A visible enemy wins over a nearer hidden one: one in sight at 30 m is taken before one
    // behind a wall at 5 m. With none in sight, the nearest is still returned so that the
    // autopilot can walk to it.
    return seen ? seen : nearest;
}

int CharacterMotor::enemies_near(host::Vec3 point, float distance) const {
    int n = 0;
    candidates_.clear();
    world().find_all_with_tag(enemy_tag, candidates_);
    for (host::Object* e : candidates_) {
        auto* hc = e->get_component<HealthController>();
        if (!hc || hc->is_dead()) continue;
        host::Vec3 d = e->transform().position() - point;
        // Height is ignored, so enemies on a floor above or below count as near.
        d.y = 0.0f;
        if (host::sqr_length(d) <= distance * distance) ++n;
    }
    return n;
}

namespace {
// The head's collider: a child named "Head" of the character.
const host::Collider* head_of(const host::Object& target) {
    // Looks at direct children alone, and passes over a head that is hidden.
    for (const host::Object* c : target.children())
        if (c->name() == "Head" && c->shown())
            if (const auto* col = c->get_component<host::Collider>()) return col;
    return nullptr;
}
}  // namespace

void CharacterMotor::step_towards(host::Vec3 goal, float speed) {
    host::Vec3 flat = goal - transform().position();
    flat.y = 0.0f;
    const float d = host::length(flat);
    // Within 5 cm counts as arrived, which also keeps d clear of zero for the division below.
    if (!(d > 0.05f)) return;
    // Scales the offset to one frame's walk, or to the whole of it when less is left, so the
    // character does not overshoot and jitter about the goal.
    const host::Vec3 delta = flat * (std::min(speed * host::time::delta(), d) / d);
    if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
        cc->move(delta);
    else
        transform().translate(delta);
}

void CharacterMotor::go_along_grid(host::Vec3 there) {
    // The path is worked out again twice a second.
    const double now = host::time::now();
    const host::Vec3 me = transform().position();
    // The timer is shared by enemies and objectives, so a new goal can take up to half a second to
    // get its own path.
    if (now >= next_path_) {
        next_path_ = now + 0.5;
        path_.clear();
        // Starts at the second point, since the path opens at the character's own position.
        path_next_ = 1;
        host::NavigationService* nav = world().service<host::NavigationService>();
        if (nav && nav->has_surface()) nav->calculate_path(me, there, path_);
    }
    // Stands when there is no surface, no path, or no point left on it: the character then heads
    // straight for the goal.
    host::Vec3 goal = there;
    while (path_next_ < path_.size()) {
        host::Vec3 d = path_[path_next_] - me;
        d.y = 0.0f;
        // A corner within 0.3 m counts as passed. The index is kept between frames, so a passed
        // corner is not walked back to before the next plan.
        if (host::length(d) > 0.3f) {
            goal = path_[path_next_];
            break;
        }
        ++path_next_;
    }
    step_towards(goal, move_speed);
}

host::Object* CharacterMotor::objective() const {
    // With no objective tag set, the autopilot stands still once no enemy is left.
    if (objective_tag.empty()) return nullptr;
    host::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    candidates_.clear();
    world().find_all_with_tag(objective_tag, candidates_);
    for (host::Object* o : candidates_) {
        const float d = host::sqr_length(o->transform().position() - transform().position());
        if (d < best_d) {
            best_d = d;
            best = o;
        }
    }
    return best;
}

void CharacterMotor::autoplay_move(host::Object& target, bool seen) {
    const double now = host::time::now();
    const host::Vec3 me = transform().position();
    const host::Vec3 there = target.transform().position();
    const auto* hc = object().get_component<HealthController>();
    // Health under healBelow counts as low just while no heal can be pressed; with one ready, the
    // character heals and keeps fighting in place of hiding.
    const bool low = hc &&
                     static_cast<float>(hc->health()) < healBelow * static_cast<float>(hc->max_health) &&
                     !(healButton && healButton->can_press());
    // Outnumbered, a practised player fights from cover too, peeking out at one enemy at a time.
    if (now >= next_cover_) {
        next_cover_ = now + 1.0;
        // The skill test comes first, so a less practised player skips the count of enemies.
        crowded_ = skill >= crowd_skill && enemies_near(me, crowd_reach) >= 2;
        has_cover_ = false;
        CoverSpot spot;
        // The enemy's eye is taken at this character's own eye height, and cover is looked for up
        // to 15 m away.
        if ((low || crowded_) && find_cover(CoverQuery{me, there + host::Vec3{0.0f, eye_height, 0.0f}, 15.0f},
                                            sight_hits_, spot)) {
            has_cover_ = true;
            cover_ = spot;
        }
    }
    // Checked on each call, so cover is given up as soon as neither reason holds, without waiting
    // for the next search.
    if (!low && !crowded_) has_cover_ = false;
    // A hidden target is walked to. Dropping the anchor makes the next strafe in the open swing
    // about the place reached by then.
    if (!seen && !has_cover_) {
        anchored_ = false;
        go_along_grid(there);
        return;
    }
    // Strafing: side to side across the line of fire, or across the cover's face.
    if (now >= next_strafe_turn_) {
        // Turns come 0.8 to 1.4 s apart.
        next_strafe_turn_ = now + 0.8 + 0.6 * host::random::value();
        strafe_dir_ = -strafe_dir_;
    }
    // In the open the anchor is set once and kept; taking the current position each frame would
    // let the strafe drift away. In cover it follows the spot chosen.
    if (!anchored_ || has_cover_) {
        strafe_anchor_ = has_cover_ ? cover_.position : me;
        anchored_ = true;
    }
    // Without cover this is the flat line to the target turned by a right angle: a target 5 m
    // along z gives (-5, 0, 0), made unit length below.
    host::Vec3 across = has_cover_ ? cover_.side : host::Vec3{-(there - me).z, 0.0f, (there - me).x};
    // A target straight above or below leaves no sideways direction, so a fixed axis is used.
    if (host::sqr_length(across) < 1e-8f) across = host::Vec3{1.0f, 0.0f, 0.0f};
    across = host::normalized(across);
    // Cover with a half width of 1 m gives 1.8 m either way, which takes the character 0.8 m past
    // the edge to fire and then back.
    const float reach = has_cover_ ? cover_.half_width + 0.8f : 2.0f;
    step_towards(strafe_anchor_ + across * (strafe_dir_ * reach), move_speed * 0.6f);
}

void CharacterMotor::play_by_itself(host::Object& target) {
    const double now = host::time::now();
    const bool seen = in_sight(target);
    // Compared with the last frame's sight and target, so it has to come before those are
    // overwritten below. Coming back into sight or switching enemy starts the reaction time anew.
    if (seen && (!was_seen_ || last_target_.get() != &target)) react_until_ = now + reaction_time();
    was_seen_ = seen;
    last_target_ = &target;
    // Moving comes before aiming, so the aim is worked out from the new position.
    autoplay_move(target, seen);
    // One aim per shot: at the head or the body, off by the aiming error.
    host::Vec3 point = pkg::shooter::aim_point(target);
    // The head roll and the error apply while a shot is due; during the cooldown the character
    // follows the body without wobbling.
    if (now >= next_fire_ && can_act()) {
        if (const host::Collider* head = head_of(target); head && host::random::value() < head_chance())
            point = head->bounds().center;
        const float err = aim_error(host::distance(muzzle_position(), point));
        if (err > 0.0f) point = point + host::random::inside_unit_sphere() * err;
    }
    // The aim must be set before fire() below, which shoots along it.
    aim_at(point);
    const auto* hc = object().get_component<HealthController>();
    // A press a second at most: the heal shows on the health controller, a refused press (no kit) does
    // not.
    if (hc && healButton && host::time::now() >= next_heal_ &&
        static_cast<float>(hc->health()) < healBelow * static_cast<float>(hc->max_health)) {
        next_heal_ = host::time::now() + 1.0;
        if (healButton->can_press()) healButton->press();
    }
    if (grenadeButton && grenadeButton->can_press()) {
        host::Vec3 d = target.transform().position() - transform().position();
        d.y = 0.0f;
        const float dist = host::length(d);
        // Thrown at a group, or at a lone enemy within half the reach. The count includes the
        // target itself, so 2 means one more enemy within 5 m of it. With a reach of 12 m, a lone
        // enemy has to be within 6 m.
        if (dist <= grenadeReach &&
            (enemies_near(target.transform().position(), 5.0f) >= 2 || dist <= grenadeReach * 0.5f))
            grenadeButton->press();
    }
    // Called on each frame in sight; the cooldown inside fire() sets the real rate.
    if (seen && now >= react_until_) fire();
}

void CharacterMotor::on_frame() {
    if (!can_act()) return;
    host::InputService& in = host::input();
    // The stick moves the character in autoplay as well, ahead of the autopilot's own step.
    const host::Vec2 stick = in.axis2(joystick_axis);
    if (stick.x != 0.0f || stick.y != 0.0f) {
        host::Vec3 fwd = transform().forward();
        fwd.y = 0.0f;
        fwd = host::normalized(fwd);
        // The facing turned a quarter to the right: forward (0, 0, 1) gives (1, 0, 0).
        const host::Vec3 right{fwd.z, 0.0f, -fwd.x};
        const float speed = running() ? run_speed : move_speed;
        const host::Vec3 delta = (right * stick.x + fwd * stick.y) * (speed * host::time::delta());
        if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
            cc->move(delta);
        else
            transform().translate(delta);
    }
    if (autoplay) {
        in_turn_ = true;
        // Cleared at both ends of the turn, because walls and other characters may move between
        // frames while the two end points stay the same.
        sight_memo_.live = false;
        if (host::Object* e = target_enemy())
            play_by_itself(*e);
        else if (host::Object* o = objective())
            go_along_grid(o->transform().position());
        in_turn_ = false;
        sight_memo_.live = false;
    } else if (in.key(fire_key)) {
        fire();
    }
}

void CharacterMotor::DeadPlayerOnFall() {
    // The fall counts once; later calls do nothing, even if the character has been healed or
    // revived since.
    if (fell_) return;
    fell_ = true;
    if (auto* hc = object().get_component<HealthController>(); hc && !hc->is_dead()) hc->set_health(0);
}

void CharacterMotor::hold_run(bool held) {
    // Acting on changes alone matters on disable: a motor that was not holding the run key leaves
    // it alone when something else holds it down.
    if (run_held_ == held) return;
    run_held_ = held;
    host::input().set_key(run_key, held);
}

void CharacterMotor::take_run_button(host::Object* button) {
    // Giving the same button again returns early, so its handlers are not subscribed twice.
    if (run_button_.get() == button) return;
    if (host::Object* old = run_button_.get())
        if (auto* t = old->get_component<host::PointerTarget>()) {
            t->pointer_down.unsubscribe_owner(this);
            t->pointer_up.unsubscribe_owner(this);
        }
    // The old button's release can no longer reach this motor, so a run held through it is ended
    // here.
    hold_run(false);
    run_button_ = button;
    auto* target = button ? button->get_component<host::PointerTarget>() : nullptr;
    // A null button, or one without a pointer target, leaves the motor with no run button
    // handlers, which is how the button is taken away.
    if (!target) return;
    target->pointer_down.subscribe(this, [this] { hold_run(true); });
    target->pointer_up.subscribe(this, [this] { hold_run(false); });
}

}  // namespace pkg::shooter
