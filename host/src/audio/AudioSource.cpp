/*
 * Models one sound source: a main clip with its own time, and one-shot voices that each count down
 * what they have left. play and play_one_shot record their volume with the AudioService at the
 * moment they start, so later volume changes do not alter the record. advance, called by that
 * service after each frame, moves both kinds on. note_state copies the live state to the read-outs
 * and must follow each change.
 */
#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/audio.h"

namespace host {

HOST_REGISTER(AudioSource) {
    r.field<&AudioSource::clip>("clip");
    r.field<&AudioSource::volume>("volume").range(0, 1);
    r.field<&AudioSource::pitch>("pitch").range(-3, 3);
    r.field<&AudioSource::mute>("mute");
    r.field<&AudioSource::loop>("loop");
    r.field<&AudioSource::play_on_awake>("playOnAwake");
    r.field<&AudioSource::ignore_listener_pause>("ignoreListenerPause");
    r.state<AudioSource::is_playing_member()>("isPlaying").copied().instead("playOnAwake");
    r.state<AudioSource::time_member()>("time").copied();
    r.op<&AudioSource::play>("Play");
    r.op<&AudioSource::stop>("Stop");
    r.op<&AudioSource::pause>("Pause");
    r.op<&AudioSource::unpause>("UnPause");
}

namespace {
float unit(float v) {
    return std::isnan(v) ? 0.0f : clamp01(v);
}
}  // namespace

void AudioSource::note_state() {
    is_playing_readout_ = is_playing();
    time_readout_ = static_cast<float>(time_);
}

void AudioSource::on_create() {
    world().ensure_service<AudioService>().add(*this);
    // A copy takes the read-outs of a source that was playing, not its sound.
    note_state();
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
    stop();
}

float AudioSource::effective_volume() const {
    // The factors multiply: volume 0.5 under a master of 0.5 gives 0.25.
    return mute ? 0.0f : unit(volume) * world().ensure_service<AudioService>().master();
}

void AudioSource::play() {
    if (!clip || !is_active() || removed() || object().pending_removal()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    note_state();
    world().ensure_service<AudioService>().record(*this, *clip, effective_volume(), false);
}

void AudioSource::play_one_shot(const Clip* c, float volume_scale) {
    if (!c || !is_active() || removed() || object().pending_removal()) return;
    // paused_ is left as it is, so a one-shot added to a paused source waits for unpause or play.
    one_shots_.push_back(Voice{c, static_cast<double>(c->length)});
    note_state();
    // The scale has a floor but no ceiling: volume 0.5 with scale 3 is recorded as 1.5 at full
    // master.
    const float scale = std::isnan(volume_scale) ? 0.0f : std::max(0.0f, volume_scale);
    world().ensure_service<AudioService>().record(*this, *c, effective_volume() * scale, true);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    one_shots_.clear();
    note_state();
}

void AudioSource::pause() {
    // Pausing a silent source does nothing, so the flag cannot hold back a later one-shot.
    if (playing_ || !one_shots_.empty()) paused_ = true;
    note_state();
}

void AudioSource::unpause() {
    paused_ = false;
    note_state();
}

bool AudioSource::is_playing() const {
    return !paused_ && (playing_ || !one_shots_.empty());
}

void AudioSource::advance(double dt, bool listener_paused) {
    if (!is_active() || paused_ || (listener_paused && !ignore_listener_pause)) return;
    // Only the size of pitch counts: -2 runs forward at double speed, and 0 holds everything where
    // it is.
    const double step = dt * std::fabs(static_cast<double>(pitch));
    if (playing_) {
        if (!clip) {
            // Losing the clip in mid-play ends the one-shots as well.
            stop();
            return;
        }
        time_ += step;
        const double length = clip->length;
        if (time_ >= length) {
            if (!loop) {
                playing_ = false;
                time_ = 0.0;
            } else {
                // Length 2 and time 2.5 resume at 0.5; the zero case avoids fmod by 0, which is
                // NaN.
                time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
            }
        }
    }
    // One-shots share the pitch step but ignore loop.
    for (auto& v : one_shots_) v.left -= step;
    std::erase_if(one_shots_, [](const Voice& v) { return v.left <= 0.0; });
    note_state();
}

}  // namespace host
