/*
 * Logs which clips were started and moves the audio sources on after each frame. Sources report
 * their starts through record, and play_count and played search that log by name. Master volume
 * and pause are shared settings that affect the sources.
 */
#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/audio.h"

namespace host {

AudioService& audio() {
    return World::current().ensure_service<AudioService>();
}

float AudioService::master() const {
    return std::isnan(master_volume) ? 0.0f : clamp01(master_volume);
}

// The returned view points into names_, so repeated plays share one stored string, and an entry
// must stay while a view of it is in use.
std::string_view AudioService::keep(std::string_view name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

void AudioService::record(const AudioSource& s, const Clip& c, float volume, bool one_shot) {
    s.object().path_into(path_);
    plays_.push_back(PlayRecord{keep(path_), keep(c.name), volume, s.world().frame(), one_shot});
}

std::size_t AudioService::play_count(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(plays_.begin(), plays_.end(), [clip](const PlayRecord& p) { return p.clip == clip; }));
}

bool AudioService::played(std::string_view clip, std::string_view source_path) const {
    return std::any_of(plays_.begin(), plays_.end(), [&](const PlayRecord& p) {
        // An empty source_path matches a play from any source.
        return p.clip == clip && (source_path.empty() || p.source_path == source_path);
    });
}

void AudioService::after_frame(double dt, double) {
    // Empty refs are dropped before n is taken, so a source added during the walk first advances
    // next frame.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // By index: a source made by a hook during the walk joins the list without invalidating it.
    for (std::size_t i = 0, n = sources_.size(); i < n; ++i)
        if (AudioSource* s = sources_[i].get()) s->advance(dt, pause);
}

}  // namespace host
