/*
 * Declares the menu that switches panels by index and answers the buttons on them. It keeps no
 * variable for the current panel: the panels' shown state is the menu's position, which the click
 * handlers read and change through the private helpers. The chosen mode, arena and level are kept
 * in MMStatsHolder rather than here, so they are shared with the other menu classes.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/audio.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;
class LevelSelectionHandler;

// The arena shooter's main menu: one panel shown at a time, the path home → loadout → mode → level or
// arena → match, the balance and statistics, language flags and settings.
class MMHandler : public host::Behaviour {
    HOST_COMPONENT(MMHandler, host::Behaviour)
public:
    // Panel indices into `screen`.
    enum Panel {
        // The values are positions in the list, so reordering either side alone would open the
        // wrong panel: Loadout, for example, is screen[4].
        Home = 0,
        ModeSelection = 1,
        LevelSelection = 2,
        Settings = 3,
        Loadout = 4,
        Profile = 5,
        FreeCoins = 6,
        ArenaSelection = 7,
        SquadLobby = 8,
        RankBoards = 9,
        ExitConfirmation = 10,
    };

    // Holds the first menu that claimed it in on_create.
    static host::ClassSlot<MMHandler> instance;

    std::vector<host::Ref<host::Object>> screen;
    // Shown by BtnHomeClick and hidden by OpenPanel.
    host::Ref<host::Object> logo;
    host::Ref<host::Text> coinsCounter;
    host::Ref<host::Text> coinTextProfile;
    host::Ref<host::Text> playerKills;
    host::Ref<host::Text> playerHeadshots;
    host::Ref<host::Text> playerNameTag;
    // Player flags, indexed by the saved SelectedFlagID; the language pictures are in
    // flagsSprites_.
    std::vector<const host::Picture*> flagsSprites;
    host::Ref<host::Image> selectedPlayerFlag;
    host::Ref<host::Image> profileFlag;
    // btnFlags, selectedImage, flagsName and flagsSprites_ run in parallel: index i is the same
    // language in all four, so they must be kept in the same order.
    std::vector<host::Ref<host::Object>> btnFlags;
    std::vector<host::Ref<host::Object>> selectedImage;
    std::vector<std::string> flagsName;
    std::vector<const host::Picture*> flagsSprites_;
    host::Ref<host::Text> flagNameT;
    host::Ref<host::Image> mmFlagImage;
    host::Ref<host::Object> CountrySelectionScreen;
    host::Ref<host::Object> arrow;
    // Shown on enabling while the MMTutorial preference is 0.
    std::vector<host::Ref<host::Object>> mmTutorial;
    std::string moreGameLink;
    host::Ref<LevelSelectionHandler> LSH;
    // Both sources are looked up by tag on each enabling and may be null.
    host::Ref<host::AudioSource> bgSource;
    host::Ref<host::AudioSource> sfxSource;
    // Scene references the menu keeps but does not use.
    std::string rateUsLink;
    host::Ref<host::Object> sensitivityHandler, vidNotAvailable, loadingScreen, playerMIcon,
        playerProfileIcon, languageSelectionScreen, musicSlider, sfxSlider, LaunguageSelectionScreen,
        ProfileScreen, coinText, multiModeT, btnBack, btnWatchVideo;

    void on_create() override;
    void on_enable() override;

    void BtnHomeClick();
    void BtnOnMapClick() { OpenPanel(ModeSelection); }
    void BtnOnRankClick() { OpenPanel(RankBoards); }
    void BtnOnSettingClick() { OpenPanel(Settings); }
    void BtnOnWeaponStoreClick() { OpenPanel(Loadout); }
    void BtnOnFreeCoinsClick() { OpenPanel(FreeCoins); }
    void BtnOnPlayerProfileIconClick() { OpenPanel(Profile); }
    void OnBtnPlayClick();
    void TriggerModeSelectionNext();
    void BtnTriggerModeSelectionScreen();
    void TryMultiplayerMode();
    void BtnOnBackClick();
    void OnEnvClick(int env_ID);
    void BtnOnDemoEnvSelection();
    void TriggerGameplay();
    void TriggerMMProfileT();
    void UpdatedMMPlayerFlag();
    void BtnOnLanguageFlagClick(int flagID);
    void SetMusic(host::Slider* slider);
    void SetSound(host::Slider* slider);
    void AdjustSensitivity(float value);
    void BtnOnMusicClick() {}
    void BtnOnMoreGameClick();
    void BtnOnRateUSClick() {}
    void BtnOnQuit();
    void OnExitPanelClick();
    void TriggerApperingSFX();
    void BtnBackSFX();
    void BtnForwardSFX();
    void BtnStoreSFX();
    void BtnAdCoinSFX();
    void BtnYesSFX();
    void BtnNoSFX();
    void BtnNormalSFX();
    void BtnLevelClicklSFX();
    void BtnEnvClickSFX();
    void BtnOnRewardedVideoButtonClick() {}
    void BtnOnStoreClick() {}
    void TriggerAds(int /*sceneID*/) {}

    // The last language accepted by BtnOnLanguageFlagClick, not the player's flag.
    int selectedFlagID() const { return selectedFlagID_; }

private:
    host::Object* panel(int index) const;
    bool panel_shown(int index) const;
    void show_panel(int index, bool shown) const;
    void hide_all_panels() const;
    void OpenPanel(int index);
    // Charges the squad entry fee and goes on to the lobby; stays on the arena panel when it cannot.
    void GoToSquadLobby();
    void StartSoloLevel();
    static void Analytic(const char* event);

    // Resolved again through host::shared before use, so it may start out empty.
    host::Ref<MMStatsHolder> msh_;
    int selectedFlagID_ = 0;
};

}  // namespace game
