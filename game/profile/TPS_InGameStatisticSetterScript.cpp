/*
 * Copies three stored integers into labels once per enable, using keys held in registered string
 * fields. A value that changes while the component stays enabled shows only after the next enable.
 */
#include "game/profile/TPS_InGameStatisticSetterScript.h"

#include "host/Prefs.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TPS_InGameStatisticSetterScript) {
    r.field<&TPS_InGameStatisticSetterScript::haveCoinTM>("haveCoinTM");
    r.field<&TPS_InGameStatisticSetterScript::doKillTM>("doKillTM");
    r.field<&TPS_InGameStatisticSetterScript::doHeadshotsTM>("doHeadshotsTM");
    r.field<&TPS_InGameStatisticSetterScript::haveCoinPlayerPrefTag>("haveCoinPlayerPrefTag");
    r.field<&TPS_InGameStatisticSetterScript::doKillsPlayerPrefTag>("doKillsPlayerPrefTag");
    r.field<&TPS_InGameStatisticSetterScript::doHeadshotsPlayerPrefTag>("doHeadshotsPlayerPrefTag");
}

void TPS_InGameStatisticSetterScript::on_enable() {
    const host::Prefs& p = host::prefs();
    // Every label is optional and checked on its own, so a missing one doesn't stop the rest.
    if (host::Text* t = haveCoinTM.get()) t->text = host::str(p.get_int(haveCoinPlayerPrefTag));
    if (host::Text* t = doKillTM.get()) t->text = host::str(p.get_int(doKillsPlayerPrefTag));
    if (host::Text* t = doHeadshotsTM.get()) t->text = host::str(p.get_int(doHeadshotsPlayerPrefTag));
}

}  // namespace game
