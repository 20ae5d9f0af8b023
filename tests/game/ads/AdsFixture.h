#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/ads/AdsMediationManager.h"
#include "game/ads/OwnedCallback.h"
#include "host/Component.h"
#include "packages/ads/AdNetwork.h"
#include "packages/analytics/Analytics.h"

namespace moxie::test {

// A rewarded button of some other subsystem: asks the scene's façade for a rewarded ad whose reward it
// counts, on the thread the reward runs on.
class RewardProbe : public host::Behaviour {
    HOST_COMPONENT(RewardProbe, host::Behaviour)
public:
    void Ask();
    void Grant();
    int grants = 0;
    bool off_main = false;
    static inline int all_grants = 0;  // this run's, whoever asked (reset by the fixture)
};

// Scenes with the façade's implementation and placeholder unit ids: "test-<kind>-<tier>" in the test set,
// "prod-<kind>-<tier>" in the production set.
class AdsFixture : public GameFixture {
protected:
    AdsFixture() { RewardProbe::all_grants = 0; }
    // The manager object, `/AdsMediation`, with its loading panel `/AdsMediation/Loading`.
    static std::string manager(bool test_mode = true, const std::string& more_fields = "");
    // A scene of the manager (unless `with_manager` is false) and the given objects (a JSON list body).
    static std::string scene(const std::string& objects = "", bool with_manager = true,
                             const std::string& name = "Ads");
    // Loads the scene and runs the frames the primary service takes to start and its first loads take to
    // answer.
    void start(const std::string& scene_json, int frames = 6);

    game::AdsMediationManager* mgr() const { return game::AdsMediationManager::Instance.get(); }
    pkg::ads::AdNetwork& net() const { return pkg::ads::AdNetwork::current(); }
    // Units asked for so far, in order; with a prefix, only those.
    std::vector<std::string> requested(const std::string& prefix = "") const;
    std::vector<pkg::ads::AdKind> shown_kinds() const;
    std::vector<std::string> events() const;
    bool sent(const std::string& event) const;
};

}  // namespace moxie::test
