#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/input.h"

namespace host {
class Animator;
}

namespace game {

// The jar's lid: opens once the game has started, or when touched and released.
class jarCap : public host::Behaviour, public host::PointerHandler {
    HOST_COMPONENT(jarCap, host::Behaviour)
public:
    bool gameStart = false;
    host::Ref<host::Animator> cap;
    bool oneTime = false;

    // Touched and released.
    void OnMouseUp();

    void on_frame() override;
    void on_pointer_up(const host::PointerEvent&) override { OnMouseUp(); }
};

}  // namespace game
