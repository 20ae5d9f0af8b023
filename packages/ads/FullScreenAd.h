#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "packages/ads/AdNetwork.h"

namespace pkg::ads {

// A full-screen ad of the primary service (interstitial, rewarded video or rewarded interstitial) for one
// unit id. Its callbacks run on the main thread; none runs once the ad is destroyed. A loaded ad shows
// once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    // `kind` is one of the full-screen kinds.
    static std::shared_ptr<FullScreenAd> create(AdKind kind, std::string unit);

    std::function<void()> on_loaded;
    std::function<void(const std::string& error)> on_failed_to_load;
    std::function<void()> on_will_display;
    std::function<void()> on_displayed;
    std::function<void(const std::string& error)> on_failed_to_show;
    // Rewarded kinds: the viewer watched far enough to earn the reward (before the close).
    std::function<void()> on_earned_reward;
    std::function<void()> on_closed;

    AdKind kind() const { return kind_; }
    const std::string& unit() const { return unit_; }
    // Asks for an ad; ignored while a load is under way or an ad is loaded.
    void load();
    bool is_loaded() const { return loaded_ && !destroyed_; }
    bool is_loading() const { return loading_ && !destroyed_; }
    // Shows the loaded ad; false (and nothing happens) when none is loaded.
    bool show();
    bool showing() const { return showing_; }
    void destroy();
    bool destroyed() const { return destroyed_; }

    FullScreenAd(AdKind kind, std::string unit) : kind_(kind), unit_(std::move(unit)) {}

private:
    // A stage of an answer: runs `fn` on this ad unless it has been destroyed meanwhile.
    std::function<void()> stage(void (*fn)(FullScreenAd&));
    void close_screen();

    AdKind kind_;
    std::string unit_;
    // The run the ad belongs to: an ad kept past its run (or used in another) reaches no service.
    AdNetwork* network() const;
    host::World* world_ = nullptr;
    std::uint64_t id_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

}  // namespace pkg::ads
