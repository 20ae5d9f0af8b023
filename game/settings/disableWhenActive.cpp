#include "game/settings/disableWhenActive.h"

#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(disableWhenActive) {
    r.field<&disableWhenActive::particles>("particles");
}

HOST_REGISTER(SelfDiable) {
    r.op<&SelfDiable::DisableGAmeObject>("DisableGAmeObject");
}

HOST_REGISTER(ActivateObjects) {
    r.field<&ActivateObjects::EnableObj>("EnableObj");
}

void disableWhenActive::on_enable() {
    // Removing an effect already gone does nothing.
    if (host::Object* p = particles.get()) host::remove(p, 1.0);
}

void SelfDiable::DisableGAmeObject() {
    object().set_shown(false);
}

void ActivateObjects::on_first_frame() {
    set_shown(EnableObj, true);
}

}  // namespace game
