/*
 * Takes hits through a bindable operation, counts the explosions as saved state and places each
 * one at the barrel's position.
 */
#include "game/street/BarrelExplotionHandlerScript.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(BarrelExplotionHandlerScript) {
    r.field<&BarrelExplotionHandlerScript::health>("health");
    r.field<&BarrelExplotionHandlerScript::explosion>("explosion");
    r.state<&BarrelExplotionHandlerScript::explosions_>("explosions");
    r.op<&BarrelExplotionHandlerScript::DoDamageExplodeBarrel>("DoDamageExplodeBarrel");
}

void BarrelExplotionHandlerScript::DoDamageExplodeBarrel() {
    health -= hit_damage;
    // Zero itself explodes: a health of 40 goes to 20, then to 0 on the second hit.
    if (health > 0.0f) return;
    ++explosions_;
    host::instantiate(explosion, transform().position(), host::Quat{});
}

}  // namespace game
