/*
 * Shows a bot's health canvas for two seconds on request and detaches its weapon when asked to
 * drop it. Disabling the component hides the canvas at once, without waiting for the timer.
 */
#include "game/arena/EnemyWrapperScript.h"

#include "game/common/shown.h"
#include "host/World.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(EnemyWrapperScript) {
    r.field<&EnemyWrapperScript::HBCanvas>("HBCanvas");
    r.field<&EnemyWrapperScript::hBar>("hBar");
    r.field<&EnemyWrapperScript::maxAmount>("maxAmount");
    r.state<&EnemyWrapperScript::currentHealth>("currentHealth").copied();
    r.field<&EnemyWrapperScript::enemyWeapon>("enemyWeapon");
    r.field<&EnemyWrapperScript::Enemy>("Enemy");
    r.op<&EnemyWrapperScript::EnablingPlayerHBCanvas>("EnablingPlayerHBCanvas");
    r.op<&EnemyWrapperScript::AutoDisableCanvas>("AutoDisableCanvas");
    r.op<&EnemyWrapperScript::DropEnemyGun>("DropEnemyGun");
    r.op<&EnemyWrapperScript::ChangeLayers>("ChangeLayers");
}

void EnemyWrapperScript::on_create() {
    currentHealth = maxAmount;
}

void EnemyWrapperScript::on_disable() {
    set_shown(HBCanvas, false);
}

void EnemyWrapperScript::EnablingPlayerHBCanvas() {
    set_shown(HBCanvas, true);
    invoke("AutoDisableCanvas", 2.0);
}

void EnemyWrapperScript::AutoDisableCanvas() {
    set_shown(HBCanvas, false);
}

void EnemyWrapperScript::DropEnemyGun() {
    host::Object* weapon = enemyWeapon.get();
    if (weapon) {
        // No longer kinematic, the weapon is moved by physics; detached, it stops following the
        // bot and has its own five seconds before removal.
        if (auto* rb = weapon->get_component<host::Rigidbody>()) rb->is_kinematic = false;
        weapon->set_parent(nullptr);
        host::remove(weapon, 5.0);
    }
    ChangeLayers(Enemy.get(), 0);
    // Once detached, the weapon is outside Enemy's hierarchy and needs its own walk; ChangeLayers
    // ignores a null.
    ChangeLayers(weapon, 0);
}

void EnemyWrapperScript::ChangeLayers(host::Object* go, int layer) {
    if (!go) return;
    go->set_layer(layer);
    for (host::Object* c : go->children()) ChangeLayers(c, layer);
}

}  // namespace game
