#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The profile panel: the player's name (with a live "N/20" counter, saved when the panel closes) and flag.
class ProfileScreenHandler : public host::Behaviour {
    HOST_COMPONENT(ProfileScreenHandler, host::Behaviour)
public:
    host::Ref<host::InputField> playerNameIF;
    host::Ref<host::Text> IFLengthCounter;
    host::Ref<host::Object> profileScreen;
    host::Ref<host::Image> mPlayerIcon;

    void on_create() override;
    void on_disable() override;

    void UpdateTextLength();
    void OnBtnMainPlayerIconClick();
    void SetTagID(int /*id*/) {}
    void OnBtnPlayerIconSureClick() {}
    // A flag of the panel's chooser: stored as the player's flag, shown on the menu at once.
    void BtnOnFlagClick(int flagID);
};

}  // namespace game
