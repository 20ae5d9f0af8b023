/*
 * Takes a full-screen ad from load to close. load() and show() set the flags at once and queue the
 * rest as stages through AdNetwork::answer(), which run in later frames. loading_, loaded_ and
 * showing_ together decide whether a call is accepted. After a close, the same object can load
 * again.
 */
#include "packages/ads/FullScreenAd.h"

#include "host/contract.h"

namespace pkg::ads {

AdNetwork* FullScreenAd::network() const {
    return host::World::current_or_null() == world_ ? world_->service<AdNetwork>() : nullptr;
}

std::shared_ptr<FullScreenAd> FullScreenAd::create(AdKind kind, std::string unit) {
    HOST_CONTRACT(full_screen(kind), "FullScreenAd::create: a banner kind; make a BannerView for banners");
    auto ad = std::make_shared<FullScreenAd>(kind, std::move(unit));
    ad->world_ = &host::World::current();
    ad->id_ = AdNetwork::current().next_id();
    return ad;
}

// `fn` is a plain function pointer, so the lambdas given here cannot capture and receive the ad as
// an argument. The failed load needs its error text and therefore builds its own callback.
std::function<void()> FullScreenAd::stage(void (*fn)(FullScreenAd&)) {
    return [weak = weak_from_this(), fn] {
        if (auto ad = weak.lock())
            if (!ad->destroyed_) fn(*ad);
    };
}

void FullScreenAd::load() {
    AdNetwork* n = network();
    if (!n || destroyed_ || loading_ || loaded_ || showing_) return;
    AdNetwork& net = *n;
    net.note_request(Network::Primary, kind_, unit_);
    loading_ = true;
    const AdNetwork::LoadAnswer answer = net.answer_for(unit_);
    // loading_ stays set, so further load() calls are ignored.
    if (answer.silent) return;
    if (answer.error.empty()) {
        net.answer({stage([](FullScreenAd& ad) {
            ad.loading_ = false;
            ad.loaded_ = true;
            if (ad.on_loaded) ad.on_loaded();
        })});
        return;
    }
    net.answer({[weak = weak_from_this(), error = answer.error] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed_) return;
        ad->loading_ = false;
        if (ad->on_failed_to_load) ad->on_failed_to_load(error);
    }});
}

bool FullScreenAd::show() {
    AdNetwork* n = network();
    if (!n || !is_loaded()) return false;
    // Cleared right away, so a second show() returns false even before the ad appears; showing_
    // holds off load() until the close or a failed show.
    loaded_ = false;
    showing_ = true;
    AdNetwork& net = *n;
    // The outcome is fixed at the call, so one queued after it applies to a later show.
    const Outcome outcome = net.take_outcome(kind_);
    std::vector<std::function<void()>> stages;
    auto display = stage([](FullScreenAd& ad) {
        if (AdNetwork* service = ad.network()) {
            service->note_shown(Network::Primary, ad.kind_, ad.unit_);
            service->set_on_screen(ad.id_, ad.kind_, true);
        }
        if (ad.on_will_display) ad.on_will_display();
        // on_will_display may have destroyed the ad, so the flag is checked again.
        if (!ad.destroyed_ && ad.on_displayed) ad.on_displayed();
    });
    auto closed = stage([](FullScreenAd& ad) {
        // Comes before the callback, so on_closed can call load() for the next ad.
        ad.close_screen();
        if (ad.on_closed) ad.on_closed();
    });
    switch (outcome) {
        case Outcome::Earn:
            stages.push_back(std::move(display));
            // With latency 1, a rewarded ad shown in frame 10 displays in 12, earns in 13 and
            // closes in 14. An interstitial has no reward stage and closes in 13.
            if (kind_ != AdKind::Interstitial)
                stages.push_back(stage([](FullScreenAd& ad) {
                    if (ad.on_earned_reward) ad.on_earned_reward();
                }));
            stages.push_back(std::move(closed));
            break;
        case Outcome::Close:
            stages.push_back(std::move(display));
            stages.push_back(std::move(closed));
            break;
        case Outcome::Fail:
            stages.push_back(stage([](FullScreenAd& ad) {
                // Nothing was put on screen, so clearing the flag is enough.
                ad.showing_ = false;
                if (ad.on_failed_to_show) ad.on_failed_to_show("Ad failed to show");
            }));
            break;
        case Outcome::None:
            // The empty list makes answer() return at once, yet show() still returns true and
            // showing_ stays set.
            break;  // the ad never appears and never closes
    }
    net.answer(std::move(stages));
    return true;
}

void FullScreenAd::close_screen() {
    showing_ = false;
    // Erasing an id that is not on screen does nothing, so destroy() may call this at any stage.
    if (AdNetwork* n = network()) n->set_on_screen(id_, kind_, false);
}

void FullScreenAd::destroy() {
    if (destroyed_) return;
    close_screen();
    destroyed_ = true;
    // The callbacks stay: one of them may be running this very call.
    loading_ = loaded_ = false;
}

}  // namespace pkg::ads
