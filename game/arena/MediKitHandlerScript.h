#pragma once

#include <string_view>

#include "game/ads/OwnedCallback.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace pkg::shooter {
class HealthController;
}

namespace game {

// The HUD's med kit: heals half the player's health from a stock kept in the profile ("MediKitCounter"),
// with one bonus kit per install ("playOnce"); a rewarded video adds a kit.
class MediKitHandlerScript : public host::Behaviour {
    HOST_COMPONENT(MediKitHandlerScript, host::Behaviour)
public:
    static host::ClassSlot<MediKitHandlerScript> instance;

    // The city director's reward panel, taken over to offer a kit for a video when the stock is empty:
    // installed by the city when it is linked; without it (no city director) the button does nothing then.
    static inline void (*OfferKitForVideo)(std::string_view message, OwnedCallback watch) = nullptr;

    host::Ref<host::Text> mediKitText;
    host::Ref<pkg::shooter::HealthController> healthHandler;
    float maxHealth = 0.0f;
    host::Ref<host::Object> healthIsFull;

    void on_enable() override;
    void on_first_frame() override;

    void UseMediKit();
    void WatchRewardedVideo();
    void MedReward();
    void AddHealth();

private:
    void show_count() const;
};

}  // namespace game
