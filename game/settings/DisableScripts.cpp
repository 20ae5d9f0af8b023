/*
 * Registers a component with no fields, operations or callbacks.
 */
#include "game/settings/DisableScripts.h"

namespace game {

HOST_REGISTER(DisableScripts) {}

}  // namespace game
