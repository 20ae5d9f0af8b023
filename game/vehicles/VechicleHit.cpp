/*
 * Deals a vehicle's damage to tagged objects, plays a pedestrian's reaction to a bump and swaps a
 * destroyed car for a wreck. VechicleHit accepts contacts by the route collisionMethod names;
 * single hits land at once, while with continuousDamage the contacts gather in targets and
 * on_frame hits them at intervals. CarDamageScripts takes hits through take_hit, which lowers the
 * count its on_frame watches.
 */
#include "game/vehicles/VechicleHit.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/traffic/RoadNode.h"

namespace game {

HOST_REGISTER(VechicleHit) {
    r.field<&VechicleHit::damage>("damage");
    r.field<&VechicleHit::overrideDamageSender>("overrideDamageSender");
    r.field<&VechicleHit::tags>("tags");
    r.field<&VechicleHit::continuousDamage>("continuousDamage");
    r.field<&VechicleHit::damageFrequency>("damageFrequency").range(0.0, 3600.0);
    r.state<&VechicleHit::targets>("targets");
    r.state<&VechicleHit::disabledTarget>("disabledTarget");
    r.state<&VechicleHit::currentTime>("currentTime");
    r.field<&VechicleHit::onHit>("onHit");
    r.field<&VechicleHit::collisionMethod>("collisionMethod");
    r.field<&VechicleHit::part>("part");
    r.state<&VechicleHit::collisionEvents>("collisionEvents");
    r.op<&VechicleHit::ClearTargets>("ClearTargets");
    r.op<&VechicleHit::OnParticleCollision>("OnParticleCollision");
}

HOST_REGISTER(HitDetection) {
    r.field<&HitDetection::civilianHealth>("civilianHealth");
    r.field<&HitDetection::animator>("animator");
}

HOST_REGISTER(CarDamageScripts) {
    r.state<&CarDamageScripts::Damage>("Damage");
    r.field<&CarDamageScripts::DamageCar>("DamageCar");
    r.field<&CarDamageScripts::mainParent>("mainParent");
    r.state<&CarDamageScripts::isCarDestroy>("isCarDestroy");
}

// ---- the damage dealer ----------------------------------------------------------------------------------

bool VechicleHit::listed(const host::Object& o) const {
    return std::find(tags.begin(), tags.end(), o.tag()) != tags.end();
}

bool VechicleHit::is_target(const host::Collider& c) const {
    return std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.get() == &c; });
}

void VechicleHit::ApplyDamage(host::Collider& target, host::Vec3 hitPoint) {
    // Works on a copy, so the sender, receiver and position of one hit do not leak into the
    // configured damage.
    pkg::shooter::DamageInfo hit = damage;
    hit.hitReaction = true;
    hit.sender = overrideDamageSender ? overrideDamageSender : host::Ref<host::Object>(&object());
    hit.hitPosition = hitPoint;
    hit.receiver = &target.object();
    pkg::shooter::apply_damage(target.object(), hit);
}

void VechicleHit::ClearTargets() {
    targets.clear();
    disabledTarget.clear();
}

void VechicleHit::on_trigger_enter(host::Collider& other) {
    if (collisionMethod != CollisionMethod::trigger) return;
    host::Ref<host::Collider> ref(&other);
    if (continuousDamage && listed(other.object()) && !is_target(other)) {
        targets.push_back(ref);
    } else if (listed(other.object())) {
        onHit.raise(&other);
        // Looked up again after onHit, because a listener may have removed the collider.
        if (host::Collider* c = ref.get()) ApplyDamage(*c, transform().position());
    }
}

void VechicleHit::OnParticleCollision(host::Ref<host::Collider> ref) {
    host::Collider* other = ref.get();
    if (collisionMethod != CollisionMethod::particle || !other) return;
    collisionEvents.push_back(ref);
    if (continuousDamage) {
        if (listed(other->object()) && !is_target(*other)) targets.push_back(ref);
    } else if (listed(other->object())) {
        onHit.raise(other);
        if (host::Collider* c = ref.get()) ApplyDamage(*c, transform().position());
    }
}

void VechicleHit::on_trigger_exit(host::Collider& other) {
    // Single collision hits never fill targets, so there is nothing to take out.
    if (collisionMethod == CollisionMethod::collision && !continuousDamage) return;
    if (!listed(other.object())) return;
    // Also sweeps out references whose collider no longer exists.
    std::erase_if(targets, [&](const auto& t) { return t.get() == &other || !t; });
}

void VechicleHit::on_collision_enter(host::Collision& c) {
    if (collisionMethod != CollisionMethod::collision || continuousDamage || !c.collider || !c.object) return;
    // Only impacts above 6 count, and the hit carries the real contact point, where the other
    // routes pass this object's own position.
    if (host::length(c.relative_velocity) > 6.0f && listed(*c.object)) ApplyDamage(*c.collider, c.point);
}

void VechicleHit::on_frame() {
    if (!continuousDamage || targets.empty()) return;
    // damageFrequency is the gap between rounds, so a larger value means fewer hits. The frame
    // that brings the timer to zero or below still returns; the round comes on the next frame. The
    // timer stands still while targets is empty.
    if (currentTime > 0.0f) {
        currentTime -= host::time::delta();
        return;
    }
    currentTime = damageFrequency;
    disabledTarget.clear();
    // Hit targets removed meanwhile are dropped, never dereferenced.
    const auto snapshot = targets;
    // Walks a copy, because listeners and damage can change targets during the loop, for example
    // through ClearTargets.
    for (const auto& t : snapshot) {
        host::Collider* c = t.get();
        if (!c || !c->is_active()) {
            disabledTarget.push_back(t);
            continue;
        }
        onHit.raise(c);
        if (host::Collider* still = t.get()) ApplyDamage(*still, transform().position());
    }
    // Targets found inactive are dropped as well, so they must make contact again before they are
    // hit again.
    std::erase_if(targets, [&](const auto& t) {
        return !t || std::any_of(disabledTarget.begin(), disabledTarget.end(),
                                 [&](const auto& d) { return d == t; });
    });
}

// ---- the pedestrian's bump ------------------------------------------------------------------------------

void HitDetection::on_collision_enter(host::Collision& c) {
    if (!c.object || !c.object->compare_tag("PlayerCar")) return;
    // Bumps from 3 up to, but not including, 14 get the reaction, and only at a health of exactly
    // 100.
    const float speed = host::length(c.relative_velocity);
    host::log(host::cat("relativeVelocity", speed));
    // Harder hits are the damage dealer's.
    if (speed >= 14.0f || speed < 3.0f || civilianHealth != 100) return;
    if (auto* walker = object().get_component<pkg::traffic::PedestrianController>()) walker->slow = true;
    if (host::Animator* a = animator.get()) {
        a->set_int("Speed", 0);
        a->set_bool("HitByCar", true);
    }
    // 100 becomes 50, which fails the health check above, so later bumps are ignored unless the
    // health is set back.
    civilianHealth -= 50;
    start_sequence(Recover());
}

host::Sequence HitDetection::Recover() {
    // Five seconds of stagger, then twenty of running; slow stays set until the end. The animator
    // and walker are fetched anew after each wait, since either may be gone by then.
    co_await host::wait(5.0);
    if (host::Animator* a = animator.get()) a->set_bool("HitByCar", false);
    if (auto* walker = object().get_component<pkg::traffic::PedestrianController>()) walker->run = true;
    co_await host::wait(20.0);
    if (auto* walker = object().get_component<pkg::traffic::PedestrianController>()) {
        walker->run = false;
        walker->slow = false;
    }
}

// ---- the wreck ------------------------------------------------------------------------------------------

void CarDamageScripts::take_hit(const pkg::shooter::DamageInfo& hit) {
    // Integer division: a hit of 45 takes 4 points, and a hit of 7 gives 0, raised to 1. From 50,
    // a total of 49 points brings the count to 1, where on_frame makes the wreck.
    Damage -= std::max(1, hit.damage / 10);
}

void CarDamageScripts::on_frame() {
    // A count above 1 rearms the flag, so a car whose Damage is reset by on_enable can be wrecked
    // again.
    if (Damage > 1) {
        isCarDestroy = false;
        return;
    }
    if (isCarDestroy) return;
    // Set before the lookup below, so the wreck is made once per destruction and a missing
    // mainParent is not retried each frame.
    isCarDestroy = true;
    host::Object* car = mainParent.get();
    if (!car) return;
    if (host::Object* wreck =
            host::instantiate(DamageCar, car->transform().position(), car->transform().rotation()))
        host::remove(wreck, 2.0);
    // The car is hidden, not removed, and can be shown again later.
    car->set_shown(false);
}

void CarDamageScripts::on_trigger_enter(host::Collider& other) {
    // Only logs; the damage count changes through take_hit.
    if (other.object().compare_tag("Bullet")) host::log("BulletHit");
}

}  // namespace game
