/*
 * Declares the race director's state: its scene references, two countdown clocks, and the flags
 * that keep the start and the result from happening twice.
 */
#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Text;
}

namespace game {

class CharacterAi;

// Director of the race to the line: the start count, the time limit, players left and the position.
class Gameplay : public host::Behaviour {
    HOST_COMPONENT(Gameplay, host::Behaviour)
public:
    float totaltime = 60.0f;
    // While false the time limit stands still; UpdateTimer clears it at time-out.
    bool timecheck = true;
    host::Ref<host::Text> timer;
    host::Ref<host::Text> Totalplayers;
    host::Ref<host::Text> Position;
    host::Ref<host::Text> completePosition;
    host::Ref<host::Text> CounterText;
    std::vector<host::Ref<CharacterAi>> characters;
    // Holds the number of characters plus one after the first frame.
    int playersQuantity = 0;
    int position = 0;
    host::Ref<host::Object> LevelComplete;
    host::Ref<host::Object> LevelFailed;
    host::Event<> OnStart;
    float counter = 4.0f;
    // Set by the first win or loss, after which later results and finishers are ignored.
    bool completed = false;
    bool started = false;

    void PlayersLeft();
    void Positioning();
    void LevelCompleted();
    void LevelFail();
    void Restart();
    void UpdateTimer(float secs);

    void on_first_frame() override;
    void on_frame() override;

private:
    host::Sequence ShowAfter(bool won);
};

}  // namespace game
