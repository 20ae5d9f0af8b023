#include "game/arena/ResultTally.h"

#include <algorithm>
#include <limits>

#include "game/arena/TimeCalculatorScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game::result_tally {

host::Sequence CountUpCoins(int amount, host::Ref<host::Text> label) {
    host::log("T_TC ");
    if (amount <= 0) co_return;
    host::Prefs& p = host::prefs();
    p.set_int(key::haveCoins, MMStatsHolder::AddCoins(p.get_int(key::haveCoins), amount));
    const int step = MMStatsHolder::CoinStep(amount);
    for (long long i = 0; i < amount; i += step) {
        host::log("T_TC IN");
        co_await host::wait_real(0.05);
        if (host::Text* t = label.get())
            t->text = host::str(MMStatsHolder::AddCoins(MMStatsHolder::ParseCoins(t->text), step));
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->CoinsAdOnSFX();
    }
}

int Payout(int kills, int kill_coins, int headshots, int headshot_coins) {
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
