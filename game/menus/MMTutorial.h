#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The menu tutorial's progress, on one object that survives scene loads while the tutorial is pending:
// stage 0 is the first visit of the home screen, stage 1 the weapon step done.
class MMTutorial : public host::Behaviour {
    HOST_COMPONENT(MMTutorial, host::Behaviour)
public:
    static host::ClassSlot<MMTutorial> Instance;

    int sceneID = 0;

    void on_create() override;
    void ToSetSceneID(int toSet) { sceneID = toSet; }

    // Whether the tutorial is still pending ("MMTutorial" 0).
    static bool Pending();
    // The surviving tutorial object, or null when there is none (the tutorial was over when the menu was
    // first loaded).
    static MMTutorial* Current();
};

}  // namespace game
