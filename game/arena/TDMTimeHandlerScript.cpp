/*
 * Counts the squad match down from a repeating call. Every update subtracts the scaled time since
 * the previous one, then either ends the match or sounds a due warning and redraws the label. The
 * five warning flags and timesUp latch, so each warning sounds once and the ending happens once.
 */
#include "game/arena/TDMTimeHandlerScript.h"

#include <cmath>
#include <cstdio>

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TDMTimeHandlerScript) {
    r.field<&TDMTimeHandlerScript::timerText>("timerText");
    r.field<&TDMTimeHandlerScript::time>("time").range(-1e6, 1e6);
    r.state<&TDMTimeHandlerScript::isfive>("isfive");
    r.state<&TDMTimeHandlerScript::isFour>("isFour");
    r.state<&TDMTimeHandlerScript::isThree>("isThree");
    r.state<&TDMTimeHandlerScript::isTwo>("isTwo");
    r.state<&TDMTimeHandlerScript::isOne>("isOne");
    r.state<&TDMTimeHandlerScript::timesUp>("timesUp");
    r.field<&TDMTimeHandlerScript::TDMCompletaionScreen>("TDMCompletaionScreen");
    r.op<&TDMTimeHandlerScript::UpdateTimer>("UpdateTimer");
}

void TDMTimeHandlerScript::on_first_frame() {
    if (timerText) timerText->text = "Time Left: 20:00:000";
    // Set before the repeats start, because the first update measures its elapsed time from here.
    last_update_us_ = world().now_us();
    // The first update comes an interval later, so that the opening label is seen.
    invoke_repeating("UpdateTimer", update_interval, update_interval);
}

void TDMTimeHandlerScript::UpdateTimer() {
    // timesUp also stops a direct call to this operation, which cancelling the repeats would not.
    if (!timerText || timesUp) return;
    const std::int64_t now = world().now_us();
    time -= static_cast<float>(static_cast<double>(now - last_update_us_) * 1e-6);
    last_update_us_ = now;
    if (time <= 0.0f) {
        host::log("timesUp ");
        timesUp = true;
        set_shown(TDMCompletaionScreen, true);
        cancel_invoke("UpdateTimer");
        return;
    }
    // At most one warning sounds per update. If a long frame takes the time from 5.2 to 3.8, this
    // update sets isfive and the next one isFour.
    bool* warning = nullptr;
    if (time < 5.0f && !isfive)
        warning = &isfive;
    else if (time < 4.0f && !isFour)
        warning = &isFour;
    else if (time < 3.0f && !isThree)
        warning = &isThree;
    else if (time < 2.0f && !isTwo)
        warning = &isTwo;
    else if (time < 1.0f && !isOne)
        warning = &isOne;
    if (warning) {
        *warning = true;
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerTimerSFX();
    }
    // Each part rounded on its own: 9 minutes 59.6 seconds shows "09:60". Written into the label's own
    // storage, so that the 60 updates a second allocate nothing.
    const long long minutes = host::round_half_away(std::floor(time / 60.0f));
    const long long seconds = host::round_half_away(std::fmod(time, 60.0f));
    // Room for the worst case: two 64-bit numbers of up to 20 characters, the colon and the
    // terminator need 42 bytes.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    timerText->text.assign(buf);
}

}  // namespace game
