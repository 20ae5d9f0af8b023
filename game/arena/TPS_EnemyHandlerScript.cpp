/*
 * Applies the game's settings to a bot by driving its AI, weapon handler, renderer and linked
 * objects. Creation finds the weapon handler; each enable then passes on the maximum health, picks
 * a look if there is a body renderer, and may switch hand IK off. The remaining operations act at
 * once on the same references.
 */
#include "game/arena/TPS_EnemyHandlerScript.h"

#include "game/common/pick.h"
#include "game/common/shown.h"
#include "host/World.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/WeaponHandler.h"

namespace game {

HOST_REGISTER(TPS_EnemyHandlerScript) {
    r.field<&TPS_EnemyHandlerScript::enemyHealthBar>("enemyHealthBar");
    r.field<&TPS_EnemyHandlerScript::health>("health");
    r.field<&TPS_EnemyHandlerScript::enemyHandler>("enemyHandler");
    r.field<&TPS_EnemyHandlerScript::hCanvas>("hCanvas");
    r.field<&TPS_EnemyHandlerScript::healthPercentage>("healthPercentage");
    r.field<&TPS_EnemyHandlerScript::heads>("heads");
    r.field<&TPS_EnemyHandlerScript::body>("body");
    r.field<&TPS_EnemyHandlerScript::bodyMat>("bodyMat");
    r.field<&TPS_EnemyHandlerScript::smokes>("smokes");
    r.field<&TPS_EnemyHandlerScript::coinEffect>("coinEffect");
    r.field<&TPS_EnemyHandlerScript::isSolo>("isSolo");
    r.field<&TPS_EnemyHandlerScript::isIKEnabled>("isIKEnabled");
    r.state<&TPS_EnemyHandlerScript::AIShooterManager>("AIShooterManager");
    r.op<&TPS_EnemyHandlerScript::SetHealth>("SetHealth");
    r.op<&TPS_EnemyHandlerScript::SetPlayerLook>("SetPlayerLook");
    r.op<&TPS_EnemyHandlerScript::SetRandomSmoke>("SetRandomSmoke");
    r.op<&TPS_EnemyHandlerScript::CancelDance>("CancelDance");
    r.op<&TPS_EnemyHandlerScript::EnableCoinEffect>("EnableCoinEffect");
}

HOST_REGISTER(EnemyHeadshot) {}

// Looks the AI up on the same object when enemyHandler isn't set, and keeps it; a failed lookup is
// tried again on the next call.
pkg::shooter::AIShooter* TPS_EnemyHandlerScript::ai() {
    if (!enemyHandler) enemyHandler = object().get_component<pkg::shooter::AIShooter>();
    return enemyHandler.get();
}

void TPS_EnemyHandlerScript::on_create() {
    AIShooterManager = object().get_component_in_children<pkg::shooter::AIWeaponHandler>(true);
}

void TPS_EnemyHandlerScript::on_enable() {
    if (pkg::shooter::AIShooter* a = ai()) a->set_max_health(health);
    if (body) SetPlayerLook();
    // Only solo bots with isIKEnabled off have hand IK switched off here; CancelDance turns it on
    // again for solo bots.
    if (isSolo && !isIKEnabled && AIShooterManager) AIShooterManager->set_hand_ik(false);
}

void TPS_EnemyHandlerScript::SetHealth(int value) {
    // Stored as well as passed on, because on_enable sends health again: otherwise a later enable
    // would put back the old value, such as the default 120.
    health = value;
    if (pkg::shooter::AIShooter* a = ai()) a->set_max_health(value);
}

void TPS_EnemyHandlerScript::SetPlayerLook() {
    if (const host::Ref<host::Object>* head = pick(heads)) set_shown(*head, true);
    // The empty check has to come first, since the result of pick is dereferenced without a null
    // test.
    if (body && !bodyMat.empty()) body->set_material(0, *pick(bodyMat));
}

void TPS_EnemyHandlerScript::SetRandomSmoke() {
    if (const host::Ref<host::Object>* smoke = pick(smokes)) set_shown(*smoke, true);
}

void TPS_EnemyHandlerScript::CancelDance() {
    if (!isSolo) return;
    if (AIShooterManager) AIShooterManager->set_hand_ik(true);
    if (auto* a = object().get_component_in_children<host::Animator>()) a->set_trigger("DanceCancel");
}

void TPS_EnemyHandlerScript::EnableCoinEffect() {
    set_shown(coinEffect, true);
}

}  // namespace game
