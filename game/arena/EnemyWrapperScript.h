/*
 * Declares the references and health values behind a bot's health canvas and weapon drop, with the
 * operations that show, hide and drop them.
 */
#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A bot's health bar and weapon drop.
class EnemyWrapperScript : public host::Behaviour {
    HOST_COMPONENT(EnemyWrapperScript, host::Behaviour)
public:
    host::Ref<host::Object> HBCanvas;
    host::Ref<host::Image> hBar;
    // Copied to currentHealth in on_create, so later changes do not reach it.
    float maxAmount = 100.0f;
    float currentHealth = 100.0f;
    host::Ref<host::Object> enemyWeapon;
    host::Ref<host::Object> Enemy;

    void on_create() override;
    void on_disable() override;
    void EnablingPlayerHBCanvas();
    void AutoDisableCanvas();
    void DropEnemyGun();
    void ChangeLayers(host::Object* go, int layer);
};

}  // namespace game
