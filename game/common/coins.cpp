/*
 * Saturating coin arithmetic, and the timed count that moves a label towards its new number.
 * CountCoins settles the profile balance first, if its kind asks for that, then on each step
 * parses the label, adds the step and writes the text back, so the label itself carries the
 * running total. One step cue is shared by every count.
 */
#include "game/common/coins.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "host/Prefs.h"
#include "host/log.h"

namespace game {

namespace {
CoinStepCue step_cue = nullptr;  // constant-initialised: installers run during static initialisation
}  // namespace

void set_coin_step_cue(CoinStepCue cue) {
    step_cue = cue;
}

int AddCoins(int balance, long long amount) {
    // Added in long long, so two int-sized values cannot overflow before the clamp: the largest
    // int plus 1 stays the largest int.
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ParseCoins(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "12a" stops early and a value too big for int reports an
    // error, so both read as 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

int CoinStep(int amount) {
    return std::max(1, amount / 10);
}

host::Sequence CountCoins(int amount, host::Ref<host::Text> label, CoinCount kind, std::string balance_key) {
    const bool credit = kind == CoinCount::gain || kind == CoinCount::gain_if_positive;
    const bool gain = credit || kind == CoinCount::shown_gain;
    const bool sound = kind != CoinCount::quiet_loss;
    if (credit) {
        host::log("T_TC ");
        if (kind == CoinCount::gain_if_positive && amount <= 0) co_return;
        host::Prefs& p = host::prefs();
        // Credited before the first wait, so a count stopped halfway does not lose the coins.
        p.set_int(balance_key, AddCoins(p.get_int(balance_key), amount));
    }
    const int step = CoinStep(amount);
    const long long signed_step = gain ? step : -static_cast<long long>(step);
    // An amount of 100 takes ten steps of 10, about half a second; 0 or less takes none. The wide
    // counter cannot overflow near the largest int.
    for (long long i = 0; i < amount; i += step) {
        if (gain) host::log("T_TC IN");
        co_await host::wait_real(0.05);
        if (host::Text* t = label.get()) t->text = host::str(AddCoins(ParseCoins(t->text), signed_step));
        if (sound && step_cue) step_cue();
    }
}

}  // namespace game
