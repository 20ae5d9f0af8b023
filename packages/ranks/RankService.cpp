/*
 * Answers rank requests from two run-wide values, an online switch and a request counter.
 */
#include "packages/ranks/RankService.h"

#include "host/Ref.h"
#include "host/World.h"

namespace pkg::ranks {

namespace {
host::ClassValue<bool> online_{true};
host::ClassValue<int> fetches_{0};
}  // namespace

bool online() {
    return online_.get();
}

void set_online(bool on) {
    online_ = on;
}

bool fetch() {
    // Counted before the answer is decided, so refused requests count too.
    fetches_ = fetches_.get() + 1;
    return online_.get() && host::app::state().internet_reachable;
}

int fetches() {
    return fetches_.get();
}

}  // namespace pkg::ranks
