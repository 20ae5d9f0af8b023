/*
 * Runs a countdown, writes it as mm:ss and swaps the fight object for the end object when time
 * runs out. StartTimer clears stop, and on_frame does the rest until it sets stop again. A typed
 * warning starts as the last minute begins and runs as its own sequence beside the clock.
 */
#include "game/city/Timer.h"

#include <algorithm>
#include <cmath>

#include "game/city/Typing.h"
#include "game/common/shown.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(Timer) {
    r.field<&Timer::timeLeft>("timeLeft").range(-1e6, 1e6);
    r.field<&Timer::stop>("stop");
    r.field<&Timer::timerText>("timerText");
    r.field<&Timer::dialogue>("dialogue");
    r.field<&Timer::betaEmGame>("betaEmGame");
    r.field<&Timer::GangstergamePlay>("GangstergamePlay");
    r.field<&Timer::dialogueText>("dialogueText");
    r.field<&Timer::dialogueObject>("dialogueObject");
    r.state<&Timer::minutes_>("minutes");
    r.state<&Timer::seconds_>("seconds");
    r.state<&Timer::minuteText>("minuteText");
    r.state<&Timer::secondsText>("secondsText");
    r.state<&Timer::totalTime_>("totalTime");
    r.state<&Timer::callOnce_>("callOnce");
    r.state<&Timer::isMission_>("isMission");
    r.state<&Timer::currentText_2_>("currentText_2");
    r.op<&Timer::StartTimer>("StartTimer");
}

void Timer::StartTimer(float from) {
    // A NaN or infinite start would never count down to an end, so the clock keeps its present
    // state instead.
    if (!std::isfinite(from)) return;
    stop = false;
    timeLeft = from;
    totalTime_ = from;
}

namespace {
// Pads to two digits: 5 gives "05" and 12 gives "12". Expects a value that is not negative, which
// on_frame ensures by zeroing both parts at the end.
std::string two_digits(float v) {
    const int n = static_cast<int>(v);
    return n < 10 ? host::cat("0", n) : host::cat(n);
}
}  // namespace

void Timer::on_frame() {
    if (stop) return;
    timeLeft -= host::time::delta();
    // With 125.4 seconds left this gives 2 minutes and 5 seconds, shown as "02:05". Minutes turn
    // negative as soon as timeLeft drops below 0, which is the test for the end.
    minutes_ = std::floor(timeLeft / 60.0f);
    seconds_ = std::min(std::floor(std::fmod(timeLeft, 60.0f)), 59.0f);
    if (minutes_ < 0.0f) {
        stop = true;
        set_shown(GangstergamePlay, false);
        set_shown(betaEmGame, true);
        minutes_ = 0.0f;
        seconds_ = 0.0f;
        // A long frame or a very short start can skip the last minute altogether; the warning is
        // then given at the end.
        if (!isMission_) start_warning();
    } else if (minutes_ < 1.0f && !isMission_) {
        start_warning();
    }
    minuteText = two_digits(minutes_);
    secondsText = two_digits(seconds_);
    if (host::Text* t = timerText.get()) t->text = host::cat(minuteText, ":", secondsText);
}

void Timer::start_warning() {
    // Set before the sequence starts, so the remaining frames of the last minute do not start it
    // again.
    isMission_ = true;
    start_sequence(Warning());
}

host::Sequence Timer::Warning() {
    set_shown(dialogueObject, true);
    // The sequence is suspended while lines are typed; looping over a copy keeps the iteration
    // valid if dialogue changes meanwhile.
    const std::vector<std::string> lines = dialogue;
    for (const std::string& line : lines)
        co_await type_line(dialogueText, line, host::Ref<host::Component>(this), &currentText_2_);
    co_await host::wait(3.0);
    set_shown(dialogueObject, false);
}

}  // namespace game
