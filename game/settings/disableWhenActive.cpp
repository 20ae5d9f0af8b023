#include "game/settings/disableWhenActive.h"

#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(disableWhenActive) {
    r.field<&disableWhenActive::particles>("particles");
}

void disableWhenActive::on_enable() {
    // Removing an effect already gone does nothing.
    if (host::Object* p = particles.get()) host::remove(p, 1.0);
}

}  // namespace game
