/*
 * Lets the player pick an arena and later charges its entry fee. A tap only compares the fee with
 * the balance and records the choice, in the shared MMStatsHolder and in playAmount;
 * AmountTDMReduct takes the coins, going by playAmount. Opening the screen sets playAmount from
 * the holder's arena, which keeps the charge in line with the selection.
 */
#include "game/menus/EnvSelectionScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(EnvSelectionScript) {
    r.field<&EnvSelectionScript::btnEnv>("btnEnv");
    r.field<&EnvSelectionScript::isSelectedImg>("isSelectedImg");
    r.field<&EnvSelectionScript::envAmount>("envAmount");
    r.field<&EnvSelectionScript::notEnoughCoins>("notEnoughCoins");
    r.field<&EnvSelectionScript::playAmount>("playAmount");
    r.field<&EnvSelectionScript::coinText>("coinText");
    r.op<&EnvSelectionScript::BtnOnEnvClick>("BtnOnEnvClick");
    // Bound to the void wrapper, so a call through this op gets no word of whether the charge
    // succeeded.
    r.op<&EnvSelectionScript::OnAmountTDMReduct>("AmountTDMReduct");
}

// Points into envAmount, so it holds only while that list is unchanged; an index outside the list
// is refused and gives null.
const int* EnvSelectionScript::fee(int envID) const {
    return at(envAmount, envID, "EnvSelectionScript: no arena");
}

// The arena kept in the holder is the one in force: its fee, not the scene's starting value.
void EnvSelectionScript::on_enable() {
    MMStatsHolder* h = host::shared(MMStatsHolder::Instance);
    if (!h) return;
    if (const int* f = fee(h->selectedEnvID)) {
        playAmount = *f;
        show_only(isSelectedImg, h->selectedEnvID);
    }
}

void EnvSelectionScript::BtnOnEnvClick(int envID) {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->BtnClickSFX(0);
    const int* f = fee(envID);
    MMStatsHolder* h = host::shared(MMStatsHolder::Instance);
    // Checked before anything changes: an arena without a fee or a scene leaves the earlier choice
    // in force.
    if (!f || !h || !h->EnvScene(envID)) return;
    // A balance equal to the fee is enough: 500 coins pay for an arena of 500.
    if (host::prefs().get_int(key::haveCoins) < *f) {
        set_shown(notEnoughCoins, true);
        return;
    }
    h->selectedEnvID = envID;
    show_only(isSelectedImg, envID);
    playAmount = *f;
    host::log(host::cat(playAmount, " Play Amount"));
}

bool EnvSelectionScript::AmountTDMReduct() {
    host::log("Reducting");
    host::Prefs& p = host::prefs();
    const int coins = p.get_int(key::haveCoins);
    // A purchase since the arena was chosen may have left too little.
    if (coins < playAmount) {
        set_shown(notEnoughCoins, true);
        return false;
    }
    // Widened before the minus sign so the negation cannot overflow; 800 coins less a fee of 500
    // leave 300.
    p.set_int(key::haveCoins, AddCoins(coins, -static_cast<long long>(playAmount)));
    // The profile is already charged at this point, so a missing holder skips only this step and
    // the result is still true.
    if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance))
        h->ReductAmountM(playAmount, coinText.get());
    return true;
}

}  // namespace game
