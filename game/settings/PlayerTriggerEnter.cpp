/*
 * Registers a component with no fields, operations or callbacks.
 */
#include "game/settings/PlayerTriggerEnter.h"

namespace game {

HOST_REGISTER(PlayerTriggerEnter) {}

}  // namespace game
