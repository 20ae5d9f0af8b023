#pragma once

#include <string>

#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// What both result screens share: the coin pay-out and the match's figures.
namespace result_tally {

// Adds the amount to "haveCoins" at once and counts the label up in steps of a tenth (at least 1), one
// every 0.05 s of real time; an amount of 0 or less pays and counts nothing.
host::Sequence CountUpCoins(int amount, host::Ref<host::Text> label);
// kills × kill coins + headshots × headshot coins, saturated to an int.
int Payout(int kills, int kill_coins, int headshots, int headshot_coins);
// The match clock's text, or empty without a clock.
std::string ClockText();
void Show(const host::Ref<host::Text>& t, const std::string& s);

}  // namespace result_tally
}  // namespace game
