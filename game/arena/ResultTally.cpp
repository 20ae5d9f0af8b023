/*
 * Stateless helpers that work out a match's payout, hand the coin counting on to CountCoins, and
 * read or write label text, with a missing clock or label tolerated.
 */
#include "game/arena/ResultTally.h"

#include <algorithm>
#include <limits>

#include "game/arena/TimeCalculatorScript.h"
#include "game/common/coins.h"
#include "game/profile/Keys.h"
#include "host/World.h"
#include "host/log.h"

namespace game::result_tally {

host::Sequence CountUpCoins(int amount, host::Ref<host::Text> label) {
    return CountCoins(amount, std::move(label), CoinCount::gain_if_positive, std::string(key::haveCoins));
}

int Payout(int kills, int kill_coins, int headshots, int headshot_coins) {
    // Both products are made in 64 bits, so 50,000 kills at 50,000 coins reach 2,500,000,000
    // intact and are then clamped to 2,147,483,647.
    const long long v =
        static_cast<long long>(kills) * kill_coins + static_cast<long long>(headshots) * headshot_coins;
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string ClockText() {
    const auto* clock = host::find_object_of_type<TimeCalculatorScript>();
    return clock ? clock->Text() : std::string();
}

void Show(const host::Ref<host::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace game::result_tally
