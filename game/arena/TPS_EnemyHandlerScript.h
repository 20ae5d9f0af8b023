#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace pkg::shooter {
class AIShooter;
class AIWeaponHandler;
}  // namespace pkg::shooter

namespace game {

// The game's part of every bot: its maximum health, look, health bar, death smoke and coin effect.
class TPS_EnemyHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TPS_EnemyHandlerScript, host::Behaviour)
public:
    host::Ref<host::Image> enemyHealthBar;
    int health = 120;
    host::Ref<pkg::shooter::AIShooter> enemyHandler;
    host::Ref<host::Object> hCanvas;
    host::Ref<host::Text> healthPercentage;
    std::vector<host::Ref<host::Object>> heads;
    host::Ref<host::Renderer> body;
    std::vector<const host::Material*> bodyMat;
    std::vector<host::Ref<host::Object>> smokes;
    host::Ref<host::Object> coinEffect;
    host::Ref<pkg::shooter::AIWeaponHandler> AIShooterManager;
    bool isSolo = false;
    bool isIKEnabled = true;

    void on_create() override;
    void on_enable() override;

    // Sets the bot's maximum health and passes it to its AI at once (a spawner sets it after the copy's
    // enabled call has run).
    void SetHealth(int value);
    void SetPlayerLook();
    void SetRandomSmoke();
    void CancelDance();
    void EnableCoinEffect();

private:
    pkg::shooter::AIShooter* ai();
};

// Marks an enemy's head collider.
class EnemyHeadshot : public host::Behaviour {
    HOST_COMPONENT(EnemyHeadshot, host::Behaviour)
};

}  // namespace game
