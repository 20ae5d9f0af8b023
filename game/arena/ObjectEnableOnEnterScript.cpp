/*
 * Works as a one-shot trigger: the first collider tagged Player applies toSet to the list, and
 * done_ blocks later entries.
 */
#include "game/arena/ObjectEnableOnEnterScript.h"

#include "game/common/shown.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(ObjectEnableOnEnterScript) {
    r.field<&ObjectEnableOnEnterScript::objectToEnable>("objectToEnable");
    r.field<&ObjectEnableOnEnterScript::toSet>("toSet");
}

// Other colliders return before done_ is set, so they do not use up the single shot.
void ObjectEnableOnEnterScript::on_trigger_enter(host::Collider& other) {
    if (done_ || !other.object().compare_tag("Player")) return;
    done_ = true;
    set_shown(objectToEnable, toSet);
}

}  // namespace game
