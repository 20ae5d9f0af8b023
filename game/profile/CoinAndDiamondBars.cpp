/*
 * Copies the score and diamond balances from the Preferences record into two labels, once, so
 * later changes do not appear here.
 */
#include "game/profile/CoinAndDiamondBars.h"

#include "game/profile/Preferences.h"
#include "host/log.h"

namespace game {

host::ClassSlot<CoinAndDiamondBars> CoinAndDiamondBars::instance;

HOST_REGISTER(CoinAndDiamondBars) {
    r.slot<&CoinAndDiamondBars::instance>("instance");
    r.field<&CoinAndDiamondBars::coinText>("coinText");
    r.field<&CoinAndDiamondBars::diamondText>("diamondText");
}

void CoinAndDiamondBars::on_first_frame() {
    // Plain assignment: a newer instance takes the slot over from an older one.
    instance = this;
    const Preferences& p = Preferences::Instance();
    if (host::Text* t = coinText.get()) t->text = host::str(p.Score());
    if (host::Text* t = diamondText.get()) t->text = host::str(p.Diamond());
}

}  // namespace game
