#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The home screen's part of the menu tutorial: the tutorial battle in place of the normal battle and store
// buttons on a first visit, and after the weapon step the arena selection in place of the home screen.
class MMTutorialHandlerScript : public host::Behaviour {
    HOST_COMPONENT(MMTutorialHandlerScript, host::Behaviour)
public:
    host::Ref<host::Object> btnBattleTutorial, btnStore, btnOrgBattle, btnTutorialBattle;
    std::vector<host::Ref<host::Object>> MMScreen;
    std::vector<host::Ref<host::Object>> EnvSelectionScreen;

    void on_enable() override;
};

// The weapon screen's part: only its "next" step on a first visit.
class MMWeaponSelectionTutorialHandler : public host::Behaviour {
    HOST_COMPONENT(MMWeaponSelectionTutorialHandler, host::Behaviour)
public:
    host::Ref<host::Object> btnNext, btnBack;

    void on_enable() override;
    void ChangeSceneIDFOrTutorial();
};

}  // namespace game
