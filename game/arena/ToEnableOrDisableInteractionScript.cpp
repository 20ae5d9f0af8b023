/*
 * Disables the LegacyAnimation component on its own object when ToSetAnimation is called; without
 * such a component the call does nothing.
 */
#include "game/arena/ToEnableOrDisableInteractionScript.h"

#include "host/animation.h"

namespace game {

HOST_REGISTER(ToEnableOrDisableInteractionScript) {
    r.op<&ToEnableOrDisableInteractionScript::ToSetAnimation>("ToSetAnimation");
}

void ToEnableOrDisableInteractionScript::ToSetAnimation() {
    if (auto* a = object().get_component<host::LegacyAnimation>()) a->set_enabled(false);
}

}  // namespace game
