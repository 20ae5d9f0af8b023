/*
 * Shows one referenced object on the first frame through the shared set_shown helper.
 */
#include "game/settings/ActivateObjects.h"

#include "game/common/shown.h"

namespace game {

HOST_REGISTER(ActivateObjects) {
    r.field<&ActivateObjects::EnableObj>("EnableObj");
}

void ActivateObjects::on_first_frame() {
    set_shown(EnableObj, true);
}

}  // namespace game
