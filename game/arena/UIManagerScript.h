/*
 * Declares the component through which other arena code opens result screens, switches control
 * groups and raises messages, reaching it by one static slot. The lists and most references are
 * registered as fields, while the pause and headshot flags are run-time state changed by the
 * methods. The sequences are private, so a screen request has to enter through one of the public
 * trigger methods and their checks.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/animation.h"
#include "host/ui.h"

namespace pkg::shooter {
class ThirdPersonCamera;
}

namespace game {

// Forward declarations are enough here, as the class only holds references to these types.
class ArenaSceneLoader;
class MMStatsHolder;

// The arena scene's interface: the end-of-match screens and their pause, the control groups, the pop-up,
// the headshot banner, the death filter, in-match settings and the buttons that leave the scene.
class UIManagerScript : public host::Behaviour {
    HOST_COMPONENT(UIManagerScript, host::Behaviour)
public:
    // The values are indices into Screens, so the scene's list must keep this order.
    enum Screen { Pause = 0, MissionComplete = 1, MissionFailed = 2 };

    static host::ClassSlot<UIManagerScript> Insatnce;

    std::vector<host::Ref<host::Object>> Screens;
    // Hidden on failure and on pause, and shown again by resuming.
    std::vector<host::Ref<host::Object>> playerUI;
    std::vector<host::Ref<host::Object>> controllerUI;
    std::vector<host::Ref<host::Object>> otherUI;
    std::vector<host::Ref<host::Object>> soloModeUI;
    std::vector<host::Ref<host::Object>> TDMPlayerUI;
    std::vector<host::Ref<host::Object>> playerJoyStick;
    // Changes together with the time scale; setting one alone would let them disagree.
    bool isGamePause = false;
    host::Ref<host::Object> popupDialog;
    host::Ref<host::Text> popupText;
    // In seconds; registration gives it a range from 0 to 1e6.
    float popupStayTime = 2.0f;
    host::Ref<host::Slider> sensitivityHandler;
    host::Ref<pkg::shooter::ThirdPersonCamera> tpsCamera;
    // Entry 0 is the picture for muted sound, entry 1 the one for audible sound.
    std::vector<const host::Picture*> onOffSprites;
    host::Ref<host::Image> btnIsMusic;
    // Entry 1 is shown when auto fire is on.
    std::vector<const host::Picture*> autoFireSprites;
    host::Ref<host::Image> btnAutoFireImage;
    host::Ref<host::Object> touchControlLayer;
    std::string rateUsLink;
    host::Ref<ArenaSceneLoader> sceneLoader;
    host::Ref<MMStatsHolder> msh;
    host::Ref<host::Object> btnDance;
    host::Ref<host::Object> headshot;
    host::Ref<host::ColorFilter> dieEffect;
    // Stays set for five seconds after a counted headshot and blocks further counting meanwhile.
    bool isHeadshot = false;
    host::Ref<host::Object> btnFire, btnIsAutoFire, crossHair, progressionBar;
    std::vector<const host::Picture*> crosshairSprites;

    void on_create() override;
    void on_enable() override;

    void TriggerScreen(int screenID, float time);
    void TriggerScreenWithoutDelay(int screenID);
    void BtnOnResumeClick();
    void ToSetTimeScle(bool toSet);
    void ToSetOtherUI(bool toSet);
    void ToSetPlayerUI(bool toSet);
    void ToSetTDMPlayerUI(bool toSet);
    void DisableSoloModeOtherUI();
    void ToSetPlayerJoyStick(bool /*toSet*/) {}
    void SetCrossHairOnEnemy(bool /*onEnemy*/) {}
    void TriggerPopUpMessage(std::string message);
    void DisablingPopupDialogue();
    void TriggerHeadshot();
    void IsHeadShotDisabler() { isHeadshot = false; }
    void ToSetPLayerSensitivity();
    void ToSetTouchSensitivity(float toSet);
    void OnSoundClick(bool isOnClick);
    void OnAutoFireClick();
    void SetFireState();
    void ToSetState();
    void LoadSceneWithName(std::string sceneName);
    void BtnOnMainClick(std::string sceneName) { LoadSceneWithName(std::move(sceneName)); }
    void BtnOnRestartClick();
    void BtnOnNextClick();
    void BtnOnRateUSClick();
    void TriggerIronSightSFX();
    void TriggerInventoryEnabler();
    void TriggerCoinAdOnClick();
    void TriggerBackOnClick();
    void TriggerNextOnClick();
    void TriggerNormalClick();

    bool screen_shown(int screenID) const;

private:
    void load(const std::string& scene);
    host::Sequence ScreenAfter(int screenID, float time);
    host::Sequence FadeDeathFilter(host::Ref<host::ColorFilter> filter);
};

}  // namespace game
