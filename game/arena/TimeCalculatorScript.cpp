/*
 * Adds up frame time into a running clock and writes it to the text field each frame, if there is
 * one; Text() reads the clock back from that field.
 */
#include "game/arena/TimeCalculatorScript.h"

#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TimeCalculatorScript) {
    r.field<&TimeCalculatorScript::timerText>("timerText");
    r.state<&TimeCalculatorScript::secondsCount>("secondsCount").copied();
    r.state<&TimeCalculatorScript::minuteCount>("minuteCount").copied();
    r.state<&TimeCalculatorScript::hourCount>("hourCount").copied();
}

void TimeCalculatorScript::on_frame() {
    secondsCount += host::time::delta();
    // Roll over before showing, so the clock never reads "0 : 60".
    if (secondsCount >= 60.0f) {
        secondsCount = 0.0f;
        ++minuteCount;
    } else if (minuteCount >= 60) {
        minuteCount = 0;
        ++hourCount;
    }
    // The cast drops the fraction and nothing is padded: 3 minutes and 5.9 seconds show as "3 :
    // 5". Hours are counted but not shown.
    if (timerText) timerText->text = host::cat(minuteCount, " : ", static_cast<int>(secondsCount));
}

std::string TimeCalculatorScript::Text() const {
    return timerText ? timerText->text : std::string();
}

}  // namespace game
