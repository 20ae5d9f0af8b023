#pragma once

#include "game/ads/Handler.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// The loading panel shown before an interstitial: a moment after it is shown it asks the façade for an
// interstitial, then hides and tells whoever asked (Notify). With IsTimeScaled clear its waits run in
// real time, so the panel also hides over a paused screen.
class LoadingAds : public host::Behaviour {
    HOST_COMPONENT(LoadingAds, host::Behaviour)
public:
    host::Ref<Handler> handler;
    bool IsTimeScaled = false;
    // Whoever showed the panel through Handler::ShowInt; called once, then cleared.
    static host::ClassValue<Handler::AfterLoading> Notify;

    void on_enable() override;

    void ShowInt();
    void ShowNextScreen();
    void DisableLoading();

private:
    // Calls the operation after `seconds` on the clock IsTimeScaled chooses.
    void later(void (LoadingAds::*op)(), const char* name, double seconds);
    host::Sequence RealTimeCall(void (LoadingAds::*op)(), double seconds);
};

}  // namespace game
