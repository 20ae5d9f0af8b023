/*
 * Builds analytics event names from three enum values and sends them, and writes diagnostic lines
 * unless a class-level switch is set. The typed LogEvent passes its name to the string version,
 * which starts analytics on demand, so InitializeAnalytics need not have run first. DisableLogs
 * silences only the text lines; events are still sent.
 */
#include "game/ads/AdsLogHelper.h"

#include "host/Registry.h"
#include "host/log.h"
#include "packages/analytics/Analytics.h"

namespace game {

host::ClassValue<bool> AdsLogHelper::DisableLogs{false};

namespace {

// The three tables are indexed by enum value, so their order must match Kind, Event and Tier;
// reordering one side alone would change the names sent.
constexpr std::string_view kind_words[] = {"interstitial", "rewarded", "rewarded_interstitial",
                                           "small_banner", "medium_banner"};
constexpr std::string_view event_words[] = {"load_request", "loaded",    "no_inventory", "show_call",
                                            "will_display", "displayed", "closed"};
constexpr std::string_view tier_words[] = {"high", "medium", "low", "secondary"};

}  // namespace

HOST_STATICS(AdsLogHelper) {
    r.value<&AdsLogHelper::DisableLogs>("DisableLogs");
}

std::string AdsLogHelper::EventName(Kind kind, Event event, Tier tier) {
    return host::cat(kind_words[static_cast<int>(kind)], "_", event_words[static_cast<int>(event)], "_",
                     tier_words[static_cast<int>(tier)]);
}

void AdsLogHelper::LogEvent(Kind kind, Event event, Tier tier) {
    LogEvent(EventName(kind, event, tier));
}

void AdsLogHelper::LogEvent(std::string_view name) {
    pkg::analytics::Analytics& a = pkg::analytics::Analytics::current();
    if (!a.initialized()) a.initialize();
    a.log_event(name);
}

void AdsLogHelper::InitializeAnalytics() {
    pkg::analytics::Analytics& a = pkg::analytics::Analytics::current();
    if (!a.initialized()) a.initialize();
}

void AdsLogHelper::Log(std::string_view line) {
    if (!DisableLogs) host::log(line);
}

}  // namespace game
