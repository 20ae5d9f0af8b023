/*
 * Gives animation events a registered operation that disables the legacy animation component on
 * the same object, if there is one.
 */
#include "game/arena/AnimationEventTriggererScript.h"

#include "host/animation.h"

namespace game {

HOST_REGISTER(AnimationEventTriggererScript) {
    r.op<&AnimationEventTriggererScript::DisableAnimation>("DisableAnimation");
}

void AnimationEventTriggererScript::DisableAnimation() {
    if (auto* a = object().get_component<host::LegacyAnimation>()) a->set_enabled(false);
}

}  // namespace game
