#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

class GameManagerScript;
class MMStatsHolder;

// Arena waves: puts the player on a spawn point and sends enemies two or three at a time until the
// level's total has been sent.
class SoloModeHandlerScript : public host::Behaviour {
    HOST_COMPONENT(SoloModeHandlerScript, host::Behaviour)
public:
    int selectedLevelCount = 0;
    int enemiesInSelectedLevel = 0;
    host::Ref<GameManagerScript> GM;
    host::Ref<MMStatsHolder> msh;
    host::Ref<host::Object> PSpawnHolder;
    host::Ref<host::Object> SSpawnHolder;
    int maxEnemiesToBeSpawn = 4;
    int aliveEnemies = 0;
    int killedEnemies = 0;
    int onHoldEnemies = 0;
    std::vector<host::Ref<host::Object>> EnemiesSpawnPoints;
    bool allEnemiesSpawned = false;

    void on_enable() override;

    void SpawnPlayerOnRandomPlace();
    // A wave: two or three enemies from the stock. An enemy whose copy cannot be made stays in the stock;
    // after three such failures the wave stops and another follows in 3 s.
    void SpawnEnemy();
    void UpdateEnemySpawnPoints();
    // False, with a log line, when no copy was made.
    bool CreateEnemy();
    void ShowMissionCompleteScreen();

    // A bot's health for a level: 20..49 + 15 per level + 150, and 1100 past 1000.
    static int EnemyHealth(int level, int roll);
};

}  // namespace game
