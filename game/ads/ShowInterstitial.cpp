/*
 * Registers the component with the host, adding no fields or operations.
 */
#include "game/ads/ShowInterstitial.h"

namespace game {

HOST_REGISTER(ShowInterstitial) {}

}  // namespace game
