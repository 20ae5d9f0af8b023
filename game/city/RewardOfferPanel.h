#pragma once

#include <string>
#include <string_view>

#include "game/ads/OwnedCallback.h"
#include "host/Component.h"

namespace game {

// The director's shared reward panel as the offers take it over (rewardPannel, RewardAndGrenade and
// watchRewardBtn of GameManager). It remembers which offer holds it and whether that offer stopped the
// clock, so that a pause never outlives its offer: another offer taking the panel over, or the panel
// hiding for any reason (a reward, its close button, its canvas going away), sets the time scale back to 1.
// Offers find it on the panel and add it there when the scene data did not.
class RewardOfferPanel : public host::Behaviour {
    HOST_COMPONENT(RewardOfferPanel, host::Behaviour)
public:
    // Which offer holds the panel ("" while none does) and whether it stopped the clock.
    std::string offer;
    bool pausedGame = false;

    // Rewires the director's panel for an offer: the message, the panel shown, the watch button calling
    // `watch` alone; with `pause`, the clock stops until the offer ends. False (nothing done) when the
    // scene has no director or the director no panel.
    static bool Take(std::string_view name, std::string_view message, OwnedCallback watch, bool pause);
    // The offer's own handler lets the clock run again (time scale 1); the panel stays as it is.
    static void Resume();
    // Hides the director's panel (which ends its offer).
    static void Hide();
    // The panel of the scene's director, or null.
    static RewardOfferPanel* Current();

    void Close();

    void on_disable() override;

private:
    void end_pause();
};

}  // namespace game
