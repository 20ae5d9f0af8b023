/*
 * Exposes hiding its own object as an operation that can be bound by name.
 */
#include "game/settings/SelfDiable.h"

#include "host/Object.h"

namespace game {

HOST_REGISTER(SelfDiable) {
    r.op<&SelfDiable::DisableGAmeObject>("DisableGAmeObject");
}

void SelfDiable::DisableGAmeObject() {
    object().set_shown(false);
}

}  // namespace game
