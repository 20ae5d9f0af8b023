/*
 * The first trigger contact with an object tagged Player hides this object; done_ makes later
 * contacts do nothing, even if it is shown again.
 */
#include "game/arena/DisableObjOnEnterScript.h"

#include "host/physics.h"

namespace game {

HOST_REGISTER(DisableObjOnEnterScript) {}

void DisableObjOnEnterScript::on_trigger_enter(host::Collider& other) {
    if (done_ || !other.object().compare_tag("Player")) return;
    done_ = true;
    object().set_shown(false);
}

}  // namespace game
