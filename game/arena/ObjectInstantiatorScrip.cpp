/*
 * Spawns the effect on enable and keeps no reference to it, so nothing here moves or removes the
 * copy.
 */
#include "game/arena/ObjectInstantiatorScrip.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(ObjectInstantiatorScrip) {
    r.field<&ObjectInstantiatorScrip::coinExplosion>("coinExplosion");
}

void ObjectInstantiatorScrip::on_enable() {
    host::instantiate(coinExplosion, transform().position(), transform().rotation());
}

}  // namespace game
