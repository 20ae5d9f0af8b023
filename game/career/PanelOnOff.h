#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/ui.h"

namespace game {

// The career menu's panel flow: main, mode, outfit and gun panels, and the loading screen that follows.
class PanelOnOff : public host::Behaviour {
    HOST_COMPONENT(PanelOnOff, host::Behaviour)
public:
    host::Ref<host::Object> MainMenus;
    host::Ref<host::Object> PlayerCustomization;
    host::Ref<host::Object> ModeSelection;
    host::Ref<host::Object> WeaponSelection;
    host::Ref<host::Object> FakeLoading;   // into the city scene (story and bank robbery)
    host::Ref<host::Object> FakeLoading1;  // into the beat-em-up scene
    host::Ref<host::Object> FakeLoading2;
    bool FromMainToPlayer = false;
    bool FromMainToBank = false;
    bool betaEmGamePlay = false;

    void MainToPlayerSelection();
    void CareerModeToPlayerSelection();
    void BankModeToPlayerSelection();
    void BetaEmModeToPlayerSelection();
    void BetaEmMAp();
    void Back();
    void PlayerCustomizationToWeapon();
    void MainToWeapon();
    void MainMenuToPlayerCustom();
    void GamePlay();

private:
    void Flags(bool player, bool bank, bool beta);
};

// Scene-data records of the menu that no operation reads.
struct ChangePanel {
    HOST_RECORD_DECL
    std::string PanelName;
    int Modeid = 0;
    host::Ref<host::Object> Panel;
    host::Ref<host::Button> ModeButton;
};

struct UI_Screen {
    HOST_RECORD_DECL
    std::string UI_Name;
    host::Ref<host::Object> UI_Gameobject;
};

}  // namespace game
