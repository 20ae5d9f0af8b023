/*
 * Copies the score and diamond count from the cached Preferences record into two labels.
 */
#include "game/profile/TotalScore.h"

#include "game/profile/Preferences.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TotalScore) {
    r.field<&TotalScore::CashText>("CashText");
    r.field<&TotalScore::DiamondText>("DiamondText");
}

void TotalScore::on_frame() {
    host::Text* cash = CashText.get();
    // The cash label is required, the diamond label optional. Leaving here also avoids creating
    // the Preferences record.
    if (!cash) return;
    const Preferences& p = Preferences::Instance();
    cash->text = host::str(p.Score());
    if (host::Text* d = DiamondText.get()) d->text = host::str(p.Diamond());
}

}  // namespace game
