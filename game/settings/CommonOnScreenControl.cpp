/*
 * Registers a component that has no fields, operations or callbacks.
 */
#include "game/settings/CommonOnScreenControl.h"

namespace game {

HOST_REGISTER(CommonOnScreenControl) {}

}  // namespace game
