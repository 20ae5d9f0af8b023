#pragma once

#include <string>
#include <vector>

#include "game/stunt/CarStats.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Text;
class Image;
class Slider;
class Rigidbody;
}  // namespace host

namespace game {

// The stunt level director: shows the selected course, puts the selected car at its start, starts the
// engine five seconds later, and runs the revive offer, the ending and the result panels.
class GameManagers : public host::Behaviour {
    HOST_COMPONENT(GameManagers, host::Behaviour)
public:
    static host::ClassSlot<GameManagers> instance;
    static constexpr int last_level = 18;  // normal levels 0..18

    std::vector<CarStats> carsStatsValue;
    std::vector<host::Ref<host::Object>> Levels;
    std::vector<host::Ref<host::Object>> startPosition;
    host::Ref<host::Object> EndlessPosition;
    host::Ref<host::Object> levelCompletePanel;
    host::Ref<host::Object> levelFailedPanel;
    host::Ref<host::Object> PausePanel;
    host::Ref<host::Object> revivePanel;
    host::Ref<host::Object> dashboard;
    host::Ref<host::Object> inPlayScreen;
    host::Ref<host::Object> checkPoint;
    host::Ref<host::Object> reviveSimpleBtn;
    host::Ref<host::Object> reviveWatchVideo;
    host::Ref<host::Text> completeScore;
    host::Ref<host::Text> countDown;
    host::Ref<host::Text> gameCoins;
    host::Ref<host::Image> reviveFilled;
    int num = 0;
    int reviveCount = 0;
    int activeLevel = 0;
    float reviveCounting = 10.0f;
    bool reviveOn = false;
    const host::Clip* buttonSound = nullptr;
    host::Ref<host::Object> idleSound;
    host::Ref<host::Slider> volumeSlider;
    host::Ref<host::Rigidbody> playerCar;
    host::Ref<host::Object> _rightTurnBtn;
    bool simpleLevels = false;
    host::Ref<host::Object> car;
    host::Ref<host::Object> controller;
    host::Ref<host::Object> b;
    host::Ref<host::Object> endingPointOff;
    host::Ref<host::Object> endingCutScene;
    // Where "main menu" and "next" go until the career menus' manager exists: the home and game fake
    // loading screens, shown as that manager's FakeLoadingHome and FakeLoadingGame would be.
    host::Ref<host::Object> FakeLoadingHome;
    host::Ref<host::Object> FakeLoadingGame;
    // The loading scene that Restart goes through (its LoadScene reloads the current scene).
    std::string loadingScene = "StuntLoading";

    void StartEngine();
    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void NextBtn();
    void onLevelCompleteEffects();
    void onLevelComplete();
    void onLevelFailed();
    void RevivePanelActive();
    void reviveVideoCall();
    // The video revive button: a rewarded video whose reward is `revive`.
    void reviveRewardedVideo();
    void revive();
    void carNos();
    void applyBrake();
    void releaseBrake();
    void rightDrift();
    void soundSettiing();
    void OpenLink(std::string link);
    void HideIdleSound();

    // The course's finish was reached: later fails are ignored.
    void MarkCompleted() { completed_ = true; }
    bool completed() const { return completed_; }
    // The selected level and car, clamped to the lists.
    int selected_level() const;
    int selected_car() const;

    void on_enable() override;
    void on_first_frame() override;
    void on_frame() override;

private:
    host::Object* PlaceCar(host::Object* at);
    host::Rigidbody* car_body();
    host::Sequence Ending();
    bool completed_ = false;
};

}  // namespace game
