/*
 * The first instance to claim the empty slot keeps its object across scene loads; a later one gets
 * neither.
 */
#include "game/profile/BoolChecking.h"

#include "host/World.h"

namespace game {

host::ClassSlot<BoolChecking> BoolChecking::instance;

HOST_REGISTER(BoolChecking) {
    r.slot<&BoolChecking::instance>("instance");
    r.field<&BoolChecking::isFirstTime>("isFirstTime");
}

void BoolChecking::on_create() {
    if (instance.claim_if_empty(this)) host::keep_across_loads(&object());
}

}  // namespace game
