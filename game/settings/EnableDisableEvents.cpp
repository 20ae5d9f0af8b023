#include "game/settings/EnableDisableEvents.h"

#include "host/animation.h"

namespace game {

HOST_REGISTER(EnableDisableEvents) {
    r.field<&EnableDisableEvents::OnEnableEvents>("OnEnableEvents");
    r.field<&EnableDisableEvents::OnDisableEvents>("OnDisableEvents");
}

HOST_REGISTER(ChnageAnim) {
    r.field<&ChnageAnim::anim>("anim");
    r.op<&ChnageAnim::ChangeAnim>("ChangeAnim");
}

void EnableDisableEvents::on_enable() {
    OnEnableEvents.raise();
}

void EnableDisableEvents::on_disable() {
    OnDisableEvents.raise();
}

void ChnageAnim::ChangeAnim(int i) {
    host::Animator* a = anim.get();
    if (!a) a = object().get_component<host::Animator>();
    if (a) a->set_int("AnimationType", i);
}

}  // namespace game
