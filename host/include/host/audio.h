#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/World.h"

namespace host {

// Plays clips. Sound is not rendered: a source keeps what it plays and for how long, and every play is
// recorded by the audio service. Clips run in scaled time.
class AudioSource : public Component {
    HOST_COMPONENT(AudioSource, Component)
public:
    const Clip* clip = nullptr;
    float volume = 1.0f;  // 0..1; values set by code are clamped when used
    float pitch = 1.0f;   // playback rate
    bool mute = false;
    bool loop = false;
    bool play_on_awake = true;  // plays the clip each time the source becomes active
    bool ignore_listener_pause = false;

    // Nothing plays on a source that is switched off or on a hidden object.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unpause();
    void play_one_shot(const Clip* c, float volume_scale = 1.0f);
    // The clip (until its length has passed, or for ever when looping) or a one-shot is sounding.
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // Volume as heard: volume × master volume, 0 when muted.
    float effective_volume() const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    // Called once per frame by the audio service.
    void advance(double dt, bool listener_paused);

    // Read-outs for the runner (`isPlaying`, `time`), kept as the source changes; scene data may not set
    // them.
    static constexpr auto is_playing_member() { return &AudioSource::is_playing_readout_; }
    static constexpr auto time_member() { return &AudioSource::time_readout_; }

private:
    struct Voice {
        const Clip* clip;
        double left;
    };
    void note_state();

    std::vector<Voice> one_shots_;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool is_playing_readout_ = false;
    float time_readout_ = 0.0f;
};

// The ears of the scene. The master volume and the global pause are run-wide, on the audio service.
class AudioListener : public Component {
    HOST_COMPONENT(AudioListener, Component)
public:
    static float volume();
    static void set_volume(float v);
    static bool paused();
    static void set_paused(bool p);
};

// One play, as the run's play log keeps it. The two names are views of strings the audio service keeps
// for as long as it lives, each written once, so that logging a play allocates nothing after the first
// play of that clip on that path.
struct PlayRecord {
    std::string_view source_path;
    std::string_view clip;
    float volume = 0.0f;  // effective volume at the play
    std::int64_t frame = 0;
    bool one_shot = false;
};

class AudioService : public Service {
public:
    // Room for a long match's plays, so that recording one seldom allocates.
    AudioService() { plays_.reserve(4096); }
    // Run-wide: survive scene loads. Clamped to 0..1 when used.
    float master_volume = 1.0f;
    // Holds every source (except those that ignore it) where it is.
    bool pause = false;

    float master() const;
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clear_plays() { plays_.clear(); }
    std::size_t play_count(std::string_view clip) const;
    // Whether a clip has been played (on the source at that path, when given).
    bool played(std::string_view clip, std::string_view source_path = {}) const;

    void add(AudioSource& s) { sources_.emplace_back(&s); }
    void record(const AudioSource& s, const Clip& c, float volume, bool one_shot);
    void after_frame(double dt, double unscaled_dt) override;

private:
    std::string_view keep(std::string_view name);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Ref<AudioSource>> sources_;
    std::vector<PlayRecord> plays_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;  // nodes stay put: views stay valid
    std::string path_;                                                  // reused for each play's source path
};

// The current run's audio.
AudioService& audio();

}  // namespace host
