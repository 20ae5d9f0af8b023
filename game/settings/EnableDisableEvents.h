#pragma once

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"

namespace host {
class Animator;
}

namespace game {

// Runs its scene-bound event lists when its object is enabled and when it is disabled.
class EnableDisableEvents : public host::Behaviour {
    HOST_COMPONENT(EnableDisableEvents, host::Behaviour)
public:
    host::Event<> OnEnableEvents;
    host::Event<> OnDisableEvents;

    void on_enable() override;
    void on_disable() override;
};

// ChangeAnim(i) sets the animator's integer "AnimationType" (the animator of its own object when none is
// given).
class ChnageAnim : public host::Behaviour {
    HOST_COMPONENT(ChnageAnim, host::Behaviour)
public:
    host::Ref<host::Animator> anim;

    void ChangeAnim(int i);
};

}  // namespace game
