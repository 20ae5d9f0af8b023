#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

class SoloModeHandlerScript;

// Whether this level is the menu tutorial's demo level: the menu tutorial's object survived into it (it
// does only in a run whose menu had the tutorial pending), the level chosen is the demo level, and no solo
// level has been won yet. Then it shows the shooter tutorial when created and, on its first frame, holds
// the level's first enemy wave back (the tutorial releases it); otherwise the level plays as any other.
class TutorialLevelGate : public host::Behaviour {
    HOST_COMPONENT(TutorialLevelGate, host::Behaviour)
public:
    host::Ref<host::Object> tutorial;
    host::Ref<SoloModeHandlerScript> waves;
    int demoLevel = 0;

    void on_create() override;
    void on_first_frame() override;
    static bool IsDemoLevel(int demoLevel);

private:
    bool isDemo_ = false;
};

}  // namespace game
