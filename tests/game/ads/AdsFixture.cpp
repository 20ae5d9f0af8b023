/*
 * Builds the JSON scenes the ad tests load and reads back what the ad network and analytics
 * recorded. scene() wraps the text from manager() with other objects, start() loads it and runs
 * frames, and the readers then copy names and kinds out of the records in their order. RewardProbe
 * acts from inside the scene: Ask passes the façade a callback to Grant, which counts on the probe
 * and in a total that all probes share.
 */
#include "AdsFixture.h"

#include <algorithm>
#include <thread>

#include "host/World.h"

namespace moxie::test {

HOST_REGISTER(RewardProbe) {
    r.op<&RewardProbe::Ask>("Ask");
}

namespace {
// Set during static initialisation, on the thread that goes on to run the tests, so Grant has
// something to compare with.
const std::thread::id main_thread = std::this_thread::get_id();

// Both sets share the same keys and differ only in the prefix, so a requested unit shows which set
// was chosen: ids("test") gives RewardedID the value "test-rewarded-high".
std::string ids(const std::string& set) {
    auto u = [&](const char* unit) { return "\"" + set + "-" + unit + "\""; };
    return "{\"SecondaryGameID\": " + u("game") +
           ", \"SecondaryInterstitialID\": " + u("interstitial-secondary") +
           ", \"SecondaryRewardedID\": " + u("rewarded-secondary") + ", \"AppID\": " + u("app") +
           ", \"InterstitialID\": " + u("interstitial-high") +
           ", \"SmallBanner1MediumID\": " + u("small1-medium") +
           ", \"SmallBanner1LowID\": " + u("small1-low") +
           ", \"SmallBanner2MediumID\": " + u("small2-medium") +
           ", \"SmallBanner2LowID\": " + u("small2-low") +
           ", \"MediumBannerMediumID\": " + u("medium-medium") +
           ", \"MediumBannerLowID\": " + u("medium-low") + ", \"RewardedID\": " + u("rewarded-high") +
           ", \"RewardedInterstitialID\": " + u("rewarded-interstitial-high") + "}";
}
}  // namespace

void RewardProbe::Ask() {
    // Without a Handler in the scene the request is dropped and no reward follows.
    if (game::Handler* h = host::find_object_of_type<game::Handler>())
        h->ShowRewardedAdsBoth(game::OwnedCallback(this, &RewardProbe::Grant));
}

void RewardProbe::Grant() {
    ++grants;
    ++all_grants;
    // Stays true once set, so a later reward on the main thread cannot hide an earlier one that
    // was not.
    if (std::this_thread::get_id() != main_thread) off_main = true;
}

// more_fields is pasted right behind the ProductionIDs object, so a non-empty value must begin
// with a comma, as in `, "DisableDebugLogs": true`.
std::string AdsFixture::manager(bool test_mode, const std::string& more_fields) {
    return std::string(R"({"name": "AdsMediation", "components": [{"type": "AdsMediationManager", )") +
           "\"EnableTestModeAds\": " + (test_mode ? "true" : "false") +
           R"(, "Loading": "./Loading", "TestIDs": )" + ids("test") + ", \"ProductionIDs\": " + ids("prod") +
           more_fields + R"(}], "children": [{"name": "Loading", "shown": false,
             "components": [{"type": "Text", "text": "Loading"}, {"type": "LoadingAds", "handler": ".."}]}]})";
}

std::string AdsFixture::scene(const std::string& objects, bool with_manager, const std::string& name) {
    std::string list = with_manager ? manager() : "";
    // The comma goes in only when the manager precedes the objects; a leading one would break the
    // JSON.
    if (!objects.empty()) list += (list.empty() ? "" : ", ") + objects;
    return "{\"name\": \"" + name + "\", \"objects\": [" + list + "]}";
}

void AdsFixture::start(const std::string& scene_json, int frames) {
    fx.load(scene_json);
    fx.frames(frames);
}

std::vector<std::string> AdsFixture::requested(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& r : net().requests())
        if (r.unit.rfind(prefix, 0) == 0) out.push_back(r.unit);
    return out;
}

std::vector<pkg::ads::AdKind> AdsFixture::shown_kinds() const {
    std::vector<pkg::ads::AdKind> out;
    for (const auto& s : net().shows()) out.push_back(s.kind);
    return out;
}

std::vector<std::string> AdsFixture::events() const {
    std::vector<std::string> out;
    for (const auto& e : pkg::analytics::Analytics::current().events()) out.push_back(e.name);
    return out;
}

bool AdsFixture::sent(const std::string& event) const {
    // events() returns a new vector on each call; begin and end must come from this one copy.
    const auto all = events();
    return std::find(all.begin(), all.end(), event) != all.end();
}

}  // namespace moxie::test
