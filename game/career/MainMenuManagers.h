#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// The career menu's start-up (country panel, music settings) and, in gameplay scenes, the pause,
// resume, home and restart buttons; also the store links, the coins video and the loads into other modes.
class MainMenuManagers : public host::Behaviour {
    HOST_COMPONENT(MainMenuManagers, host::Behaviour)
public:
    static host::ClassSlot<MainMenuManagers> instance;

    host::Ref<host::Object> Loading;           // the progress loader (a SceneLoading) SceneAdCall shows
    host::Ref<host::Object> CountrySelection;  // the first-run country panel
    host::Ref<host::Object> MainMenu;
    host::Ref<host::Object> FakeLoadingGame;  // back into the level
    host::Ref<host::Object> FakeLoadingHome;  // to the career menu
    bool isMainMenu = false;
    float sceneChangeTime = 0.0f;
    std::string sceneName;
    std::string appId = "com.moxie.game";  // the store page of RateUs
    std::string developerId = "moxie";     // the developer page of MoreGames
    int rewardedCoins = 500;               // what the coins video pays

    void Pause();
    void Resume();
    void Home();
    void RestartGame();
    void NextScene();
    void ExitGame();
    void RateUs();
    void MoreGames();
    void ClickSound();
    void AdCall() {}
    void WatchRewardedVideo();
    void CoinsReward();
    void SaveProfile();
    void TimeScale();
    void AdLoadingInPause();
    void SceneAdCall(std::string sceneName);
    void Play() {}

    void on_first_frame() override;

private:
    host::Sequence VideoAfterClick();
    host::Sequence LoadAfterAd(std::string name);
    host::SequenceHandle video_;
    host::SequenceHandle load_;
};

}  // namespace game
