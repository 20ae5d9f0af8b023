#include "game/settings/controlHub.h"

namespace game {

HOST_REGISTER(controlHub) {}

}  // namespace game
