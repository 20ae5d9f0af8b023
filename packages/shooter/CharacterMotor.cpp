#include "packages/shooter/CharacterMotor.h"

#include <cmath>
#include <limits>

#include "host/World.h"
#include "host/input.h"
#include "host/physics.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"

namespace pkg::shooter {

HOST_REGISTER(CharacterMotor) {
    r.field<&CharacterMotor::move_speed>("moveSpeed").range(0.0, 1000.0);
    r.field<&CharacterMotor::joystick_axis>("joystickAxis");
    r.field<&CharacterMotor::fire_key>("fireKey");
    r.field<&CharacterMotor::fire_interval>("fireInterval").range(0.0, 100.0);
    r.field<&CharacterMotor::damage>("damage").range(0, 1000000);
    r.field<&CharacterMotor::range>("range").range(0.0, 1e6);
    r.field<&CharacterMotor::eye_height>("eyeHeight");
    r.field<&CharacterMotor::muzzle>("muzzle");
    r.field<&CharacterMotor::shootByID>("shootByID");
    r.field<&CharacterMotor::shooterID>("shooterID");
    r.field<&CharacterMotor::enemy_tag>("enemyTag");
    r.field<&CharacterMotor::autoplay>("autoplay");
    r.field<&CharacterMotor::onKill>("onKill");
    r.op<&CharacterMotor::Fire>("Fire");
    r.op<&CharacterMotor::SetAutoplay>("SetAutoplay");
}

void CharacterMotor::on_enable() {
    aim_ = transform().forward();
    host::input();
}

bool CharacterMotor::can_act() const {
    const auto* hc = object().get_component<HealthController>();
    return !(hc && hc->is_dead());
}

host::Vec3 CharacterMotor::muzzle_position() const {
    if (muzzle) return muzzle->transform().position();
    return transform().position() + host::Vec3{0.0f, eye_height, 0.0f};
}

void CharacterMotor::aim_at(host::Vec3 point) {
    const host::Vec3 from = muzzle_position();
    const host::Vec3 dir = host::normalized(point - from);
    if (host::sqr_length(dir) > 0.0f) aim_ = dir;
    host::Vec3 flat{point.x - transform().position().x, 0.0f, point.z - transform().position().z};
    if (host::sqr_length(flat) > 1e-8f) transform().set_rotation(host::look_rotation(flat));
}

void CharacterMotor::aim_at(const host::Object& target) {
    aim_at(aim_point(target));
}

bool CharacterMotor::fire() {
    if (!can_act() || host::time::now() < next_fire_) return false;
    ++shots_;
    next_fire_ = host::time::now() + fire_interval;
    host::Ref<CharacterMotor> self(this);
    const ShotResult shot = Projectile::shoot(object(), muzzle_position(), aim_, damage, shootByID, shooterID,
                                              range, std::span<const std::string>(&enemy_tag, 1));
    if (self && shot.killed) onKill.raise(shot.killed);
    return true;
}

host::Object* CharacterMotor::nearest_enemy() const {
    host::Object* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    candidates_.clear();  // the search appends
    world().find_all_with_tag(enemy_tag, candidates_);
    for (host::Object* e : candidates_) {
        auto* hc = e->get_component<HealthController>();
        if (!hc || hc->is_dead()) continue;
        const float d = host::sqr_length(e->transform().position() - transform().position());
        if (d < best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

void CharacterMotor::on_frame() {
    if (!can_act()) return;
    host::InputService& in = host::input();
    const host::Vec2 stick = in.axis2(joystick_axis);
    if (stick.x != 0.0f || stick.y != 0.0f) {
        host::Vec3 fwd = transform().forward();
        fwd.y = 0.0f;
        fwd = host::normalized(fwd);
        const host::Vec3 right{fwd.z, 0.0f, -fwd.x};
        const host::Vec3 delta = (right * stick.x + fwd * stick.y) * (move_speed * host::time::delta());
        if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
            cc->move(delta);
        else
            transform().translate(delta);
    }
    if (autoplay) {
        if (host::Object* e = nearest_enemy()) {
            aim_at(*e);
            fire();
        }
    } else if (in.key(fire_key)) {
        fire();
    }
}

}  // namespace pkg::shooter
