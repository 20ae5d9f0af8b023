#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The stunt menu: its four screens, the settings (graphics, driving controls, volume), the exit prompt,
// the store links, the modes and the free-coins reward.
class MainMenus : public host::Behaviour {
    HOST_COMPONENT(MainMenus, host::Behaviour)
public:
    host::Ref<host::Object> mainMenu;
    host::Ref<host::Object> carSelection;
    host::Ref<host::Object> modeSelection;
    host::Ref<host::Object> LevelSelection;
    host::Ref<host::Object> exitPanel;
    host::Ref<host::Object> settingPanel;
    host::Ref<host::Object> loadingPanelInGame;
    host::Ref<host::Object> controlBtnSelect, controlBtnUnselect;
    host::Ref<host::Object> stearingBtnSelect, stearingBtnUnselect;
    host::Ref<host::Object> lowSelect, lowUnselect;
    host::Ref<host::Object> mediumSelect, mediumUnselect;
    host::Ref<host::Object> highSelect, highUnselect;
    bool addCash = false;
    std::string appId = "com.moxie.game";  // the store page of RateUs
    std::string developerId = "moxie";     // the developer page of Morelink
    int freeCoinsAmount = 500;             // what the free-coins video pays
    // The career menu this menu returns to; empty until the career menus exist.
    std::string careerMenuScene;

    // The vehicle package's mobile input: 0 touch buttons, 1 steering wheel.
    static host::ClassValue<int> mobileInput;

    void goToNextBackScreen(int screen);
    void panelOpen(std::string name);
    void exit(int how);
    void exit_2();
    void LowGraphics();
    void MediumGraphics();
    void HighGraphics();
    void buttonActive();
    void steeringActive();
    void EndlessMode();
    void MegaRampMode();
    void linkOpen(std::string address);
    void RateUs();
    void Morelink();
    void freeCoins(int cash);
    // The free-coins button: a rewarded video whose reward is freeCoins(freeCoinsAmount).
    void freeCoinsVideo();
    void BackToCareer();
    void Nothing() {}

    void on_first_frame() override;
    void on_frame() override;

private:
    void Graphics(int quality, int stored, int marker);
};

}  // namespace game
