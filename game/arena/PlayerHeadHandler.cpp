/*
 * Registers the two object lists by name and adds no logic.
 */
#include "game/arena/PlayerHeadHandler.h"

namespace game {

HOST_REGISTER(PlayerHeadHandler) {
    r.field<&PlayerHeadHandler::objToEnable>("objToEnable");
    r.field<&PlayerHeadHandler::ObjToDisable>("ObjToDisable");
}

}  // namespace game
