/*
 * Turns each disable into an explicit hide of the object itself.
 */
#include "game/arena/DisableObjWhenDisabledScript.h"

namespace game {

HOST_REGISTER(DisableObjWhenDisabledScript) {}

void DisableObjWhenDisabledScript::on_disable() {
    object().set_shown(false);
}

}  // namespace game
