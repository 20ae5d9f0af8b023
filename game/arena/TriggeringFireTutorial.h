#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"

namespace game {

class TutorialHandlerScript;

// The place the player walks to for the firing lesson: the first contact starts it.
class TriggeringFireTutorial : public host::Behaviour {
    HOST_COMPONENT(TriggeringFireTutorial, host::Behaviour)
public:
    bool isOnce = false;
    host::Ref<host::Object> effect;
    host::Ref<host::LegacyAnimation> fireBoardAnimation;
    host::Ref<TutorialHandlerScript> tHandler;

    void on_trigger_enter(host::Collider& other) override;
    void DisableDesDialogue();
};

}  // namespace game
