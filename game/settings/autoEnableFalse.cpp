/*
 * Reuses the wait from DisableObject with a delay fixed in code.
 */
#include "game/settings/autoEnableFalse.h"

#include "game/settings/DisableObject.h"

namespace game {

HOST_REGISTER(autoEnableFalse) {}

void autoEnableFalse::on_enable() {
    start_sequence(HideSelfAfter(this, 1.0));
}

}  // namespace game
