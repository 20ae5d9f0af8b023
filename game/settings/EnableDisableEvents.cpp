/*
 * Turns the enable and disable callbacks into two events, so a scene can bind reactions to them
 * without code.
 */
#include "game/settings/EnableDisableEvents.h"

#include "host/animation.h"

namespace game {

HOST_REGISTER(EnableDisableEvents) {
    r.field<&EnableDisableEvents::OnEnableEvents>("OnEnableEvents");
    r.field<&EnableDisableEvents::OnDisableEvents>("OnDisableEvents");
}

void EnableDisableEvents::on_enable() {
    OnEnableEvents.raise();
}

void EnableDisableEvents::on_disable() {
    OnDisableEvents.raise();
}

}  // namespace game
