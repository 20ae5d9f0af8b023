#pragma once

#include "host/Component.h"
#include "host/input.h"

namespace game {

// A breakable piece of candy: the finger moving onto it breaks it away (or, for a shape piece, fails).
class candyBreak : public host::Behaviour, public host::PointerHandler {
    HOST_COMPONENT(candyBreak, host::Behaviour)
public:
    bool failObj = false;
    bool oneTime = false;
    bool noWin = false;

    // The finger moved onto the piece.
    void Break();

    void on_pointer_enter(const host::PointerEvent&) override { Break(); }
    void on_pointer_down(const host::PointerEvent&) override { Break(); }
};

}  // namespace game
