#pragma once

#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// What every store shares: the stat bar fill and the purchase.
namespace store {

// A stat bar filling up: from 0, 0.02 more every 0.005 s of real time (so it fills on a paused screen,
// at most a step a frame), ending exactly at the target, which is taken within 0..1 (a stat above 1 would
// otherwise never end). A fill already running on the same bar is not stopped.
host::Sequence FillBar(host::Ref<host::Image> bar, float target);

// Starts a fill on the owner for each bar of the list that has a value in `stats` at `id`; a missing
// value is refused once per list, naming it.
void FillBars(host::Component& owner, const std::vector<host::Ref<host::Image>>& bars,
              std::initializer_list<const std::vector<float>*> stats, int id, std::string_view what);

// Whether the item's ownership key is set; false, refused, when the item has no key in the list.
bool Owned(const std::vector<std::string>& keys, int id, std::string_view what);

// A purchase with coins: nothing when the item is owned already (refused, nothing charged) or when the
// balance is short (false, nothing charged: the caller shows its panel). Otherwise the balance drops by
// the price at once, the item's key is set to 1, and the owner counts `label` down in ten steps of real
// time (quietly unless `sound`). A price below 0 is taken as 0.
enum class Bought { yes, short_of_coins, refused };
Bought Buy(host::Component& owner, std::string_view key, int price, host::Ref<host::Text> label, bool sound,
           std::string_view what);

}  // namespace store
}  // namespace game
