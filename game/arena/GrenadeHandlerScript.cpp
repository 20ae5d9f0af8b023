/*
 * Runs the grenade button through throw, block, refill and ready, and dresses the label for the
 * shooter package's grenade count. A click takes one from grenadeCounter and blocks the button;
 * Cooldown refills the image and frees the button through set_ready. The label gets its numbers
 * through UpdateCount and does not read grenadeCounter.
 */
#include "game/arena/GrenadeHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(GrenadeHandlerScript) {
    r.state<&GrenadeHandlerScript::grenadeCounter>("grenadeCounter");
    r.field<&GrenadeHandlerScript::btnGrenade>("btnGrenade");
    r.field<&GrenadeHandlerScript::filler>("filler");
    r.field<&GrenadeHandlerScript::grenadeCounterTM>("grenadeCounterTM");
    r.field<&GrenadeHandlerScript::grenadeBlocker>("grenadeBlocker");
    r.op<&GrenadeHandlerScript::OnGrenadeClick>("OnGrenadeClick");
}

void GrenadeHandlerScript::set_ready(bool ready) {
    if (host::Button* b = btnGrenade.get()) b->interactable = ready;
    set_shown(grenadeBlocker, !ready);
    if (host::Image* f = filler.get()) f->set_fill_amount(ready ? 1.0f : 0.0f);
}

// A cooldown cut short by hiding the HUD ends with its sequence: the button starts ready again with the
// count, or it would stay blocked for good.
void GrenadeHandlerScript::on_enable() {
    grenadeCounter = per_match;
    set_ready(true);
    if (grenadeCounterTM) grenadeCounterTM->text = host::str(grenadeCounter);
}

void GrenadeHandlerScript::OnGrenadeClick() {
    if (grenadeCounter <= 0) {
        refuse("GrenadeHandlerScript: no grenade left");
        return;
    }
    --grenadeCounter;
    set_ready(false);
    // After the last grenade no cooldown starts, so nothing frees the button before the next
    // on_enable: the count runs 3, 2, 1, 0 and the third click leaves it blocked.
    if (grenadeCounter > 0) start_sequence(Cooldown());
    if (grenadeCounterTM) grenadeCounterTM->text = host::str(grenadeCounter);
}

host::Sequence GrenadeHandlerScript::Cooldown() {
    for (int step = 1; step <= cooldown_steps; ++step) {
        co_await host::wait_real(0.05);
        // The cast keeps the division from being an integer one, which would give 0 until the last
        // step; step 50 of 200 gives 0.25.
        if (host::Image* f = filler.get()) f->set_fill_amount(static_cast<float>(step) / cooldown_steps);
    }
    set_ready(true);
}

HOST_REGISTER(GrenadeCounterLabel) {
    r.field<&GrenadeCounterLabel::hint>("hint");
}

void GrenadeCounterLabel::UpdateCount(int current, int max) {
    host::Text* t = label.get();
    if (t) t->text = host::cat(current, "/", max);
    host::Prefs& p = host::prefs();
    // The pref is set along with the hint, so the hint does not return in later matches.
    if (p.get_int(key::GTutorial) == 0 && current == 2) {
        set_shown(hint, true);
        host::log("UpdateGrenade");
        p.set_int(key::GTutorial, 1);
    }
    if (current == 0 && t) t->color = host::Color::red();
    if (steps_ < 2) {
        ++steps_;
    } else if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) {
        s->TriggerGrenadeThrowVO();
    }
}

}  // namespace game
