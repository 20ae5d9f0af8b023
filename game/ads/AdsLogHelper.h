#pragma once

#include <string>
#include <string_view>

#include "host/Ref.h"

namespace game {

// The ad layer's analytics events and diagnostic lines.
//
// An ad event's name is `<kind>_<event>_<tier>`: kind interstitial, rewarded, rewarded_interstitial,
// small_banner or medium_banner; event load_request, loaded, no_inventory, show_call, will_display,
// displayed or closed; tier high, medium or low on the primary service, and secondary for the secondary
// service ("rewarded_no_inventory_high", "interstitial_displayed_secondary").
class AdsLogHelper {
public:
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial, SmallBanner, MediumBanner };
    enum class Event { LoadRequest, Loaded, NoInventory, ShowCall, WillDisplay, Displayed, Closed };
    enum class Tier { High, Medium, Low, Secondary };

    static std::string EventName(Kind kind, Event event, Tier tier);
    static void LogEvent(Kind kind, Event event, Tier tier);
    // Sends an event to the analytics service, starting the service first if nobody has.
    static void LogEvent(std::string_view name);
    // Starts the analytics service once per run.
    static void InitializeAnalytics();

    // The class-level log switch: while set, the ad layer's diagnostic lines are not written.
    static host::ClassValue<bool> DisableLogs;
    static void Log(std::string_view line);
};

}  // namespace game
