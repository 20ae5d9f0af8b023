#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The match clock.
class TimeCalculatorScript : public host::Behaviour {
    HOST_COMPONENT(TimeCalculatorScript, host::Behaviour)
public:
    host::Ref<host::Text> timerText;
    float secondsCount = 0.0f;
    int minuteCount = 0;
    int hourCount = 0;

    void on_frame() override;
    // The clock's text, or empty without a text field.
    std::string Text() const;
};

}  // namespace game
