#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "packages/ads/AdNetwork.h"

namespace pkg::ads {

enum class BannerSize { Standard, Smart, MediumRectangle };  // MediumRectangle: 300 by 250
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner view of the primary service for one unit id. The view starts hidden; its ad is on screen while
// the view is shown and holds a loaded ad. Callbacks run on the main thread, none after destroy().
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(std::string unit, BannerSize size, AdPosition position);

    std::function<void()> on_loaded;
    std::function<void(const std::string& error)> on_failed_to_load;

    // Asks for an ad (a shown view keeps the ad it has until the new one is in); ignored while asking.
    void load();
    void show();
    void hide();
    void set_position(AdPosition p) { position_ = p; }
    void destroy();

    const std::string& unit() const { return unit_; }
    BannerSize size() const { return size_; }
    AdKind kind() const {
        return size_ == BannerSize::MediumRectangle ? AdKind::MediumBanner : AdKind::Banner;
    }
    AdPosition position() const { return position_; }
    bool is_loaded() const { return loaded_ && !destroyed_; }
    bool is_loading() const { return loading_ && !destroyed_; }
    bool visible() const { return visible_ && !destroyed_; }
    bool on_screen() const { return visible() && is_loaded(); }
    bool destroyed() const { return destroyed_; }

    BannerView(std::string unit, BannerSize size, AdPosition position)
        : unit_(std::move(unit)), size_(size), position_(position) {}

private:
    void update_screen(bool was_on);

    std::string unit_;
    BannerSize size_;
    AdPosition position_;
    // The run the ad belongs to: an ad kept past its run (or used in another) reaches no service.
    AdNetwork* network() const;
    host::World* world_ = nullptr;
    std::uint64_t id_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

}  // namespace pkg::ads
