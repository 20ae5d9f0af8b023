#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pkg::ads {

// The primary mobile ad service: started once per run, it then serves FullScreenAd and BannerView.
class PrimaryAds {
public:
    // The primary service's own adapter among the mediation adapters it reports.
    static constexpr const char* own_adapter = "PrimaryAdapter";

    struct AdapterStatus {
        std::string name;
        bool ready = false;
        std::string description;
    };

    // Starts the service (again: it reports again); `done` runs on the main thread with every mediation
    // adapter's state.
    static void initialize(std::string app_id, std::function<void(const std::vector<AdapterStatus>&)> done);
    static bool initialized();
};

}  // namespace pkg::ads
