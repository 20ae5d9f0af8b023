/*
 * Drives a banner through loading, showing and hiding, and tells AdNetwork when it enters or
 * leaves the screen. Each change reads on_screen() first, alters the flags, then lets
 * update_screen() compare the two states.
 */
#include "packages/ads/BannerView.h"

namespace pkg::ads {

AdNetwork* BannerView::network() const {
    return host::World::current_or_null() == world_ ? world_->service<AdNetwork>() : nullptr;
}

std::shared_ptr<BannerView> BannerView::create(std::string unit, BannerSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(std::move(unit), size, position);
    view->world_ = &host::World::current();
    view->id_ = AdNetwork::current().next_id();
    return view;
}

void BannerView::load() {
    AdNetwork* n = network();
    if (!n || destroyed_ || loading_) return;
    AdNetwork& net = *n;
    net.note_request(Network::Primary, kind(), unit_);
    // Set before the silent return, so a unit that gives no answer leaves the view loading and
    // later load() calls are ignored.
    loading_ = true;
    const AdNetwork::LoadAnswer answer = net.answer_for(unit_);
    if (answer.silent) return;
    // The weak pointer lets a view be released while its answer waits; the callback then does
    // nothing.
    net.answer({[weak = weak_from_this(), error = answer.error] {
        auto view = weak.lock();
        if (!view || view->destroyed_) return;
        view->loading_ = false;
        if (error.empty()) {
            const bool was_on = view->on_screen();
            view->loaded_ = true;
            // Runs before on_loaded, so the callback finds the screen state settled.
            view->update_screen(was_on);
            if (view->on_loaded) view->on_loaded();
        } else if (view->on_failed_to_load) {
            view->on_failed_to_load(error);
        }
    }});
}

void BannerView::show() {
    const bool was_on = on_screen();
    if (!destroyed_) visible_ = true;
    update_screen(was_on);
}

void BannerView::hide() {
    const bool was_on = on_screen();
    visible_ = false;
    update_screen(was_on);
}

void BannerView::destroy() {
    const bool was_on = on_screen();
    destroyed_ = true;
    loading_ = loaded_ = visible_ = false;
    update_screen(was_on);
}

void BannerView::update_screen(bool was_on) {
    const bool on = on_screen();
    AdNetwork* net = network();
    // A new ad for a banner already on screen changes nothing here, so no second show is recorded.
    if (on == was_on || !net) return;
    net->set_on_screen(id_, kind(), on);
    if (on) net->note_shown(Network::Primary, kind(), unit_);
}

}  // namespace pkg::ads
