"""Builders for the ad layer's objects in the bundled scenes: the façade's implementation (one
AdsMediationManager, from the first scene on) with its loading panel and its ad unit settings, and the
placement components.

Unit ids are settings, never code: the bundled ones are placeholders, "PLACEHOLDER-<set>-<unit>", to be
replaced by the real ids of a release. The bundled game runs in test mode (the test set), so a scenario
names a unit as "PLACEHOLDER-test-interstitial-high".
"""
from scenegen import obj, component, text

UNITS = {  # AdUnitIDs field: unit name
    "SecondaryGameID": "secondary-game",
    "SecondaryInterstitialID": "interstitial-secondary",
    "SecondaryRewardedID": "rewarded-secondary",
    "AppID": "app",
    "InterstitialID": "interstitial-high",
    "SmallBanner1MediumID": "small-banner-1-medium",
    "SmallBanner1LowID": "small-banner-1-low",
    "SmallBanner2MediumID": "small-banner-2-medium",
    "SmallBanner2LowID": "small-banner-2-low",
    "MediumBannerMediumID": "medium-banner-medium",
    "MediumBannerLowID": "medium-banner-low",
    "RewardedID": "rewarded-high",
    "RewardedInterstitialID": "rewarded-interstitial-high",
}


def unit_ids(set_name):
    return {field: f"PLACEHOLDER-{set_name}-{unit}" for field, unit in UNITS.items()}


def mediation():
    """The façade's implementation and the loading panel shown before an interstitial."""
    return obj("AdsMediation",
               component("AdsMediationManager", EnableTestModeAds=True, DisableDebugLogs=False,
                         Loading="./Loading", ProductionIDs=unit_ids("production"),
                         OtherPlatformIDs=unit_ids("other-platform"), TestIDs=unit_ids("test")),
               children=[obj("Loading", component("LoadingAds", handler=".."), text("Loading..."),
                             shown=False)])


def menu_placement():
    """On its first frame: the interstitial is asked for and both small banners shown."""
    return obj("AdPlacement", component("AdCallingFn"))


def interstitial_when_shown():
    """A panel's component: the interstitial each time the panel opens."""
    return component("callingAdsFun")


def medium_banner_while_shown():
    """A panel's component: the medium banner at the bottom left while the panel is shown."""
    return component("ShowBigBannerGP")
