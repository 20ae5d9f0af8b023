#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

class UIManagerScript;

// Shown when the player dies: plays the death cue and opens the failure screen in solo matches.
class PlayerDyingHandlerScript : public host::Behaviour {
    HOST_COMPONENT(PlayerDyingHandlerScript, host::Behaviour)
public:
    void on_create() override;
    void TriggerMissionFailedScreen();
    void HideOtherUI();

private:
    host::Ref<UIManagerScript> ui_;
};

}  // namespace game
