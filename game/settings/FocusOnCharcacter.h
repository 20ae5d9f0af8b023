#pragma once

#include <string>
#include <string_view>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Animator;
}

namespace game {

// The outfit menu's camera: focuses on the character (playing a camera state and hiding the character
// panel) and back to the state the outfit panel asks for.
class FocusOnCharcacter : public host::Behaviour {
    HOST_COMPONENT(FocusOnCharcacter, host::Behaviour)
public:
    host::Ref<host::Animator> anim;  // the camera's animator (its own object's when not set)
    host::Ref<host::Object> characterSelectionPanel;

    void FocusONPlayer(std::string state);
    // The argument is not used: the outfit panel's `AnimStates` names the state.
    void UnFocusONPlayer(std::string state);

    // The outfit panel's `AnimStates`, read from `PlayerCustomization.instance` (the career layer sits
    // beside this one, so it is found by class name); null when there is no panel.
    static const std::string* OutfitAnimState();
    // The outfit panel's class name (tests stand in a class of their own).
    static inline std::string_view outfit_panel_class = "PlayerCustomization";

private:
    host::Animator* Camera() const;
};

}  // namespace game
