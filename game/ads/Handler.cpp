#include "game/ads/Handler.h"

namespace game {

HOST_REGISTER(Handler) {}

}  // namespace game
