/*
 * Runs a prize wheel whose result is settled before the turn starts. Spin() draws the piece and
 * starts Turn(), which waits out the duration, then records the result and calls the end callback.
 * spinning_ guards the whole span, so a second Spin() during it is ignored.
 */
#include "packages/wheel/PickerWheel.h"

#include <algorithm>
#include <vector>

#include "host/World.h"
#include "host/log.h"

namespace pkg::wheel {

namespace {
// Pieces the run has chosen for the next spins, first one first.
host::ClassValue<std::vector<int>> forced;
}  // namespace

HOST_RECORD(WheelPiece) {
    r.state<&WheelPiece::Index>("Index");
    r.field<&WheelPiece::Label>("Label");
    r.field<&WheelPiece::Amount>("Amount");
    r.field<&WheelPiece::Chance>("Chance").range(0.0f, 100.0f);
}

HOST_REGISTER(PickerWheel) {
    r.field<&PickerWheel::wheelPieces>("wheelPieces");
    r.field<&PickerWheel::spinDuration>("spinDuration").range(0.0f, 60.0f);
    r.state<&PickerWheel::spinning_>("isSpinning");
    r.state<&PickerWheel::spins_>("spins");
    r.state<&PickerWheel::lastIndex_>("lastIndex");
    r.op<&PickerWheel::Spin>("Spin");
}

void PickerWheel::force_next(int index) {
    // The queue belongs to no single wheel: whichever wheel draws next takes the front entry.
    forced.mut().push_back(index);
}

void PickerWheel::on_create() {
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) wheelPieces[i].Index = static_cast<int>(i);
}

int PickerWheel::draw() const {
    std::vector<int>& queue = forced.mut();
    if (!queue.empty()) {
        const int index = queue.front();
        // Taken off before the range check, so an index that does not fit is used up and cannot
        // block later spins.
        queue.erase(queue.begin());
        if (index >= 0 && index < static_cast<int>(wheelPieces.size())) return index;
        host::log_warning(
            host::cat("[wheel] ", object().path(), ": no piece ", index, " to land on; drawing"));
    }
    float total = 0.0f;
    for (const WheelPiece& p : wheelPieces) total += std::max(0.0f, p.Chance);
    if (total <= 0.0f) return host::random::range(0, static_cast<int>(wheelPieces.size()));
    const float r = host::random::range(0.0f, total);
    float sum = 0.0f;
    int last = 0;
    // Chances are weights and need not add up to 100. With 10, 30 and 60 and r = 25, the sum
    // passes r at 40, so index 1 wins. Pieces without a positive chance are skipped.
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        if (wheelPieces[i].Chance <= 0.0f) continue;
        sum += wheelPieces[i].Chance;
        last = static_cast<int>(i);
        if (r < sum) return last;
    }
    return last;  // r landed on the very end
}

void PickerWheel::on_enable() {
    // Picks up a pending spin with the piece already drawn, waiting the full duration again.
    if (spinning_) start_sequence(Turn(landing_));
}

void PickerWheel::Spin() {
    // The check for pieces protects draw(), which needs at least one to return a valid index.
    if (spinning_ || wheelPieces.empty() || !object().shown()) return;
    landing_ = draw();
    spinning_ = true;
    ++spins_;
    start_sequence(Turn(landing_));
}

host::Sequence PickerWheel::Turn(int index) {
    co_await host::wait_real(spinDuration);
    // Cleared before the callback runs, so the callback may call Spin() itself.
    spinning_ = false;
    lastIndex_ = index;
    // The callback may replace itself (the next spin's): call a copy.
    const SpinEnd end = on_end_;
    if (end && index < static_cast<int>(wheelPieces.size())) {
        // A copy, so the callback may change wheelPieces while using it. The check above covers a
        // list that shrank during the wait.
        const WheelPiece piece = wheelPieces[static_cast<std::size_t>(index)];
        end(piece);
    }
}

}  // namespace pkg::wheel
