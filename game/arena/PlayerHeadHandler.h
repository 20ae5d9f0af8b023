#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Object lists a level keeps beside the player's head; it has no behaviour of its own.
class PlayerHeadHandler : public host::Behaviour {
    HOST_COMPONENT(PlayerHeadHandler, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objToEnable;
    std::vector<host::Ref<host::Object>> ObjToDisable;
};

}  // namespace game
