/*
 * Starts one coroutine on the first frame that waits out a configurable delay and then ends.
 */
#include "game/ads/AdsCallInvoke.h"

namespace game {

HOST_REGISTER(AdsCallInvoke) {
    r.field<&AdsCallInvoke::delayInTime>("delayInTime").range(0, 1e6);
}

void AdsCallInvoke::on_first_frame() {
    start_sequence(Wait(delayInTime));
}

host::Sequence AdsCallInvoke::Wait(float seconds) {
    co_await host::wait(seconds);
}

}  // namespace game
