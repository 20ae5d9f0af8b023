/*
 * Runs the race's two clocks, a start count and a time limit, and settles the result once. Both
 * clocks fall in on_frame, so while timecheck is set the limit also runs during the start count.
 * LevelCompleted and LevelFail share the completed flag: the first to arrive decides, and
 * ShowAfter then puts up its panel.
 */
#include "game/survival/Gameplay.h"

#include <algorithm>
#include <cmath>

#include "game/common/shown.h"
#include "game/survival/CharacterAi.h"
#include "game/survival/timer_text.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(Gameplay) {
    r.field<&Gameplay::totaltime>("totaltime").range(-max_clock_seconds, max_clock_seconds);
    r.field<&Gameplay::timecheck>("timecheck");
    r.field<&Gameplay::timer>("timer");
    r.field<&Gameplay::Totalplayers>("Totalplayers");
    r.field<&Gameplay::Position>("Position");
    r.field<&Gameplay::completePosition>("completePosition");
    r.field<&Gameplay::CounterText>("CounterText");
    r.field<&Gameplay::characters>("characters");
    r.state<&Gameplay::playersQuantity>("playersQuantity").copied();
    r.field<&Gameplay::position>("position");
    r.field<&Gameplay::LevelComplete>("LevelComplete");
    r.field<&Gameplay::LevelFailed>("LevelFailed");
    r.field<&Gameplay::OnStart>("OnStart");
    r.state<&Gameplay::counter>("counter").range(-max_clock_seconds, max_clock_seconds).copied();
    r.state<&Gameplay::completed>("completed").copied();
    r.state<&Gameplay::started>("started").copied();
    r.op<&Gameplay::PlayersLeft>("PlayersLeft");
    r.op<&Gameplay::Positioning>("Positioning");
    r.op<&Gameplay::LevelCompleted>("LevelCompleted");
    r.op<&Gameplay::LevelFail>("LevelFail");
    r.op<&Gameplay::Restart>("Restart");
    r.op<&Gameplay::UpdateTimer>("UpdateTimer");
}

void Gameplay::on_first_frame() {
    host::time::set_scale(1.0f);
    for (const auto& bot : characters)
        if (bot && bot->text) bot->text->text = host::str(host::random::range(0, 455));
    // PlayersLeft takes one off before it writes, so 10 characters give 12 here and 11 on screen.
    playersQuantity = static_cast<int>(characters.size()) + 2;
    PlayersLeft();
}

void Gameplay::PlayersLeft() {
    --playersQuantity;
    if (Totalplayers) Totalplayers->text = host::cat("PLAYERS ", playersQuantity);
}

void Gameplay::Positioning() {
    // Once the result is settled the position freezes, so the panel that ShowAfter fills two
    // seconds later shows the place held at the result.
    if (completed) return;
    ++position;
    if (Position) Position->text = host::cat("Position ", position);
}

void Gameplay::LevelCompleted() {
    if (completed) return;
    completed = true;
    start_sequence(ShowAfter(true));
}

void Gameplay::LevelFail() {
    if (completed) return;
    completed = true;
    start_sequence(ShowAfter(false));
}

void Gameplay::Restart() {
    // The race again: build position 1 is whatever scene the build lists second (an arena, here).
    host::load_scene(host::active_scene_name());
}

void Gameplay::UpdateTimer(float secs) {
    if (secs <= 0.0f) {
        // Clearing the flag stops on_frame from calling here again after time-out. LevelFail
        // ignores the call if a win came first.
        timecheck = false;
        LevelFail();
    }
    // 75.4 is written as 01 : 15, and the last value, at or just below zero, as 00 : 00.
    if (timer) timer->text = minutes_seconds(secs, " : ");
}

void Gameplay::on_frame() {
    if (timecheck) {
        totaltime -= host::time::delta();
        UpdateTimer(totaltime);
    }
    // Once started the count stays at "GO": the start is raised once only.
    if (!started && counter > 0.0f) {
        counter -= host::time::delta();
        // Truncation shows 3 as soon as a count of 4 starts to fall and reaches GO when it drops
        // below 1, about three seconds later. The cap keeps a large count within int.
        const int whole = static_cast<int>(std::trunc(std::min(counter, max_clock_seconds)));
        if (whole <= 0) {
            if (CounterText) CounterText->text = "GO";
            started = true;
            OnStart.raise();
        } else if (CounterText) {
            CounterText->text = host::str(whole);
        }
    }
}

host::Sequence Gameplay::ShowAfter(bool won) {
    co_await host::wait(2.0);
    if (won) {
        set_shown(LevelComplete, true);
        if (completePosition) completePosition->text = host::cat("Position ", position);
    } else if (LevelFailed) {
        LevelFailed->set_shown(true);
    }
}

}  // namespace game
