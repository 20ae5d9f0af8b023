/*
 * Forwards an integer to an animator, which is looked up on each call; with no animator the call
 * does nothing.
 */
#include "game/settings/ChnageAnim.h"

#include "host/animation.h"

namespace game {

HOST_REGISTER(ChnageAnim) {
    r.field<&ChnageAnim::anim>("anim");
    r.op<&ChnageAnim::ChangeAnim>("ChangeAnim");
}

void ChnageAnim::ChangeAnim(int i) {
    host::Animator* a = anim.get();
    if (!a) a = object().get_component<host::Animator>();
    if (a) a->set_int("AnimationType", i);
}

}  // namespace game
