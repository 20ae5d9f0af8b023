/*
 * Shared helpers for the store screens: they animate stat bars, read ownership flags and carry out
 * purchases. Buy settles the balance and the ownership flag in the prefs first, then starts the
 * label's count on the owner component.
 */
#include "game/menus/StatBars.h"

#include <algorithm>
#include <string>

#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"

namespace game::store {

// The bar is held by reference and looked up again after each wait, so it may disappear midway.
// Steps of 0.02 take a target of 0.5 in about 25 waits; a target of 0 only empties the bar.
host::Sequence FillBar(host::Ref<host::Image> bar, float target) {
    target = std::clamp(target, 0.0f, 1.0f);
    float fill = 0.0f;
    if (host::Image* b = bar.get()) b->set_fill_amount(fill);
    while (fill < target) {
        co_await host::wait_real(0.005);
        fill = std::min(fill + 0.02f, target);
        if (host::Image* b = bar.get()) b->set_fill_amount(fill);
    }
}

void FillBars(host::Component& owner, const std::vector<host::Ref<host::Image>>& bars,
              std::initializer_list<const std::vector<float>*> stats, int id, std::string_view what) {
    std::size_t i = 0;
    for (const std::vector<float>* list : stats) {
        // The index advances even when a stat is skipped, so the later lists keep their own bars.
        const host::Ref<host::Image>* bar = host::at(bars, i++);
        if (!bar || !list) continue;
        if (const float* v = at(*list, id, what)) owner.start_sequence(FillBar(*bar, *v));
    }
}

bool Owned(const std::vector<std::string>& keys, int id, std::string_view what) {
    const std::string* k = at(keys, id, what);
    return k && host::prefs().get_int(*k) == 1;
}

Bought Buy(host::Component& owner, std::string_view key, int price, host::Ref<host::Text> label, bool sound,
           std::string_view what) {
    host::Prefs& p = host::prefs();
    if (p.get_int(key) == 1) {
        refuse(what, ": ", key, " is owned already; nothing charged");
        return Bought::refused;
    }
    // A negative price counts as 0, so a purchase can't add coins.
    price = std::max(0, price);
    const int coins = p.get_int(key::haveCoins);
    // Nothing has been written yet, so a purchase the player can't afford leaves balance and
    // ownership untouched. With 500 coins, a price of 300 goes through and leaves 200.
    if (coins < price) return Bought::short_of_coins;
    p.set_int(key::haveCoins, AddCoins(coins, -static_cast<long long>(price)));
    p.set_int(key, 1);
    owner.start_sequence(
        CountCoins(price, std::move(label), sound ? CoinCount::loss : CoinCount::quiet_loss, std::string()));
    return Bought::yes;
}

}  // namespace game::store
