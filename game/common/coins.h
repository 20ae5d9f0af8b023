#pragma once

#include <string>
#include <string_view>

#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// Coin arithmetic shared by the counters and the stores: saturating, and lenient with label text (a
// label that does not hold a decimal integer reads as 0).
int AddCoins(int balance, long long amount);
int ParseCoins(std::string_view text);
// A counting step: a tenth of the amount (integer division), at least 1 so that small amounts end.
int CoinStep(int amount);

// What a coin count does with its amount.
enum class CoinCount {
    // Writes "T_TC ", adds the amount to the balance at once whatever its sign, then counts the label up.
    gain,
    // The same, except that an amount of 0 or less adds and counts nothing (after the "T_TC ").
    gain_if_positive,
    // Counts the label up only; the balance was credited already (a reward that must not depend on the
    // count running to its end).
    shown_gain,
    // Counts the label down; the balance was charged already.
    loss,
    // The same without the step cue (stores whose count-down is silent).
    quiet_loss,
};

// The animated coin count: every 0.05 s of real time (so it runs on a paused screen) one step of
// CoinStep(amount) is added to or taken from the number the label shows, until the steps reach the
// amount; a gain writes "T_TC IN" before each step. Each step sounds the step cue (a quiet loss excepted).
// The label may go away meanwhile (the steps then only sound). `balance_key` names the profile integer a gain
// adds to.
host::Sequence CountCoins(int amount, host::Ref<host::Text> label, CoinCount kind, std::string balance_key);

// The sound of one counting step, installed by the subsystem that owns the sound (the arena's sound
// router); counts made without one are silent.
using CoinStepCue = void (*)();
void set_coin_step_cue(CoinStepCue cue);

}  // namespace game
