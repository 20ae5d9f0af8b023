/*
 * Picks between two ad services for interstitials and rewarded videos, and turns a finished
 * rewarded video into its in-game reward. RewardVideo stores the reward's tag and RewardUser later
 * reads that same field to decide what to grant, so the tag must be set before anything can be
 * paid out. The services are looked up through their class slots on each call, and either may be
 * absent. The two interstitial calls differ both in which service they try first and in the value
 * of sdkvalid that lets them run.
 */
#include "game/ads/AdCalls.h"

#include <exception>

#include "game/ads/PrimaryAdsScript.h"
#include "game/ads/RewardTargets.h"
#include "game/ads/SecondaryAdsScript.h"
#include "game/common/coins.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<AdCalls> AdCalls::instance;

HOST_REGISTER(AdCalls) {
    r.slot<&AdCalls::instance>("instance");
    r.field<&AdCalls::reward>("reward");
    r.state<&AdCalls::sdkvalid>("sdkvalid");
    r.op<&AdCalls::RewardVideo>("RewardVideo");
    r.op<&AdCalls::RewardUser>("RewardUser");
    r.op<&AdCalls::PrimaryThenSecondary>("PrimaryThenSecondary");
    r.op<&AdCalls::SecondaryThenPrimary>("SecondaryThenPrimary");
    r.op<&AdCalls::RequestPrimaryInterstitial>("RequestPrimaryInterstitial");
}

namespace {

// The line both interstitial calls write first.
constexpr const char* interstitial_call_line = "Interstitial Ad Call";

}  // namespace

void AdCalls::on_create() {
    // The claim can also fail because the slot already holds this very object, so only a different
    // holder makes this one remove itself.
    if (!instance.claim_if_empty(this)) {
        if (instance.get() != this) host::remove(&object());
        return;
    }
    host::keep_across_loads(&object());
    // The result is kept for the interstitial calls, while RewardVideo runs the memory check again
    // each time.
    sdkvalid = IsValidSDK();
}

bool AdCalls::IsValidSDK() {
    return host::app::state().device_memory_mb >= min_memory_mb;
}

// Below min_memory_mb the reward is granted at once without a video. Otherwise the primary service
// is tried first, then the secondary. If neither has a video loaded, nothing shows and the tag
// stays stored until the next call replaces it.
void AdCalls::RewardVideo(std::string tag) {
    try {
        reward = std::move(tag);
        if (!IsValidSDK()) {
            RewardUser();
            return;
        }
        PrimaryAdsScript* primary = host::shared(PrimaryAdsScript::instance);
        if (primary && primary->IsRewardedLoaded()) {
            primary->ShowRewarded();
            return;
        }
        SecondaryAdsScript* secondary = host::shared(SecondaryAdsScript::instance);
        if (secondary && secondary->rewardedLoaded) {
            secondary->ShowSecondaryRewarded();
            // Reached only when the primary service had no rewarded video loaded, so it is asked
            // for one to have ready next time.
            if (primary) primary->CreateAndLoadRewardedAd();
        }
    } catch (const std::exception& e) {
        host::log(host::cat("RewardVideo Catch Exception       ", e.what()));
    }
}

void AdCalls::RewardUser() {
    // The tag leaves the field before any grant runs, so a repeated call matches no branch and
    // pays nothing. The explicit clear is needed because a moved-from string has an unspecified
    // value.
    const std::string tag = std::move(reward);
    reward.clear();
    if (tag == "AdGrenade") {
        if (RewardTargets::AddGrenadeCount) RewardTargets::AddGrenadeCount();
        if (RewardTargets::HideRewardPanel) RewardTargets::HideRewardPanel();
    } else if (tag == "AdMedKit") {
        if (RewardTargets::AddMedKit) RewardTargets::AddMedKit();
        if (RewardTargets::HideRewardPanel) RewardTargets::HideRewardPanel();
    } else if (tag == "rewardedVideo") {
        Preferences& p = Preferences::Instance();
        p.Score(AddCoins(p.Score(), 500));
    } else if (tag == "rewardedVideoDiamond") {
        Preferences& p = Preferences::Instance();
        p.Diamond(AddCoins(p.Diamond(), 10));
    } else if (tag == "medRewardVideo") {
        host::Prefs& prefs = host::prefs();
        prefs.set_int(key::MediKitCounter, AddCoins(prefs.get_int(key::MediKitCounter), 1));
    } else if (tag == "increaseHealth") {
        if (RewardTargets::HideRewardPanel) RewardTargets::HideRewardPanel();
        if (RewardTargets::AddPlayerHealth) RewardTargets::AddPlayerHealth(500);
    }
}

void AdCalls::PrimaryThenSecondary() {
    host::log(interstitial_call_line);
    try {
        // This call needs sdkvalid set and SecondaryThenPrimary needs it unset, so for a given
        // value only one of the two gets past its gate.
        if (!sdkvalid) return;
        PrimaryAdsScript* primary = host::shared(PrimaryAdsScript::instance);
        SecondaryAdsScript* secondary = host::shared(SecondaryAdsScript::instance);
        if (primary && primary->IsInterstitialLoaded())
            primary->ShowInterstitial();
        else if (secondary && secondary->interstitialLoaded)
            secondary->ShowSecondaryInterstitial();
    } catch (const std::exception& e) {
        host::log(host::cat("PrimaryThenSecondary Catch Exception       ", e.what()));
    }
}

void AdCalls::SecondaryThenPrimary() {
    host::log(interstitial_call_line);
    try {
        if (sdkvalid) return;
        PrimaryAdsScript* primary = host::shared(PrimaryAdsScript::instance);
        SecondaryAdsScript* secondary = host::shared(SecondaryAdsScript::instance);
        if (secondary && secondary->interstitialLoaded)
            secondary->ShowSecondaryInterstitial();
        else if (primary && primary->IsInterstitialLoaded())
            primary->ShowInterstitial();
    } catch (const std::exception& e) {
        host::log(host::cat("SecondaryThenPrimary Catch Exception       ", e.what()));
    }
}

void AdCalls::RequestPrimaryInterstitial() {
    if (PrimaryAdsScript* primary = host::shared(PrimaryAdsScript::instance)) primary->RequestInterstitial();
}

}  // namespace game
