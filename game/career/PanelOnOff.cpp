/*
 * Moves the career menu between its panels by hiding the one being left and showing the next. The
 * usual path runs from the main panel to the mode panel, then outfit, weapon and a loading screen,
 * with shortcuts that skip some steps. Three flags record which route led to the outfit panel.
 * GamePlay does not consult them: it picks the loading screen from the mode id held in SaveData.
 */
#include "game/career/PanelOnOff.h"

#include "game/common/shown.h"
#include "game/profile/SaveData.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(PanelOnOff) {
    r.field<&PanelOnOff::MainMenus>("MainMenus");
    r.field<&PanelOnOff::PlayerCustomization>("PlayerCustomization");
    r.field<&PanelOnOff::ModeSelection>("ModeSelection");
    r.field<&PanelOnOff::WeaponSelection>("WeaponSelection");
    r.field<&PanelOnOff::FakeLoading>("FakeLoading");
    r.field<&PanelOnOff::FakeLoading1>("FakeLoading1");
    r.field<&PanelOnOff::FakeLoading2>("FakeLoading2");
    r.field<&PanelOnOff::FromMainToPlayer>("FromMainToPlayer");
    r.field<&PanelOnOff::FromMainToBank>("FromMainToBank");
    r.field<&PanelOnOff::betaEmGamePlay>("betaEmGamePlay");
    r.op<&PanelOnOff::MainToPlayerSelection>("MainToPlayerSelection");
    r.op<&PanelOnOff::CareerModeToPlayerSelection>("CareerModeToPlayerSelection");
    r.op<&PanelOnOff::BankModeToPlayerSelection>("BankModeToPlayerSelection");
    r.op<&PanelOnOff::BetaEmModeToPlayerSelection>("BetaEmModeToPlayerSelection");
    r.op<&PanelOnOff::BetaEmMAp>("BetaEmMAp");
    r.op<&PanelOnOff::Back>("Back");
    r.op<&PanelOnOff::PlayerCustomizationToWeapon>("PlayerCustomizationToWeapon");
    r.op<&PanelOnOff::MainToWeapon>("MainToWeapon");
    r.op<&PanelOnOff::MainMenuToPlayerCustom>("MainMenuToPlayerCustom");
    r.op<&PanelOnOff::GamePlay>("GamePlay");
}

HOST_RECORD(ChangePanel) {
    r.field<&ChangePanel::PanelName>("PanelName");
    r.field<&ChangePanel::Modeid>("Modeid");
    r.field<&ChangePanel::Panel>("Panel");
    r.field<&ChangePanel::ModeButton>("ModeButton");
}

HOST_RECORD(UI_Screen) {
    r.field<&UI_Screen::UI_Name>("UI_Name");
    r.field<&UI_Screen::UI_Gameobject>("UI_Gameobject");
}

// Writes all three flags in one call, so a route that uses it cannot leave a flag over from an
// earlier route.
void PanelOnOff::Flags(bool player, bool bank, bool beta) {
    FromMainToPlayer = player;
    FromMainToBank = bank;
    betaEmGamePlay = beta;
}

void PanelOnOff::MainToPlayerSelection() {
    set_shown(MainMenus, false);
    // In this class ModeSelection means the panel member, not the component class of the same
    // name.
    set_shown(ModeSelection, true);
}

void PanelOnOff::CareerModeToPlayerSelection() {
    set_shown(ModeSelection, false);
    set_shown(PlayerCustomization, true);
    Flags(true, false, false);
}

void PanelOnOff::BankModeToPlayerSelection() {
    set_shown(ModeSelection, false);
    set_shown(PlayerCustomization, true);
    Flags(false, true, false);
}

void PanelOnOff::BetaEmModeToPlayerSelection() {
    set_shown(ModeSelection, false);
    set_shown(PlayerCustomization, true);
    Flags(false, false, true);
}

// Skips the mode panel on the way to the outfit panel, and sets its own flag without touching the
// other two.
void PanelOnOff::BetaEmMAp() {
    set_shown(MainMenus, false);
    set_shown(PlayerCustomization, true);
    betaEmGamePlay = true;
}

// Clears the route only; no panel is shown or hidden here.
void PanelOnOff::Back() {
    Flags(false, false, false);
}

void PanelOnOff::PlayerCustomizationToWeapon() {
    set_shown(PlayerCustomization, false);
    set_shown(WeaponSelection, true);
}

// Hides both the main and the outfit panel, so it works from either one, and clears the route
// flags because no mode was picked on the way.
void PanelOnOff::MainToWeapon() {
    set_shown(MainMenus, false);
    set_shown(PlayerCustomization, false);
    set_shown(WeaponSelection, true);
    Flags(false, false, false);
}

void PanelOnOff::MainMenuToPlayerCustom() {
    set_shown(MainMenus, false);
    set_shown(WeaponSelection, false);
    set_shown(PlayerCustomization, true);
    Flags(false, false, false);
}

void PanelOnOff::GamePlay() {
    // Modes 1 and 3 share one loading screen and differ here only in the log text; an id outside 1
    // to 3 shows no loading screen.
    switch (SaveData::instance().ModeID()) {
        case 1:
            host::log("GamePlay");
            set_shown(FakeLoading, true);
            break;
        case 2:
            host::log("BetaEmGame");
            set_shown(FakeLoading1, true);
            break;
        case 3:
            host::log("BankRobbery");
            set_shown(FakeLoading, true);
            break;
        default:
            break;
    }
}

}  // namespace game
