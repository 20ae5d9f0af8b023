/*
 * Tracks the play state of one named clip as a time and a length; nothing is moved or drawn here.
 * Enabling can start the first clip, advance carries the time up to the length, and disabling
 * stops it. play refuses a name that is not in clips, and looks the length up in the world.
 */
#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/animation.h"
#include "host/log.h"

namespace host {

HOST_REGISTER_AS(LegacyAnimation, "Animation") {
    r.field<&LegacyAnimation::clips>("clips");
    r.field<&LegacyAnimation::play_automatically>("playAutomatically");
    r.field<&LegacyAnimation::loop>("loop");
    r.op<static_cast<bool (LegacyAnimation::*)(std::string_view)>(&LegacyAnimation::play)>("Play");
    r.op<static_cast<bool (LegacyAnimation::*)()>(&LegacyAnimation::play)>("Play");
    r.op<&LegacyAnimation::stop>("Stop");
}

void LegacyAnimation::on_create() {
    world().ensure_service<AnimationService>().add(*this);
}

void LegacyAnimation::on_enable() {
    if (play_automatically && !clips.empty()) play(clips.front());
}

void LegacyAnimation::on_disable() {
    stop();
}

bool LegacyAnimation::play(std::string_view clip) {
    if (!is_active() || removed() || object().pending_removal()) return false;
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
        log_warning("[host] " + object().path() + ": Animation has no clip \"" + std::string(clip) + "\"");
        return false;
    }
    current_ = std::string(clip);
    const Clip* asset = world().clip(clip);
    // -1 marks a name the world has no asset for; advance then returns early, so playing_ stays
    // true until stop.
    length_ = asset ? static_cast<double>(asset->length) : -1.0;
    time_ = 0.0;
    playing_ = true;
    ++plays_;
    return true;
}

bool LegacyAnimation::play() {
    return !clips.empty() && play(clips.front());
}

void LegacyAnimation::stop() {
    playing_ = false;
    time_ = 0.0;
}

void LegacyAnimation::advance(double dt) {
    if (!playing_ || !is_active() || length_ < 0.0) return;
    time_ += dt;
    if (time_ < length_) return;
    // The overshoot carries into the next pass: length 2 and time 4.5 resume at 0.5. A zero length
    // ends even when looping, since fmod by 0 gives NaN.
    if (loop && length_ > 0.0)
        time_ = std::fmod(time_, length_);
    else
        playing_ = false;
}

}  // namespace host
