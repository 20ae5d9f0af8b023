/*
 * Compares the last two positions of the first touch and turns the object by a fixed step when
 * they lie far enough apart sideways.
 */
#include "game/settings/Rotate1.h"

#include <cmath>

#include "host/input.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(Rotate1) {
    r.field<&Rotate1::keepRotateSpeed>("keepRotateSpeed");
    r.field<&Rotate1::deltaThreshold>("deltaThreshold");
    r.state<&Rotate1::oldTouchPosition>("oldTouchPosition");
    r.state<&Rotate1::NewTouchPosition>("NewTouchPosition");
}

void Rotate1::on_frame() {
    const host::InputService& in = host::input();
    if (in.touch_count() == 0) return;
    host::log(host::cat(in.touch_count()));
    host::log("TouchHere");
    const host::Touch* t = in.touch(0);
    if (!t) return;
    if (t->phase == host::Touch::Phase::Began) {
        // Both points start equal, so the first move is not measured from an earlier swipe.
        oldTouchPosition = NewTouchPosition = t->position;
        return;
    }
    if (t->phase != host::Touch::Phase::Moved) return;
    // The points advance even on small moves, so distances do not add up: two moves of 3 pixels
    // never reach a threshold of 5.
    oldTouchPosition = NewTouchPosition;
    NewTouchPosition = t->position;
    const float d = oldTouchPosition.x - NewTouchPosition.x;
    if (std::abs(d) < deltaThreshold) return;
    host::log(host::cat(std::abs(d)));
    const float turn = 1.5f * keepRotateSpeed;
    // From x 100 to 110, d is -10 and the turn is -15 degrees at the default speed.
    transform().rotate({0.0f, d < 0.0f ? -turn : turn, 0.0f});
}

}  // namespace game
