#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The breakable candy of one level: counts its broken pieces and wins at `winObjects`.
class candy : public host::Behaviour {
    HOST_COMPONENT(candy, host::Behaviour)
public:
    static host::ClassSlot<candy> instance;

    std::vector<host::Ref<host::Object>> allObjects;
    int winObjects = 0;
    int countBreak = 0;

    void levelCompleted();

    void on_create() override;
};

}  // namespace game
