#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Hooks the game calls where an ad or an analytics event belongs; each one deliberately does nothing.
class AdsWrapperScript : public host::Behaviour {
    HOST_COMPONENT(AdsWrapperScript, host::Behaviour)
public:
    static host::ClassSlot<AdsWrapperScript> Instance;

    void on_create() override;

    void TriggerAdsByID(int /*adsID*/) {}
    void ShowBanner() {}
    void RemoveBanner() {}
    void StoreAnalytic(std::string /*data*/) {}
};

}  // namespace game
