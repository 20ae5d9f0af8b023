#pragma once

#include <cstdint>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The squad match clock: counts the match time down in scaled time, sounds the last five seconds and
// ends the match when it runs out.
class TDMTimeHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TDMTimeHandlerScript, host::Behaviour)
public:
    static constexpr double update_interval = 0.01667;  // seconds, scaled: 60 updates a second

    host::Ref<host::Text> timerText;
    float time = 600.0f;
    bool isfive = false;
    bool isFour = false;
    bool isThree = false;
    bool isTwo = false;
    bool isOne = false;
    bool timesUp = false;
    host::Ref<host::Object> TDMCompletaionScreen;

    void on_first_frame() override;
    void UpdateTimer();

private:
    // When the previous update ran, on the scaled clock: each update takes off the time since then, so
    // the clock keeps time whatever the frame rate.
    std::int64_t last_update_us_ = 0;
};

}  // namespace game
