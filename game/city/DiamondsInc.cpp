/*
 * Handles a diamond pickup: touching it raises the stored diamond count, refreshes the counter on
 * screen, plays a sound and leaves an explosion effect behind.
 */
#include "game/city/DiamondsInc.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/coins.h"
#include "game/profile/CoinAndDiamondBars.h"
#include "game/profile/Preferences.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(DiamondsInc) {
    r.field<&DiamondsInc::DiamondExplode>("DiamondExplode");
}

void DiamondsInc::on_trigger_enter(host::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    Preferences& p = Preferences::Instance();
    // The new total is stored first and the bar reads it back, so both show the same number even
    // when the sum was capped at the int limit.
    p.Diamond(AddCoins(p.Diamond(), diamonds));
    if (CoinAndDiamondBars* bars = host::shared(CoinAndDiamondBars::instance))
        if (host::Text* t = bars->diamondText.get()) t->text = host::str(p.Diamond());
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->CoinsAdOnSFX();
    // Hidden at once but removed only after remove_after.
    object().set_shown(false);
    const host::Object* parent = object().parent();
    // The effect appears at the parent's position, or at the diamond's own if it has no parent.
    const host::Vec3 at = parent ? parent->transform().position() : transform().position();
    host::instantiate(DiamondExplode, at, host::Quat::identity());
    host::remove(&object(), remove_after);
}

}  // namespace game
