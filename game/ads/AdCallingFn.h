#pragma once

#include "host/Component.h"

namespace game {

// The menu's placement: on its first frame it asks for an interstitial and shows both small banners.
class AdCallingFn : public host::Behaviour {
    HOST_COMPONENT(AdCallingFn, host::Behaviour)
public:
    void on_first_frame() override;

    void LoadInterstitial();
    void SmartBanners();
    // Shows the interstitial, and asks for the next one half a second later.
    void ShowInterstitial();
};

}  // namespace game
