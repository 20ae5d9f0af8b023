#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The car on the level-complete panel: the selected one of its display cars.
class levelCompleteCars : public host::Behaviour {
    HOST_COMPONENT(levelCompleteCars, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> allCars;

    void on_enable() override;
};

}  // namespace game
