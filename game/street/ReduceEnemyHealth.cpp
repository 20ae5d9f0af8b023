/*
 * Keeps a health count that drops by 10 whenever a "Human" collider enters the trigger; hits from
 * the shooter package reach the same Damage method through take_hit.
 */
#include "game/street/ReduceEnemyHealth.h"

#include "host/log.h"
#include "host/physics.h"

namespace game {

host::Event<int> ReduceEnemyHealth::OnHealthChange;

HOST_REGISTER(ReduceEnemyHealth) {
    r.field<&ReduceEnemyHealth::maxHealth_>("maxHealth").range(0, 1000000);
    r.field<&ReduceEnemyHealth::enemy>("enemy");
    r.state<&ReduceEnemyHealth::Health_>("Health");
    r.op<&ReduceEnemyHealth::Damage>("Damage");
}

void ReduceEnemyHealth::on_first_frame() {
    // Replaces whatever Damage or SetHealth left before the first frame.
    Health_ = maxHealth_;
}

void ReduceEnemyHealth::Damage(int damageAmount) {
    // There is no floor: 5 less 10 is stored as -5.
    Health_ -= damageAmount;
    host::log(host::cat("Health", Health_));
}

void ReduceEnemyHealth::on_trigger_enter(host::Collider& other) {
    if (other.object().compare_tag("Human")) Damage(10);
}

}  // namespace game
