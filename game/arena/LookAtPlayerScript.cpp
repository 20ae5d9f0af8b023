#include "game/arena/LookAtPlayerScript.h"

#include "game/arena/GameManagerScript.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(LookAtPlayerScript) {
    r.state<&LookAtPlayerScript::target>("target").copied();
    r.field<&LookAtPlayerScript::HB>("HB");
    r.field<&LookAtPlayerScript::relativePos>("relativePos");
}

void LookAtPlayerScript::resolve_target() {
    if (target) return;
    // The layout may be shown while the match manager is still being created: look again later.
    if (GameManagerScript* gm = host::shared(GameManagerScript::Instance)) target = gm->player;
}

void LookAtPlayerScript::on_create() {
    resolve_target();
}

void LookAtPlayerScript::on_frame() {
    resolve_target();
    if (!target || !HB) return;
    HB->transform().look_at(target->transform().position());
}

}  // namespace game
