/*
 * Registers the component with the host, with no fields, state or operations.
 */
#include "game/arena/ShootingBillBoardScript.h"

namespace game {

HOST_REGISTER(ShootingBillBoardScript) {}

}  // namespace game
