#include "game/stunt/levelCompleteCars.h"

#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/checked.h"

namespace game {

HOST_REGISTER(levelCompleteCars) {
    r.field<&levelCompleteCars::allCars>("allCars");
}

void levelCompleteCars::on_enable() {
    set_shown(allCars, false);
    // A car index past the list shows none.
    if (const auto* car = host::at(allCars, host::prefs().get_int(key::Car, 0))) set_shown(*car, true);
}

}  // namespace game
