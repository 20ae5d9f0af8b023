/*
 * Draws a random bundle when the reward screen opens, shows it with its caption and adds its items
 * to the stored grenade and med kit counters. The grant is complete at that point and doesn't wait
 * for the claim button.
 */
#include "game/menus/RewardHandlerScript.h"

#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(RewardHandlerScript) {
    r.field<&RewardHandlerScript::rewardItems>("rewardItems");
    r.field<&RewardHandlerScript::rewadText>("rewadText");
    r.field<&RewardHandlerScript::rewardItemText>("rewardItemText");
    r.state<&RewardHandlerScript::lastBundle_>("lastBundle");
    r.op<&RewardHandlerScript::BtnOnClaimClick>("BtnOnClaimClick");
}

// Bundles 0 and 3 give two grenades, 1 and 4 two med kits, and any other index, such as 2 or 5,
// one of each.
RewardHandlerScript::Grant RewardHandlerScript::BundleGrant(int a) {
    switch (a) {
        case 0:
        case 3:
            return {2, 0};
        case 1:
        case 4:
            return {0, 2};
        default:
            return {1, 1};
    }
}

void RewardHandlerScript::on_enable() {
    // A draw needs at least one bundle, so an empty list grants nothing.
    if (rewardItems.empty()) {
        refuse("RewardHandlerScript: no bundles");
        return;
    }
    const int a = host::random::range(0, static_cast<int>(rewardItems.size()));
    lastBundle_ = a;
    // One bundle on show: a screen opened again shows only the one it grants this time.
    show_only(rewardItems, a);
    // Captions pair with bundles by index; a bundle without one shows blank text and is still
    // granted.
    const std::string* caption = host::at(rewardItemText, a);
    if (host::Text* t = rewadText.get()) t->text = caption ? *caption : std::string();
    const Grant g = BundleGrant(a);
    host::Prefs& p = host::prefs();
    if (g.grenades) p.set_int(key::GrenadeCounter, AddCoins(p.get_int(key::GrenadeCounter), g.grenades));
    if (g.medKits) p.set_int(key::MediKitCounter, AddCoins(p.get_int(key::MediKitCounter), g.medKits));
}

}  // namespace game
