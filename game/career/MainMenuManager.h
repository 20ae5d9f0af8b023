#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/ui.h"

namespace game {

// The career menu scene's panels, profile, settings volume, store links and the background load into
// the stunt course scene.
class MainMenuManager : public host::Behaviour {
    HOST_COMPONENT(MainMenuManager, host::Behaviour)
public:
    static host::ClassSlot<MainMenuManager> instance;

    host::Ref<host::Text> playerName;
    host::Ref<host::Image> PlayerImage;
    host::Ref<host::Image> dailyRewardImage;
    std::string RateUsURL;
    std::string MoreGameURL;
    std::vector<const host::Picture*> allImagesForPlayer;
    host::Ref<host::Object> playerProfilePanel;
    host::Ref<host::Object> DailyRewardPanel;
    host::Ref<host::Object> LoadingDailog;
    host::Ref<host::Image> LoadingFiller;
    host::Ref<host::Object> mainMenuPanel;
    host::Ref<host::Object> ExitPanel;
    host::Ref<host::Object> SettingPanel;
    host::Ref<host::Object> Mode_levelSelectionPanel;
    host::Ref<host::Object> CharacterSelection;
    host::Ref<host::Object> shopPanel;
    host::Ref<host::Slider> MusicVolume;
    host::Ref<host::AudioSource> myAudio;
    host::Ref<host::AudioSource> MenuSound;

    void Reward();
    void RewardClose_btn();
    void PlayClickSound();
    void PlayerProfileSet();
    void ProfileReSet();
    void PlayGame();
    void FromMainToExit();
    void FromExitToMain();
    void FormMainToCharacter();
    void FromCharacterToMain();
    void FormCharacterToMode();
    void FromModeToCharacter();
    void MoreGamesButton();
    void RateUsButton();
    void ExitYes();
    void SettinFun();
    void GameVolume();
    void SettingOff();
    void DoubleCoins(int value);
    void Shop();
    void ShopOff();

    // A background load of PlayGame is running.
    bool loading() const { return op_ && !op_->done() && !op_->failed(); }

    void on_first_frame() override;
    void on_physics_step() override;

private:
    // MenuSound, or the kept router's music source when the scene's own is gone.
    host::AudioSource* menu_music() const;
    std::shared_ptr<host::AsyncLoad> op_;
    std::string asyncLevelLoad_;  // the scene the running load brings in; empty when none runs
};

}  // namespace game
