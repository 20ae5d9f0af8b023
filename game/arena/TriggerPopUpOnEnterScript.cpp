/*
 * Shows a message and swaps two objects the first time a collider tagged "Player" enters the
 * trigger. The swap happens even when there is no UI manager to show the message.
 */
#include "game/arena/TriggerPopUpOnEnterScript.h"

#include "game/arena/UIManagerScript.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(TriggerPopUpOnEnterScript) {
    r.field<&TriggerPopUpOnEnterScript::message>("message");
    r.field<&TriggerPopUpOnEnterScript::objToEnable>("objToEnable");
    r.field<&TriggerPopUpOnEnterScript::objToDisable>("objToDisable");
}

void TriggerPopUpOnEnterScript::on_trigger_enter(host::Collider& other) {
    if (done_ || !other.object().compare_tag("Player")) return;
    // Nothing here clears the flag, so each instance fires at most once.
    done_ = true;
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->TriggerPopUpMessage(message);
    set_shown(objToEnable, true);
    set_shown(objToDisable, false);
}

}  // namespace game
