#pragma once

#include "host/Component.h"
#include "host/math.h"

namespace game {

// Swipe to turn a showcase object: each move of the finger (touch 0) of at least `deltaThreshold` pixels
// sideways turns it 1.5 × `keepRotateSpeed` degrees about y, against the swipe.
class Rotate1 : public host::Behaviour {
    HOST_COMPONENT(Rotate1, host::Behaviour)
public:
    float keepRotateSpeed = 10.0f;
    float deltaThreshold = 5.0f;
    host::Vec2 oldTouchPosition;
    host::Vec2 NewTouchPosition;

    void on_frame() override;
};

}  // namespace game
