#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/World.h"

namespace pkg::ads {

// The kinds of ad the two services serve.
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner, MediumBanner };
// "interstitial", "rewarded", "rewarded-interstitial", "banner", "medium-banner": the runner's words.
std::string_view kind_name(AdKind k);
std::optional<AdKind> kind_named(std::string_view name);
bool full_screen(AdKind k);

// Which service answers: the primary mobile ad service (with mediation) or the secondary video service.
enum class Network { Primary, Secondary };
std::string_view network_name(Network n);

// What a unit id has to give when it is asked for an ad: an ad, no ad ("No fill"), or no answer at all.
enum class Fill { Filled, Empty, Silent };
// How the viewer deals with the next full-screen ad: watches to the end (a rewarded ad earns), closes it
// early, the show fails, or the service never answers.
enum class Outcome { Earn, Close, Fail, None };

struct AdRequest {
    Network network;
    AdKind kind;
    std::string unit;
    std::int64_t frame;
};

struct AdShow {
    Network network;
    AdKind kind;
    std::string unit;
    std::int64_t frame;
};

// The run's ad services: what each unit id holds, what the next viewer does, and a record of every
// request and every ad put on screen. One per run (a World service), made by the first ad request.
//
// Every answer reaches the game from another thread through the host's main-thread queue. So that runs
// repeat exactly, an answer is due on a set frame: a request made during frame F is answered at the start
// of frame F + latency + 1, and the later stages of a show (reward, close) one frame apart after it. The
// thread that posts an answer is started and joined in the frame before it is due, before that frame's
// queue is drained. With free-running delivery (for tests under ThreadSanitizer) each request gets its own
// thread at once, which posts whenever it gets to it.
class AdNetwork : public host::Service {
public:
    explicit AdNetwork(host::World& world);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The run's services, made on first use.
    static AdNetwork& of(host::World& world);
    static AdNetwork& current();
    static AdNetwork* current_or_null();

    // ---- controls (the runner's `ad` steps and tests)
    void set_fill(const std::string& unit, Fill f) { fills_[unit] = f; }
    // What every unit id not set on its own holds (Filled unless changed).
    void set_default_fill(Fill f) {
        default_fill_ = f;
        fills_.clear();
    }
    Fill fill(const std::string& unit) const;
    // Queues the outcome of the next show of that kind (of any full-screen kind when none is given);
    // shows with nothing queued are watched to the end.
    void queue_outcome(Outcome o, std::optional<AdKind> kind = std::nullopt);
    // Frames from a request to its answer, at least 1.
    void set_latency(int frames) { latency_ = frames < 1 ? 1 : frames; }
    int latency() const { return latency_; }
    void set_free_running(bool on) { free_running_ = on; }
    // The mediation adapters the primary service reports when it starts, and whether each is ready.
    void set_adapter_ready(const std::string& adapter, bool ready) { adapters_[adapter] = ready; }
    const std::map<std::string, bool>& adapters() const { return adapters_; }

    // ---- what happened
    const std::vector<AdRequest>& requests() const { return requests_; }
    // Every ad put on screen, in order (a banner each time it appears).
    const std::vector<AdShow>& shows() const { return shows_; }
    bool on_screen(AdKind k) const;
    int initializations(Network n) const { return n == Network::Primary ? primary_inits_ : secondary_inits_; }
    // Answers not yet handed to the main thread.
    std::size_t pending() const;

    // ---- for the services' own classes
    Outcome take_outcome(AdKind kind);
    // What a load of the unit answers: no answer at all, an ad (no error), or the error: "No fill", or
    // "No network connection" while the device is offline.
    struct LoadAnswer {
        bool silent = false;
        std::string error;
    };
    LoadAnswer answer_for(const std::string& unit) const;
    void note_request(Network n, AdKind k, const std::string& unit);
    void note_init(Network n) { ++(n == Network::Primary ? primary_inits_ : secondary_inits_); }
    // Whether the service has reported that it started.
    bool initialized(Network n) const { return n == Network::Primary ? primary_ready_ : secondary_ready_; }
    void mark_initialized(Network n) { (n == Network::Primary ? primary_ready_ : secondary_ready_) = true; }
    void note_shown(Network n, AdKind k, const std::string& unit);
    void set_on_screen(std::uint64_t id, AdKind k, bool on);
    std::uint64_t next_id() { return ++ids_; }
    // A placement of the secondary service, by its id.
    struct Placement {
        AdKind kind = AdKind::Interstitial;
        std::uint64_t id = 0;
        bool loading = false;
        bool loaded = false;
    };
    Placement& placement(const std::string& id);
    bool secondary_test_mode = false;
    // Hands the stages of one answer to the main thread, the first due latency + 1 frames from now and
    // each later one a frame after the one before.
    void answer(std::vector<std::function<void()>> stages);

    void frame_start() override;

private:
    struct Stage {
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    struct Runner {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void join_finished(bool all);

    host::World* world_;
    std::map<std::string, Fill> fills_;
    Fill default_fill_ = Fill::Filled;
    std::map<AdKind, std::vector<Outcome>> outcomes_;
    std::vector<Outcome> any_outcomes_;
    std::map<std::string, bool> adapters_;
    std::vector<AdRequest> requests_;
    std::vector<AdShow> shows_;
    std::map<std::uint64_t, AdKind> on_screen_;
    std::map<std::string, Placement> placements_;
    std::vector<Stage> stages_;
    std::vector<Runner> runners_;
    std::uint64_t order_ = 0;
    std::uint64_t ids_ = 0;
    std::uint32_t jitter_ = 0x9e3779b9u;  // free-running delivery's small waits
    int latency_ = 1;
    int primary_inits_ = 0;
    int secondary_inits_ = 0;
    bool free_running_ = false;
    bool primary_ready_ = false;
    bool secondary_ready_ = false;
};

}  // namespace pkg::ads
