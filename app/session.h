#pragma once

// One run of the game driven by steps: the world, its profile, the clocks as the runner moves them,
// and what expectations have already seen. `run`, `play`, `look`, `record` and `replay` all drive one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/steps.h"

namespace host {
class World;
class Prefs;
}  // namespace host

namespace moxie::app {

// Ends a run early with an exit code of its own: a simulated-time limit (2) or a replay mismatch (4).
struct RunStop : std::runtime_error {
    RunStop(int exit_code, const std::string& what) : std::runtime_error(what), code(exit_code) {}
    int code;
};

struct SessionOptions {
    std::string data_dir = "data";
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    // Simulated (unscaled) seconds a run may last before it is stopped with exit code 2.
    double time_limit = 3600.0;
    // The profile to open and keep writing; empty for a fresh temporary one.
    std::string profile;
    // Folder that relative paths in steps start from (the scenario's folder).
    std::string base_dir = ".";
};

// The state at one moment of a run, for comparing runs.
struct TraceEntry {
    std::int64_t frame = 0;
    std::int64_t time_us = 0;
    int line = 0;  // of the step that was running; 0 between steps
    std::string hash;
};

// A parsed step: where it was written, what it does, and for expectations how long it may take to hold.
struct Step {
    int line = 0;
    std::string text;
    const StepDef* def = nullptr;
    Action action;
    double within = -1.0;  // seconds; negative: checked once
};

class Session {
public:
    Session(SessionOptions options, std::ostream& out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    host::World& world() { return *world_; }
    const host::World& world() const { return *world_; }
    host::Prefs& prefs() { return *prefs_; }
    std::ostream& out() { return out_; }
    const SessionOptions& options() const { return options_; }
    // Faults in build.json or assets.json found when the session started.
    const std::vector<std::string>& data_errors() const { return data_errors_; }

    // ---- steps
    // Runs a step, checking an expectation with `within` once per frame until it holds or its time is
    // up. Throws StepError (a missing name) and RunStop.
    Check execute(const Step& step);
    const Step* current_step() const { return current_; }

    // ---- frames: every frame of the run goes through here
    void frame();
    // Frames and unscaled time since the run began, across restarts (a restarted game counts from 0).
    std::int64_t run_frame() const;
    std::int64_t run_time_us() const;
    void frames(std::int64_t n);
    void wait(double seconds);         // unscaled time
    void wait_scaled(double seconds);  // scaled time; stopped by the time limit when the scale is 0
    // Runs after every frame (recording hashes, pacing).
    std::function<void(Session&)> after_frame;
    void set_time_limit(double seconds) { time_limit_us_ = to_us(seconds); }
    std::int64_t time_limit_us() const { return time_limit_us_; }

    // ---- the profile
    void use_fresh_profile();
    // Starts from the contents of a profile file (SQLite, or the text that `moxie profile show` prints);
    // the file itself is never written.
    void use_profile_copy(const std::string& path);
    void set_seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // ---- scenes and restarts
    // A scene file of one's own joins the build list, now and after every restart.
    std::optional<std::string> add_scene_file(const std::string& path, std::vector<std::string>* errors);
    // A template file of one's own, named after the file (`police.json` is "police"), ahead of a bundled
    // template of that name, now and after every restart. Nullopt, with the faults, when it is refused.
    std::optional<std::string> add_template_file(const std::string& path, std::vector<std::string>& errors);
    // Ends the game as its exit does (every object unloaded, the profile flushed and closed) and starts
    // a fresh one on the same profile file: a new world, so class slots, surviving objects, the time
    // scale and the log start over. The device (memory, network), the frame length, the seed and the
    // scene and template files added stay. No scene is loaded.
    void restart();

    // ---- what log, play and address expectations have seen so far
    std::size_t& cursor(std::string_view name) { return cursors_[std::string(name)]; }

    // ---- recorded state hashes (replay)
    // In a recording, the `hash` lines after a step are the state hashes of frames that step ran, taken
    // as each frame ended; after a step that ran no frame, the hash of the state it left. Replay hands
    // them over before running the step (expect_hash), Session::frame checks each as its frame ends, and
    // settle_hashes checks the rest once the step is done.
    void set_check_hashes(bool on) { check_hashes_ = on; }
    bool check_hashes() const { return check_hashes_; }
    void expect_hash(std::int64_t frame, std::string hex);
    // Throws RunStop(4) for a hash that differs, or one for a frame the step did not run.
    void settle_hashes(std::int64_t frame_before);
    std::size_t hashes_checked() const { return hashes_checked_; }

    // ---- `moxie verify`: the state hash at the end of every frame, in order
    void set_trace(std::vector<TraceEntry>* trace, int every = 1) {
        trace_ = trace;
        trace_every_ = every < 1 ? 1 : every;
    }
    TraceEntry trace_entry() const;

    // Paths in steps are relative to the scenario.
    std::string resolve_path(const std::string& p) const;

    static std::int64_t to_us(double seconds);

private:
    void open_profile(const std::string& path);
    void make_world();
    void check_hash(std::int64_t frame, const std::string& recorded);
    std::string make_temp_dir();

    SessionOptions options_;
    std::ostream& out_;
    std::unique_ptr<host::World> world_;
    std::unique_ptr<host::Prefs> prefs_;
    std::string profile_path_;
    std::vector<std::string> scene_files_;
    std::vector<std::string> template_files_;
    std::int64_t frame_offset_ = 0;  // frames and time of the games that ended in a restart
    std::int64_t time_offset_us_ = 0;
    std::vector<std::string> data_errors_;
    std::vector<std::string> temp_dirs_;
    std::map<std::string, std::size_t> cursors_;
    std::map<std::int64_t, std::string> hashes_;  // recorded hashes the current step must reach
    std::vector<TraceEntry>* trace_ = nullptr;
    int trace_every_ = 1;
    std::size_t hashes_checked_ = 0;
    std::int64_t last_matched_ = 0;
    bool check_hashes_ = false;
    std::int64_t time_limit_us_ = 0;
    std::uint64_t seed_ = 1;
    const Step* current_ = nullptr;
};

}  // namespace moxie::app
