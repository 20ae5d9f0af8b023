/*
 * Keeps health and the dead flag in step. Damage, healing and direct setting all end in
 * set_health, which detects the step from alive to dead and reports it once, to the rules first
 * and to listeners second. Either may remove the controller, so weak references guard what follows
 * those calls.
 */
#include "packages/shooter/HealthController.h"

#include <algorithm>
#include <limits>

#include "packages/shooter/Rules.h"

namespace pkg::shooter {

host::ClassSlot<HealthController> HealthController::instance;

HOST_REGISTER(HealthController) {
    r.slot<&HealthController::instance>("instance");
    r.field<&HealthController::max_health>("maxHealth").range(1, 1000000000);
    r.field<&HealthController::shootByID>("shootByID");
    r.field<&HealthController::shooterID>("shooterID");
    r.field<&HealthController::isHelath>("isHelath");
    r.field<&HealthController::onDead>("onDead");
    r.field<&HealthController::onDamage>("onDamage");
    r.state<&HealthController::health_>("health");
    r.state<&HealthController::dead_>("isDead");
    r.op<&HealthController::SetHealth>("SetHealth");
    r.op<&HealthController::TakeDamage>("TakeDamage");
}

void HealthController::on_create() {
    instance.claim_if_empty(this);
    // A maximum set before creation (by a bot's own enabled call) has already filled the health.
    if (!created_) health_ = max_health;
    created_ = true;
}

void HealthController::set_health(int value) {
    health_ = value;
    // While dead, a value of 0 or less is stored without a second death; a value above 0 revives.
    // The flag is set before the rules run, so a rule that sets health to 0 again returns here
    // instead of recursing.
    if (dead_ || value > 0) {
        if (dead_ && value > 0) dead_ = false;
        return;
    }
    dead_ = true;
    ++deaths_;
    host::Ref<HealthController> self(this);
    rules().on_death(*this);
    if (!self) return;
    onDead.raise(&object());
}

void HealthController::take_damage(int amount) {
    if (dead_ || amount <= 0) return;
    damage_taken_ += amount;
    host::Ref<HealthController> self(this);
    const long long next = static_cast<long long>(health_) - amount;
    set_health(static_cast<int>(std::max<long long>(next, std::numeric_limits<int>::min())));
    if (self) onDamage.raise(amount);
}

void HealthController::add_health(int amount) {
    if (dead_) return;
    // The wider type keeps the sum from overflowing: 2147483600 plus 100 saturates at 2147483647.
    // max_health is no ceiling here, and a negative amount can kill without raising onDamage.
    const long long next = static_cast<long long>(health_) + amount;
    set_health(static_cast<int>(
        std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void HealthController::set_max_health(int value) {
    max_health = std::max(1, value);
    created_ = true;
    if (!dead_) health_ = max_health;
}

}  // namespace pkg::shooter
