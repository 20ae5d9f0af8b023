#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Finds the enemy spawn points (colliders on layer 19) within `radius` of itself.
class EnemySpawningPointDetector : public host::Behaviour {
    HOST_COMPONENT(EnemySpawningPointDetector, host::Behaviour)
public:
    static constexpr int spawn_point_layer = 19;

    float radius = 50.0f;
    std::vector<host::Ref<host::Object>> surroundingEnemies;

    void on_first_frame() override;
    const std::vector<host::Ref<host::Object>>& GetEnemiesSpawningPoints();
};

}  // namespace game
