#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace pkg::wheel {

// One piece of the wheel; `Index` is its place on the wheel, set by the wheel itself.
struct WheelPiece {
    HOST_RECORD_DECL
    int Index = 0;
    std::string Label;
    int Amount = 0;
    float Chance = 0.0f;  // a weight, in percent of the whole
};

// The prize-wheel UI component. Spin() draws the winning piece at once (weighted by Chance, from the run's
// random numbers, unless the run forced the next piece), turns for `spinDuration` seconds of real time and
// then calls the spin-end callback with the piece. A spin asked for while one is running is ignored.
class PickerWheel : public host::Behaviour {
    HOST_COMPONENT(PickerWheel, host::Behaviour)
public:
    using SpinEnd = std::function<void(const WheelPiece&)>;

    std::vector<WheelPiece> wheelPieces;
    float spinDuration = 3.0f;

    void on_create() override;
    // A spin cut off by hiding the wheel turns again, to the same piece, when it is shown again.
    void on_enable() override;

    void Spin();
    // Replaces the callback the next spin ends with.
    void OnSpinEnd(SpinEnd callback) { on_end_ = std::move(callback); }
    bool IsSpinning() const { return spinning_; }
    int spins() const { return spins_; }

    // The run's control: the next spin of any wheel lands on this piece (queued in order).
    static void force_next(int index);

private:
    int draw() const;
    host::Sequence Turn(int index);

    SpinEnd on_end_;
    bool spinning_ = false;
    int landing_ = -1;  // the piece the running spin lands on
    int spins_ = 0;
    int lastIndex_ = -1;
};

}  // namespace pkg::wheel
