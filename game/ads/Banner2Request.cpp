#include "game/ads/Banner2Request.h"

namespace game {

HOST_REGISTER(Banner2Request) {}

}  // namespace game
