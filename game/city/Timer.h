#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Text;
}

namespace game {

// The mission clock of a timed fight: it counts down once started, warns when its last minute begins and
// ends the fight when time is up.
class Timer : public host::Behaviour {
    HOST_COMPONENT(Timer, host::Behaviour)
public:
    float timeLeft = 300.0f;
    bool stop = true;
    host::Ref<host::Text> timerText;
    std::vector<std::string> dialogue;
    host::Ref<host::Object> betaEmGame;
    host::Ref<host::Object> GangstergamePlay;
    host::Ref<host::Text> dialogueText;
    host::Ref<host::Object> dialogueObject;
    std::string minuteText;
    std::string secondsText;

    void StartTimer(float from);

    void on_frame() override;

private:
    host::Sequence Warning();
    void start_warning();

    float minutes_ = 0.0f;
    float seconds_ = 0.0f;
    float totalTime_ = 0.0f;
    bool callOnce_ = true;
    bool isMission_ = false;
    std::string currentText_2_;
};

}  // namespace game
