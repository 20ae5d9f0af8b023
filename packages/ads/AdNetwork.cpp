/*
 * Plays the part of the ad services for one World, with scripted fills and outcomes in place of
 * real ads. The ad classes ask answer_for() or take_outcome() what should happen, then pass the
 * resulting callbacks to answer(). That either parks them in stages_, from which frame_start()
 * posts those due next, or gives them to a thread of their own. Both routes end in the host's
 * main-thread queue, so callbacks run later than the call that queued them.
 */
#include "packages/ads/AdNetwork.h"

#include <algorithm>
#include <chrono>

namespace pkg::ads {

namespace {

// Indexed by AdKind's numeric value, so the order must match the enum. A new kind needs an entry
// here and a higher loop bound in kind_named().
constexpr std::string_view kind_names[] = {"interstitial", "rewarded", "rewarded-interstitial", "banner",
                                           "medium-banner"};

}  // namespace

std::string_view kind_name(AdKind k) {
    return kind_names[static_cast<int>(k)];
}

std::optional<AdKind> kind_named(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (kind_names[i] == name) return static_cast<AdKind>(i);
    return std::nullopt;
}

bool full_screen(AdKind k) {
    return k == AdKind::Interstitial || k == AdKind::Rewarded || k == AdKind::RewardedInterstitial;
}

std::string_view network_name(Network n) {
    return n == Network::Primary ? "primary" : "secondary";
}

AdNetwork::AdNetwork(host::World& world) : world_(&world) {
    adapters_["PrimaryAdapter"] = true;
    adapters_["SecondaryAdapter"] = true;
}

AdNetwork::~AdNetwork() {
    // Answers still waiting are dropped with the run; threads already posting finish first.
    join_finished(true);
}

AdNetwork& AdNetwork::of(host::World& world) {
    if (AdNetwork* n = world.service<AdNetwork>()) return *n;
    return world.add_service<AdNetwork>(world);
}

AdNetwork& AdNetwork::current() {
    return of(host::World::current());
}

AdNetwork* AdNetwork::current_or_null() {
    host::World* w = host::World::current_or_null();
    return w ? w->service<AdNetwork>() : nullptr;
}

Fill AdNetwork::fill(const std::string& unit) const {
    auto it = fills_.find(unit);
    return it == fills_.end() ? default_fill_ : it->second;
}

void AdNetwork::queue_outcome(Outcome o, std::optional<AdKind> kind) {
    if (kind)
        outcomes_[*kind].push_back(o);
    else
        any_outcomes_.push_back(o);
}

Outcome AdNetwork::take_outcome(AdKind kind) {
    // The kind's own queue goes first. With Close queued for any kind and Fail for Rewarded, the
    // first rewarded show fails and the next one closes.
    auto it = outcomes_.find(kind);
    if (it != outcomes_.end() && !it->second.empty()) {
        Outcome o = it->second.front();
        it->second.erase(it->second.begin());
        return o;
    }
    if (!any_outcomes_.empty()) {
        Outcome o = any_outcomes_.front();
        any_outcomes_.erase(any_outcomes_.begin());
        return o;
    }
    return Outcome::Earn;
}

AdNetwork::LoadAnswer AdNetwork::answer_for(const std::string& unit) const {
    // Being offline outranks the fill, so even a Silent unit answers with an error.
    if (!world_->app().internet_reachable) return {false, "No network connection"};
    switch (fill(unit)) {
        case Fill::Filled:
            return {};
        case Fill::Empty:
            return {false, "No fill"};
        case Fill::Silent:
            break;
    }
    return {true, {}};
}

AdNetwork::Placement& AdNetwork::placement(const std::string& id) {
    Placement& p = placements_[id];
    // next_id() counts from 1, so 0 marks an entry that the map has just made.
    if (!p.id) p.id = next_id();
    return p;
}

void AdNetwork::note_request(Network n, AdKind k, const std::string& unit) {
    requests_.push_back({n, k, unit, world_->frame()});
}

void AdNetwork::note_shown(Network n, AdKind k, const std::string& unit) {
    shows_.push_back({n, k, unit, world_->frame()});
}

void AdNetwork::set_on_screen(std::uint64_t id, AdKind k, bool on) {
    if (on)
        on_screen_[id] = k;
    else
        on_screen_.erase(id);
}

bool AdNetwork::on_screen(AdKind k) const {
    return std::any_of(on_screen_.begin(), on_screen_.end(), [k](const auto& e) { return e.second == k; });
}

std::size_t AdNetwork::pending() const {
    std::size_t n = stages_.size();
    // A running thread counts as one, however many stages it has left, while parked stages count
    // singly.
    for (const Runner& r : runners_)
        if (!r.done->load()) ++n;
    return n;
}

void AdNetwork::answer(std::vector<std::function<void()>> stages) {
    if (stages.empty()) return;
    if (free_running_) {
        // The waits are drawn before the thread starts, so that it never touches jitter_.
        std::vector<int> waits;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            jitter_ = jitter_ * 1664525u + 1013904223u;
            // The top byte is 0 to 255, which gives 0 to 1020 microseconds.
            waits.push_back(static_cast<int>(jitter_ >> 24) * 4);  // 0..1 ms
        }
        // The flag is shared because Runner objects move when runners_ grows, while the thread
        // still needs a fixed address to write to.
        auto done = std::make_shared<std::atomic<bool>>(false);
        host::World* world = world_;
        runners_.push_back(
            {std::thread([world, done, waits = std::move(waits), stages = std::move(stages)]() {
                 for (std::size_t i = 0; i < stages.size(); ++i) {
                     std::this_thread::sleep_for(std::chrono::microseconds(waits[i]));
                     world->post_to_main(std::move(stages[i]));
                 }
                 // Set after the last post, so pending() does not drop while a stage is still to
                 // be handed over.
                 done->store(true);
             }),
             done});
        return;
    }
    // With latency 1, a request in frame 10 is due in frame 12: frame_start() of frame 11 posts
    // it, and frame 12 runs it.
    const std::int64_t first = world_->frame() + latency_ + 1;
    for (std::size_t i = 0; i < stages.size(); ++i)
        stages_.push_back({first + static_cast<std::int64_t>(i), ++order_, std::move(stages[i])});
}

void AdNetwork::frame_start() {
    join_finished(false);
    // This frame's queue is drained already: what is due next frame goes over now, from one thread, in
    // the order it was asked for, and that thread is joined before the next frame drains the queue.
    const std::int64_t next = world_->frame() + 1;
    std::vector<Stage> due, later;
    for (Stage& s : stages_) (s.due <= next ? due : later).push_back(std::move(s));
    stages_ = std::move(later);
    if (due.empty()) return;
    // order_ rises with each stage, so stages due in the same frame keep the order they were asked
    // in.
    std::sort(due.begin(), due.end(), [](const Stage& a, const Stage& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    host::World* world = world_;
    // The thread may borrow `due` by reference because it is joined before the vector goes out of
    // scope.
    std::thread poster([world, &due] {
        for (Stage& s : due) world->post_to_main(std::move(s.fn));
    });
    poster.join();
}

// Without `all`, threads still posting are left alone, so a frame does not wait out their sleeps.
// A std::thread must be joined before it is destroyed, hence the erase comes second.
void AdNetwork::join_finished(bool all) {
    for (Runner& r : runners_)
        if (r.thread.joinable() && (all || r.done->load())) r.thread.join();
    std::erase_if(runners_, [](const Runner& r) { return !r.thread.joinable(); });
}

}  // namespace pkg::ads
