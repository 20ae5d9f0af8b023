/*
 * Loads and shows the secondary service's placements, whose state lives in AdNetwork and is found
 * by id. load() records the kind, and its answer sets `loaded`; show() uses that up and queues the
 * start and completion stages. Listeners travel inside the queued callbacks, so they outlive the
 * call that passed them.
 */
#include "packages/ads/VideoAds.h"

#include <memory>

namespace pkg::ads {

void VideoAds::initialize(std::string /*game_id*/, bool test_mode, std::function<void()> done) {
    AdNetwork& net = AdNetwork::current();
    net.note_init(Network::Secondary);
    net.secondary_test_mode = test_mode;
    net.answer({[done = std::move(done)] {
        // Comes before `done`, which can then rely on initialized().
        if (AdNetwork* n = AdNetwork::current_or_null()) n->mark_initialized(Network::Secondary);
        if (done) done();
    }});
}

bool VideoAds::initialized() {
    const AdNetwork* n = AdNetwork::current_or_null();
    return n && n->initialized(Network::Secondary);
}

void VideoAds::load(const std::string& placement, AdKind kind, LoadListener listener) {
    AdNetwork& net = AdNetwork::current();
    AdNetwork::Placement& p = net.placement(placement);
    p.kind = kind;
    net.note_request(Network::Secondary, kind, placement);
    const AdNetwork::LoadAnswer answer = net.answer_for(placement);
    p.loading = true;
    if (answer.silent) return;
    net.answer({[placement, error = answer.error, listener = std::move(listener)] {
        AdNetwork& n = AdNetwork::current();
        // Looked up again by id, so the callback holds no reference into the service while it
        // waits.
        AdNetwork::Placement& pl = n.placement(placement);
        pl.loading = false;
        if (error.empty()) {
            pl.loaded = true;
            if (listener.on_loaded) listener.on_loaded(placement);
        } else if (listener.on_failed) {
            // `loaded` is left as it was, so an ad from an earlier load can still be shown.
            listener.on_failed(placement, error);
        }
    }});
}

bool VideoAds::is_loaded(const std::string& placement) {
    AdNetwork* n = AdNetwork::current_or_null();
    // Asking about an unknown placement creates its entry, with `loaded` false.
    return n && n->placement(placement).loaded;
}

void VideoAds::show(const std::string& placement, ShowListener listener) {
    AdNetwork& net = AdNetwork::current();
    AdNetwork::Placement& p = net.placement(placement);
    // One listener for every stage of this show, shared by the stages.
    auto l = std::make_shared<ShowListener>(std::move(listener));
    if (!p.loaded) {
        // Even this refusal is queued, so the listener is not called from inside show().
        net.answer({[placement, l] {
            if (l->on_failure) l->on_failure(placement, "NOT_READY");
        }});
        return;
    }
    p.loaded = false;
    // Copied now, because another load() may change the placement's kind before the stages run.
    const AdKind kind = p.kind;
    const std::uint64_t id = p.id;
    auto start = [placement, l, kind, id] {
        AdNetwork& n = AdNetwork::current();
        n.note_shown(Network::Secondary, kind, placement);
        n.set_on_screen(id, kind, true);
        if (l->on_start) l->on_start(placement);
    };
    // Builds the closing stage for either result; the flag is what tells a full watch from a skip,
    // as there is no separate reward stage.
    auto complete = [placement, l, id](bool completed) {
        return [placement, l, id, completed] {
            // Removal goes by id alone, so the kind passed here has no effect.
            AdNetwork::current().set_on_screen(id, AdKind::Interstitial, false);
            if (l->on_complete) l->on_complete(placement, completed);
        };
    };
    switch (net.take_outcome(kind)) {
        case Outcome::Earn:
            net.answer({start, complete(true)});
            break;
        case Outcome::Close:
            net.answer({start, complete(false)});
            break;
        case Outcome::Fail:
            net.answer({[placement, l] {
                if (l->on_failure) l->on_failure(placement, "SHOW_FAILED");
            }});
            break;
        case Outcome::None:
            // The listener hears nothing, and the placement must be loaded again before another
            // show.
            break;
    }
}

}  // namespace pkg::ads
