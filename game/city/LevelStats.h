#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A story stage of the city (one on each stage object the director lists in its _LevelStats).
class LevelStats : public host::Behaviour {
    HOST_COMPONENT(LevelStats, host::Behaviour)
public:
    static host::ClassSlot<LevelStats> instance;
    float time = 0.0f;
    int pointsToWin = 0;
    std::vector<float> scenesTime;
    std::vector<host::Ref<host::Object>> objectives;
    host::Ref<host::Object> PlayerspawnPoints;
    std::string missionObject;
    std::vector<host::Ref<host::Object>> DisableObject;
    float enemyCount = 0.0f;
    bool Level_1 = false;

    void on_enable() override;
    void on_first_frame() override;
};

}  // namespace game
