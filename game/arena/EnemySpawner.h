#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

class GameManagerScript;

// A spawner placed in a designed layout: releases one enemy after a delay, or once the match's kills
// reach a number.
class EnemySpawner : public host::Behaviour {
    HOST_COMPONENT(EnemySpawner, host::Behaviour)
public:
    host::TemplateRef enemyTemplate;
    float spawnTime = 0.0f;
    // The most a spawned enemy may get: an int, and the health controller's own maximum.
    static constexpr float kMaxHealth = 1e9f;
    float health = 50.0f;
    bool isKillBaseEnabler = false;
    bool isOnce = false;
    int spawnAfterNoOfKills = 0;
    bool isRandom = false;
    bool isPistol = false;
    bool isShotgun = false;
    bool isAssault = false;
    bool isRifle = false;
    bool isBoss = false;
    host::Ref<GameManagerScript> GM;

    void on_create() override;
    void on_enable() override;
    void on_frame() override;

private:
    host::Sequence Spawn();
    bool triggered_ = false;
};

}  // namespace game
