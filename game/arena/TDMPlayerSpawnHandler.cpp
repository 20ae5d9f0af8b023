/*
 * Runs the count-down each time the panel is enabled, slows the match for its last five seconds,
 * then hides the panel and restores normal speed unless the game is paused.
 */
#include "game/arena/TDMPlayerSpawnHandler.h"

#include "game/arena/UIManagerScript.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TDMPlayerSpawnHandler) {
    r.field<&TDMPlayerSpawnHandler::timerText>("timerText");
    r.field<&TDMPlayerSpawnHandler::defaultCountDownAmount>("defaultCountDownAmount").range(0, 1e6);
    r.state<&TDMPlayerSpawnHandler::countDown>("countDown");
}

void TDMPlayerSpawnHandler::on_enable() {
    countDown = defaultCountDownAmount;
    Show();
    start_sequence(CountDown());
}

void TDMPlayerSpawnHandler::Show() {
    if (timerText) timerText->text = host::str(countDown);
}

host::Sequence TDMPlayerSpawnHandler::CountDown() {
    while (countDown > 0) {
        // Real time is needed here: at a scale of 0.001 a scaled second would last 1000 real ones.
        co_await host::wait_real(1.0);
        --countDown;
        Show();
        // Tested after the decrement, so a start at 6 slows the match one second in.
        if (countDown == 5) host::time::set_scale(0.001f);
    }
    object().set_shown(false);
    // A results screen that opened meanwhile has stopped the match: it stays stopped.
    const UIManagerScript* ui = host::shared(UIManagerScript::Insatnce);
    if (ui && ui->isGamePause) co_return;
    host::time::set_scale(1.0f);
}

}  // namespace game
