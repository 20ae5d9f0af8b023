#pragma once

#include <vector>

#include "host/Component.h"
#include "host/math.h"

namespace pkg::tween {

// A tween that runs over `duration` seconds of scaled time while it plays; subclasses say what moves.
// It records its plays, pauses, restarts and completions so tests and the runner can see them.
class Tween : public host::Behaviour {
    HOST_COMPONENT(Tween, host::Behaviour)
public:
    float duration = 1.0f;
    bool autoPlay = false;
    bool loop = false;

    void play();
    void pause();
    // Back to the start and playing.
    void restart();
    void Play() { play(); }
    void Pause() { pause(); }
    void Restart() { restart(); }

    bool is_playing() const { return playing_; }
    bool is_complete() const { return complete_; }
    // 0..1 of the way through.
    float progress() const;
    float elapsed() const { return elapsed_; }
    int plays() const { return plays_; }
    int pauses() const { return pauses_; }
    int restarts() const { return restarts_; }
    int completions() const { return completions_; }

    void on_enable() override;
    void on_frame() override;

    // Read-outs for the runner (`playing`, `progress`); scene data may not set them.
    static constexpr auto playing_member() { return &Tween::playing_readout_; }
    static constexpr auto progress_member() { return &Tween::progress_readout_; }

protected:
    // Called when a run begins from the start (first play, restart).
    virtual void begin() {}
    virtual void apply(float t) = 0;

private:
    void advance(float dt);
    float elapsed_ = 0.0f;
    // What the runner reads, as the tween last changed (a copy takes them, not the tween's own state).
    void note_state();
    bool playing_readout_ = false;
    float progress_readout_ = 0.0f;
    bool playing_ = false;
    bool begun_ = false;
    bool complete_ = false;
    bool auto_played_ = false;
    int plays_ = 0;
    int pauses_ = 0;
    int restarts_ = 0;
    int completions_ = 0;
};

}  // namespace pkg::tween
