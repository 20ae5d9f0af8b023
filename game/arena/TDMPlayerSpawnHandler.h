#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// The player's respawn count-down panel in a squad match: counts down in real time from the moment it
// shows, then hides itself and lets the match run on.
class TDMPlayerSpawnHandler : public host::Behaviour {
    HOST_COMPONENT(TDMPlayerSpawnHandler, host::Behaviour)
public:
    host::Ref<host::Text> timerText;
    int defaultCountDownAmount = 5;
    int countDown = 6;

    void on_enable() override;

private:
    void Show();
    host::Sequence CountDown();
};

}  // namespace game
