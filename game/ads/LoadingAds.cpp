/*
 * Runs the panel as a chain of short waits, each step arranging the next through later. Enabling
 * it starts a 0.2 second wait for ShowInt, and ShowNextScreen follows 0.1 seconds after that, so
 * Notify runs about 0.3 seconds in. A missing handler skips only the ad request, not the
 * notification.
 */
#include "game/ads/LoadingAds.h"

#include "host/Object.h"
#include "host/Shared.h"

namespace game {

host::ClassValue<Handler::AfterLoading> LoadingAds::Notify;

HOST_REGISTER(LoadingAds) {
    r.field<&LoadingAds::handler>("handler");
    r.field<&LoadingAds::IsTimeScaled>("IsTimeScaled");
    r.op<&LoadingAds::ShowInt>("ShowInt");
    r.op<&LoadingAds::ShowNextScreen>("ShowNextScreen");
    r.op<&LoadingAds::DisableLoading>("DisableLoading");
}

void LoadingAds::on_enable() {
    later(&LoadingAds::ShowInt, "ShowInt", 0.2);
}

void LoadingAds::ShowInt() {
    if (Handler* h = host::shared(handler)) h->ShowInterstitialAd();
    later(&LoadingAds::ShowNextScreen, "ShowNextScreen", 0.1);
}

void LoadingAds::ShowNextScreen() {
    if (IsTimeScaled)
        object().set_shown(false);
    else
        later(&LoadingAds::DisableLoading, "DisableLoading", 0.1);
    // Emptied before the call, so a callback that shows the panel again can store a new Notify
    // without losing it.
    Handler::AfterLoading notify = std::move(Notify.mut());
    Notify = Handler::AfterLoading();
    notify();
}

void LoadingAds::DisableLoading() {
    object().set_shown(false);
}

void LoadingAds::later(void (LoadingAds::*op)(), const char* name, double seconds) {
    if (IsTimeScaled)
        invoke(name, seconds);
    else if (object().shown())
        start_sequence(RealTimeCall(op, seconds));
}

host::Sequence LoadingAds::RealTimeCall(void (LoadingAds::*op)(), double seconds) {
    co_await host::wait_real(seconds);
    (this->*op)();
}

}  // namespace game
