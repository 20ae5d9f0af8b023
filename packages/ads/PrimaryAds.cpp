/*
 * Starts the primary service and reports its adapters through a queued answer.
 */
#include "packages/ads/PrimaryAds.h"

#include "packages/ads/AdNetwork.h"

namespace pkg::ads {

void PrimaryAds::initialize(std::string /*app_id*/,
                            std::function<void(const std::vector<AdapterStatus>&)> done) {
    AdNetwork& net = AdNetwork::current();
    net.note_init(Network::Primary);
    std::vector<AdapterStatus> states;
    // The states are copied at the call; an adapter changed before the answer arrives is still
    // reported as it was.
    for (const auto& [name, ready] : net.adapters())
        states.push_back({name, ready, ready ? "Ready" : "Adapter not ready"});
    net.answer({[states = std::move(states), done = std::move(done)] {
        // Marked first, so initialized() is already true inside `done`.
        if (AdNetwork* n = AdNetwork::current_or_null()) n->mark_initialized(Network::Primary);
        if (done) done(states);
    }});
}

bool PrimaryAds::initialized() {
    const AdNetwork* n = AdNetwork::current_or_null();
    return n && n->initialized(Network::Primary);
}

}  // namespace pkg::ads
