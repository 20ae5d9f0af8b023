#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Animator;
}

namespace game {

// ChangeAnim(i) sets the animator's integer "AnimationType" (the animator of its own object when none is
// given).
class ChnageAnim : public host::Behaviour {
    HOST_COMPONENT(ChnageAnim, host::Behaviour)
public:
    host::Ref<host::Animator> anim;

    void ChangeAnim(int i);
};

}  // namespace game
