/*
 * Shows a running points total for a short while. Each showing starts from defaultAmount, each
 * raise adds 50 and restarts the hide delay, and AutoDisableText hides the object at the end.
 */
#include "game/arena/TDMKillCalcScipt.h"

#include "game/common/coins.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TDMKillCalcScipt) {
    r.field<&TDMKillCalcScipt::defaultAmount>("defaultAmount");
    r.field<&TDMKillCalcScipt::damagePointTM>("damagePointTM");
    r.state<&TDMKillCalcScipt::gainPoints>("gainPoints");
    r.op<&TDMKillCalcScipt::InCreaseDamagepoint>("InCreaseDamagepoint");
    r.op<&TDMKillCalcScipt::AutoDisableText>("AutoDisableText");
}

void TDMKillCalcScipt::Show(int points) {
    if (damagePointTM) damagePointTM->text = host::cat(points, "+");
}

void TDMKillCalcScipt::on_enable() {
    gainPoints = defaultAmount;
    Show(gainPoints);
    invoke("AutoDisableText", stay_time);
}

void TDMKillCalcScipt::InCreaseDamagepoint() {
    // A hidden pop-up starts again from its default when it shows: there is nothing to raise yet.
    if (!is_active()) return;
    // Without this the earlier hide would still fire, less than 1.5 s after the new raise.
    cancel_invoke("AutoDisableText");
    gainPoints = AddCoins(gainPoints, default_points);
    Show(gainPoints);
    invoke("AutoDisableText", stay_time);
}

void TDMKillCalcScipt::on_disable() {
    // A different starting amount set in the scene therefore holds only until the first hide.
    defaultAmount = default_points;
}

void TDMKillCalcScipt::AutoDisableText() {
    object().set_shown(false);
}

}  // namespace game
