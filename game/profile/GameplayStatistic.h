#pragma once

#include "host/Component.h"

namespace game {

// Writes the arena shooter's first-run values once per profile (every enable when isCleared is set).
class GameplayStatistic : public host::Behaviour {
    HOST_COMPONENT(GameplayStatistic, host::Behaviour)
public:
    bool isCleared = false;

    void on_enable() override;
};

}  // namespace game
