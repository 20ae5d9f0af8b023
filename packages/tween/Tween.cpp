/*
 * Runs a clock while playing and hands subclasses the fraction done through apply(). play() calls
 * begin() for the first run only and otherwise resumes from the elapsed time, while restart()
 * calls it every time. on_frame() feeds scaled time to advance(), which loops or finishes, and
 * note_state() refreshes the read-outs.
 */
#include "packages/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"

namespace pkg::tween {

HOST_REGISTER(Tween) {
    r.field<&Tween::duration>("duration").range(0.0, 1e6);
    r.field<&Tween::autoPlay>("autoPlay");
    r.field<&Tween::loop>("loop");
    r.state<Tween::playing_member()>("playing").copied().instead("autoPlay");
    r.state<Tween::progress_member()>("progress").copied();
    r.op<&Tween::Play>("Play");
    r.op<&Tween::Pause>("Pause");
    r.op<&Tween::Restart>("Restart");
}

float Tween::progress() const {
    // Without a duration there is nothing to divide by: 0 until time passes or the tween
    // completes, then 1.
    if (duration <= 0.0f) return complete_ || elapsed_ > 0.0f ? 1.0f : 0.0f;
    return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void Tween::play() {
    ++plays_;
    if (complete_ && !loop) return;  // a finished tween stays at its end until restarted
    if (!begun_) {
        begun_ = true;
        begin();
        apply(progress());
    }
    playing_ = true;
    note_state();
}

void Tween::pause() {
    ++pauses_;
    playing_ = false;
    note_state();
}

void Tween::restart() {
    ++restarts_;
    elapsed_ = 0.0f;
    complete_ = false;
    begun_ = true;
    begin();
    apply(0.0f);
    playing_ = true;
    note_state();
}

void Tween::on_enable() {
    note_state();
    // Happens once, so enabling the object again does not resume a paused tween.
    if (autoPlay && !auto_played_) {
        auto_played_ = true;
        play();
    }
}

void Tween::on_frame() {
    if (playing_) advance(host::time::delta());
    note_state();
}

void Tween::note_state() {
    playing_readout_ = playing_;
    progress_readout_ = progress();
}

void Tween::advance(float dt) {
    elapsed_ += dt;
    if (duration > 0.0f && elapsed_ < duration) {
        apply(progress());
        return;
    }
    // The exact end is shown even when the frame overshoots it or the tween loops.
    apply(1.0f);
    ++completions_;
    if (loop && duration > 0.0f) {
        // The overshoot carries over: 1.25 s into a 1 s loop goes on from 0.25.
        elapsed_ = std::fmod(elapsed_, duration);
        apply(progress());
        return;
    }
    elapsed_ = duration;
    playing_ = false;
    complete_ = true;
}

}  // namespace pkg::tween
