/*
 * Carries a grenade from request to blast. A throw is first checked, then its landing point is
 * limited along the ground, one grenade is taken off the count, and a sequence waits out the fuse
 * before the blast goes off at the point chosen when it was thrown. Enabling, setting the amount
 * and throwing all refresh the HUD counter; code that writes the amount directly does not.
 */
#include "packages/shooter/GrenadeThrower.h"

#include <algorithm>

#include "host/World.h"
#include "host/log.h"
#include "packages/shooter/Blast.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

HOST_REGISTER(GrenadeCounter) {
    r.field<&GrenadeCounter::label>("label");
    r.op<&GrenadeCounter::UpdateCount>("UpdateCount");
}

void GrenadeCounter::UpdateCount(int current, int max) {
    if (host::Text* t = label.get()) {
        t->text = host::cat(current, "/", max);
        t->color = current == 0 ? host::Color::red() : host::Color::black();
    }
}

HOST_REGISTER(GrenadeThrower) {
    r.state<&GrenadeThrower::amount>("amount").instead("maxAmount");
    r.field<&GrenadeThrower::max_amount>("maxAmount").range(0, 1000);
    r.field<&GrenadeThrower::damage>("damage").range(0, 1000000);
    r.field<&GrenadeThrower::radius>("radius").range(0.0, 100.0);
    r.field<&GrenadeThrower::fuse>("fuse").range(0.0, 60.0);
    r.field<&GrenadeThrower::throw_distance>("throwDistance").range(0.0, 1000.0);
    r.field<&GrenadeThrower::shootByID>("shootByID");
    r.field<&GrenadeThrower::shooterID>("shooterID");
    r.field<&GrenadeThrower::counter>("counter");
    r.field<&GrenadeThrower::onCannotThrow>("onCannotThrow");
    r.state<&GrenadeThrower::thrown_>("thrown");
    r.state<&GrenadeThrower::explosions_>("explosions");
    r.op<&GrenadeThrower::Throw>("Throw");
    r.op<&GrenadeThrower::SetAmount>("SetAmount");
}

void GrenadeThrower::on_enable() {
    amount = max_amount;
    refresh_counter();
}

void GrenadeThrower::refresh_counter() {
    if (GrenadeCounter* c = counter.get()) c->UpdateCount(amount, max_amount);
}

void GrenadeThrower::set_amount(int n) {
    // Negative requests become 0, but nothing caps the count at max_amount: SetAmount(5) with a
    // maximum of 3 shows "5/3".
    amount = std::max(0, n);
    refresh_counter();
}

bool GrenadeThrower::can_throw() const {
    if (!is_active() || amount <= 0) return false;
    const auto* hc = object().get_component<HealthController>();
    return !(hc && hc->is_dead());
}

bool GrenadeThrower::throw_grenade() {
    if (const auto* m = object().get_component<CharacterMotor>()) return throw_at(m->aim_point());
    return throw_at(transform().position() + transform().forward() * throw_distance);
}

bool GrenadeThrower::throw_at(host::Vec3 point) {
    if (!can_throw()) {
        onCannotThrow.raise();
        return false;
    }
    const host::Vec3 from = transform().position();
    // Height is left out, so only ground distance counts against the limit. From the origin, a
    // point at x 30, z 40 is 50 away; with a limit of 20 it becomes x 12, z 16, at the thrower's
    // own height.
    host::Vec3 flat{point.x - from.x, 0.0f, point.z - from.z};
    const float d = host::length(flat);
    if (d > throw_distance) flat = host::normalized(flat) * throw_distance;
    --amount;
    ++thrown_;
    refresh_counter();
    start_sequence(Fuse(host::Vec3{from.x + flat.x, from.y, from.z + flat.z}));
    return true;
}

// The point is taken by value because the sequence outlives the call that started it. Radius and
// damage are read when the fuse ends, so changes made meanwhile apply to grenades already thrown.
host::Sequence GrenadeThrower::Fuse(host::Vec3 at) {
    co_await host::wait(fuse);
    explode(at);
}

void GrenadeThrower::explode(host::Vec3 at) {
    ++explosions_;
    last_blast_ = at;
    // A blast is felt by the whole body: the ground point and a man's height above it.
    blast(object(), at + host::Vec3{0.0f, 1.0f, 0.0f}, radius, damage, shootByID, shooterID);
}

}  // namespace pkg::shooter
