#pragma once

#include <functional>
#include <string>

#include "packages/ads/AdNetwork.h"

namespace pkg::ads {

// The secondary video ad service: placements by id, each an interstitial or a rewarded video. Every
// answer runs on the main thread and goes to the listener of the call that asked, and to no other.
class VideoAds {
public:
    struct LoadListener {
        std::function<void(const std::string& placement)> on_loaded;
        std::function<void(const std::string& placement, const std::string& error)> on_failed;
    };
    struct ShowListener {
        std::function<void(const std::string& placement)> on_start;
        std::function<void(const std::string& placement, const std::string& error)> on_failure;
        // `completed`: watched to the end; false when the viewer skipped it.
        std::function<void(const std::string& placement, bool completed)> on_complete;
    };

    static void initialize(std::string game_id, bool test_mode, std::function<void()> done);
    static bool initialized();
    static void load(const std::string& placement, AdKind kind, LoadListener listener);
    static bool is_loaded(const std::string& placement);
    // Shows a loaded placement; a placement that is not loaded fails to show.
    static void show(const std::string& placement, ShowListener listener);
};

}  // namespace pkg::ads
