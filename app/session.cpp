/*
 * Owns one world and its profile store and moves them forward a frame at a time. Waits, timed
 * expectations and plain frame counts all end up in frame(), which steps the world and then does
 * the trace, the recorded hash, the hook and the time limit. The world and a global pointer both
 * refer to the store without owning it, so whatever replaces or closes the store must deal with
 * them first. A restart swaps in a new world, while the offsets keep the run's frame and time
 * counting upwards.
 */
#include "app/session.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/files.h"
#include "app/snapshot.h"
#include "host/Prefs.h"
#include "host/SceneLibrary.h"
#include "host/World.h"

namespace fs = std::filesystem;

namespace moxie::app {

// Rounds to the nearest microsecond: 0.0166667 s is 16666.7 us and gives 16667, where a bare cast
// would cut it to 16666.
std::int64_t Session::to_us(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

// Faults in the data are collected in data_errors_ and do not throw, so the caller decides what
// they mean; restart() throws for the same kind of fault.
Session::Session(SessionOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {
    seed_ = options_.seed;
    make_world();
    world_->load_data(&data_errors_);
    world_->set_frame_delta_us(options_.frame_us);
    time_limit_us_ = to_us(options_.time_limit);
    if (options_.profile.empty())
        use_fresh_profile();
    else
        open_profile(options_.profile);
}

Session::~Session() {
    // The world flushes the profile as it goes, so it must go first.
    world_.reset();
    // Cleared while the store still exists, so the global pointer never refers to a destroyed one.
    host::set_current_prefs(nullptr);
    prefs_.reset();
    // Runs once the store is closed, since its file may be in one of these folders. A failed
    // removal is ignored, as a destructor must not throw.
    for (const auto& d : temp_dirs_) {
        std::error_code ec;
        fs::remove_all(d, ec);
    }
}

std::string Session::make_temp_dir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "moxie-profile-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so after this call pattern holds the name of the
    // real folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder in " + base.string() + ": " +
                                 std::strerror(errno));
    temp_dirs_.push_back(pattern);
    return pattern;
}

// Takes seed_, not options_.seed, so a seed given to set_seed also starts the world after a
// restart. The new world has no profile until open_profile attaches one.
void Session::make_world() {
    world_ = std::make_unique<host::World>(seed_);
    world_->set_data_root(options_.data_dir);
}

// The new store is opened into a local first, so a failure throws with the old profile still
// attached and in use. The world and the global pointer move to the new store before the
// assignment to prefs_ destroys the old one.
void Session::open_profile(const std::string& path) {
    std::string error;
    auto p = host::Prefs::open(path, error);
    if (!p) throw StepError("cannot open the profile: " + error);
    if (world_) world_->set_prefs(p.get());
    host::set_current_prefs(p.get());
    // The old store (if any) is flushed and closed as it goes.
    prefs_ = std::move(p);
    profile_path_ = path;
}

std::optional<std::string> Session::add_scene_file(const std::string& path,
                                                   std::vector<std::string>* errors) {
    auto name = world_->add_scene_file(path, errors);
    // Only accepted files are remembered, and each path once, so restart() does not add the same
    // file twice.
    if (name && std::find(scene_files_.begin(), scene_files_.end(), path) == scene_files_.end())
        scene_files_.push_back(path);
    return name;
}

std::optional<std::string> Session::add_template_file(const std::string& path,
                                                      std::vector<std::string>& errors) {
    const std::string name = fs::path(path).stem().string();
    // The stem is empty when the path has no file name, as in "templates/";
    // "templates/police.json" gives "police".
    if (name.empty()) {
        errors.push_back(path + ": a template file is named NAME.json");
        return std::nullopt;
    }
    if (!world_->library().add_template_file(name, path, errors)) return std::nullopt;
    if (std::find(template_files_.begin(), template_files_.end(), path) == template_files_.end())
        template_files_.push_back(path);
    return name;
}

void Session::restart() {
    // Both offsets must be read while the old world exists. run_frame() already includes earlier
    // restarts, so plain assignment accumulates: with an offset of 300 and the world at frame 50
    // the new offset is 350, and frame 5 of the next world is run frame 355.
    frame_offset_ = run_frame();
    time_offset_us_ = run_time_us();
    const std::int64_t delta = world_->frame_delta_us();
    // A copy, because the world that owns the original is destroyed below.
    const host::AppState device = world_->app();
    // As the app exits: the world unloads every object and flushes the profile, then the store closes.
    world_.reset();
    host::set_current_prefs(nullptr);
    prefs_.reset();

    // The world comes first so that open_profile finds it and attaches the store to it.
    make_world();
    open_profile(profile_path_);
    std::vector<std::string> errors;
    world_->load_data(&errors);
    for (const auto& f : scene_files_) world_->add_scene_file(f, &errors);
    for (const auto& f : template_files_)
        world_->library().add_template_file(fs::path(f).stem().string(), f, errors);
    // Faults from the data, the scenes and the templates are gathered first, so one error lists
    // them all.
    if (!errors.empty()) {
        std::string msg = "the game's data no longer loads:";
        for (const auto& e : errors) msg += "\n    " + e;
        throw StepError(msg);
    }
    world_->set_frame_delta_us(delta);
    world_->app().device_memory_mb = device.device_memory_mb;
    world_->app().internet_reachable = device.internet_reachable;
    world_->app().platform = device.platform;
    // The log, the plays and the opened addresses start over with the new game.
    cursors_.clear();
}

std::int64_t Session::run_frame() const {
    return frame_offset_ + world_->frame();
}

std::int64_t Session::run_time_us() const {
    return time_offset_us_ + world_->unscaled_now_us();
}

void Session::use_fresh_profile() {
    open_profile(make_temp_dir() + "/profile.db");
}

// Chooses the format from the content, not the file name. Either way the session ends up on a file
// in its own temporary folder.
void Session::use_profile_copy(const std::string& path) {
    std::string bytes, error;
    if (!read_file(path, bytes, error)) throw StepError(error);
    const std::string copy = make_temp_dir() + "/profile.db";
    // The explicit length of 16 keeps the closing NUL of the SQLite header in the comparison. A
    // shorter or empty file just compares unequal and is read as text; an empty one gives a
    // profile with no entries.
    if (bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) {
        std::ofstream out(copy, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check so that a failed final write shows in the stream's state, and
        // before the store opens the same file.
        out.close();
        if (!out)
            throw StepError("cannot copy the profile " + quote(path) + " to " + copy + ": " +
                            std::strerror(errno));
        open_profile(copy);
        return;
    }
    // The text form that `moxie profile show` prints: `int KEY VALUE`, `float KEY VALUE`, `string KEY
    // "TEXT"`.
    std::istringstream text(bytes);
    // Every line is parsed before the profile is opened, so a bad line throws with the current
    // profile untouched. The first element is 0 for int, 1 for float and 2 for string.
    std::vector<std::tuple<int, std::string, std::string>> entries;
    std::string line, err;
    int n = 0;
    while (std::getline(text, line)) {
        ++n;
        std::vector<Token> t;
        if (!tokenize(line, t, err)) throw StepError(path + ":" + std::to_string(n) + ": " + err);
        if (t.empty()) continue;
        const std::string where = path + ":" + std::to_string(n) + ": ";
        if (t.size() != 3) throw StepError(where + "expected int|float|string KEY VALUE");
        const int type = t[0].text == "int" ? 0 : t[0].text == "float" ? 1 : t[0].text == "string" ? 2 : -1;
        if (type < 0) throw StepError(where + "expected int, float or string, not " + quote(t[0].text));
        // The value is parsed for each type, but the result only counts for an int. 2147483648 is
        // refused here, which lets the later cast to int keep its value.
        if (const auto i = parse_integer(t[2].text); type == 0 && (!i || *i < INT32_MIN || *i > INT32_MAX))
            throw StepError(where + quote(t[2].text) + " is not a 32-bit int");
        if (type == 1 && !parse_number(t[2].text))
            throw StepError(where + quote(t[2].text) + " is not a number");
        entries.emplace_back(type, t[1].text, t[2].text);
    }
    open_profile(copy);
    for (const auto& [type, key, value] : entries) {
        if (type == 0) prefs_->set_int(key, static_cast<int>(*parse_integer(value)));
        if (type == 1) prefs_->set_float(key, static_cast<float>(*parse_number(value)));
        if (type == 2) prefs_->set_string(key, value);
    }
    prefs_->flush();
}

// Reseeds the running world at once and keeps the seed for the next one.
void Session::set_seed(std::uint64_t seed) {
    seed_ = seed;
    world_->random().seed_with(seed);
}

// Works on the text of the path alone, so the file need not exist: with base_dir "tests/a",
// "../b.json" becomes "tests/b.json".
std::string Session::resolve_path(const std::string& p) const {
    const fs::path path(p);
    if (path.is_absolute()) return p;
    return (fs::path(options_.base_dir) / path).lexically_normal().string();
}

// ---- frames ------------------------------------------------------------------------------------------

void Session::frame() {
    world_->step();
    // Counts run frames, not steps: with trace_every_ at 60 the entries are for frames 60, 120 and
    // so on, across restarts too.
    if (trace_ && run_frame() % trace_every_ == 0) trace_->push_back(trace_entry());
    if (!hashes_.empty()) {
        if (auto it = hashes_.find(run_frame()); it != hashes_.end()) {
            // Taken out of the map before the check, which may throw. Whatever is still in the map
            // when the step ends is a hash that no frame reached.
            const std::string recorded = std::move(it->second);
            hashes_.erase(it);
            check_hash(run_frame(), recorded);
        }
    }
    if (after_frame) after_frame(*this);
    // Strictly greater, so a run that lands exactly on the limit goes on. This is also what ends a
    // wait whose clock stands still.
    if (run_time_us() > time_limit_us_)
        throw RunStop(2, "the simulated-time limit of " + seconds_text(time_limit_us_) + " was hit");
}

TraceEntry Session::trace_entry() const {
    return {run_frame(), run_time_us(), current_ ? current_->line : 0, state_hash(*world_, prefs_.get())};
}

void Session::frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) frame();
}

// Runs whole frames and may overshoot: 0.1 s at 16667 us a frame takes six frames, 100002 us. Zero
// or a negative time runs none.
void Session::wait(double seconds) {
    const std::int64_t until = run_time_us() + to_us(seconds);
    while (run_time_us() < until) frame();
}

void Session::wait_scaled(double seconds) {
    const std::int64_t until = world_->now_us() + to_us(seconds);
    while (world_->now_us() < until) frame();
}

// ---- steps -------------------------------------------------------------------------------------------

Check Session::execute(const Step& step) {
    current_ = &step;
    // Holds a reference to current_, so the pointer is cleared however the step ends, by return or
    // by exception.
    struct Clear {
        const Step*& p;
        ~Clear() { p = nullptr; }
    } clear{current_};
    if (step.within < 0.0) return step.action(*this);
    // The step is tried before any frame runs and again after each one. With 0.05 s at 16667 us a
    // frame, the tries come at 0, 16667, 33334 and 50001 us, and the last one's result stands.
    const std::int64_t until = run_time_us() + to_us(step.within);
    for (;;) {
        // A name that is missing now may appear later (a copy made by the game), so only the last try's
        // error stands.
        try {
            Check c = step.action(*this);
            if (c.ok || run_time_us() >= until) return c;
        } catch (const StepError&) {
            if (run_time_us() >= until) throw;
        }
        // Outside the try block, so an error thrown by the frame itself ends the step and is not
        // taken for a failed attempt.
        frame();
    }
}

// ---- hashes ------------------------------------------------------------------------------------------

void Session::expect_hash(std::int64_t frame_no, std::string hex) {
    if (!check_hashes_) return;
    // A frame may be given the same hash twice; only a different one is an error.
    auto [it, added] = hashes_.emplace(frame_no, hex);
    if (!added && it->second != hex)
        throw StepError("the recording has two different state hashes for frame " + std::to_string(frame_no));
}

void Session::check_hash(std::int64_t f, const std::string& recorded) {
    const std::string got = state_hash(*world_, prefs_.get());
    if (got != recorded)
        throw RunStop(4, "state differs at frame " + std::to_string(f) + " (time " +
                             seconds_text(run_time_us()) + "): recorded " + recorded + ", replayed " + got +
                             (hashes_checked_ ? "; it last matched at frame " + std::to_string(last_matched_)
                                              : std::string("; no earlier hash matched")));
    // The count, not last_matched_, tells whether anything matched yet, since last_matched_ starts
    // at 0.
    ++hashes_checked_;
    last_matched_ = f;
}

// Call it after the step with the value run_frame() had before it. A hash still waiting is either
// for the state left by a step that ran no frame, checked here, or for a frame the step never
// ended, which stops the run.
void Session::settle_hashes(std::int64_t frame_before) {
    if (hashes_.empty()) return;
    const std::int64_t now = run_frame();
    auto it = hashes_.begin();
    if (now == frame_before && it->first == now) {
        const std::string recorded = std::move(it->second);
        hashes_.erase(it);
        check_hash(now, recorded);
        if (hashes_.empty()) return;
        // The erase invalidated the old iterator, so the lowest remaining frame is looked up
        // again.
        it = hashes_.begin();
    }
    const std::int64_t f = it->first;
    // Emptied before the throw so that leftovers cannot be held against a later step.
    hashes_.clear();
    const std::string ran = now == frame_before       ? "ran no frame"
                            : now == frame_before + 1 ? "ran frame " + std::to_string(now)
                                                      : "ran frames " + std::to_string(frame_before + 1) +
                                                            " to " + std::to_string(now);
    throw RunStop(4, "the recording has a state hash for frame " + std::to_string(f) +
                         " after this step, which " + ran + " in the replay");
}

}  // namespace moxie::app
