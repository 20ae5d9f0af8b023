/*
 * Registers a component with no fields, operations or callbacks.
 */
#include "game/settings/ViewDragScriptHandler.h"

namespace game {

HOST_REGISTER(ViewDragScriptHandler) {}

}  // namespace game
