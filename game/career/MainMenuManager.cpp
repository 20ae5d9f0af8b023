/*
 * Serves the buttons of a menu: they play a click, show and hide panels, open store links or quit.
 * PlayGame starts a background load and keeps it in op_; on_physics_step copies its progress into
 * a fill bar for as long as loading() holds. The same loading() test stops a second press from
 * starting another load. Profile data and the music volume go through the host preferences, while
 * the click takes its volume from Preferences.
 */
#include "game/career/MainMenuManager.h"

#include "game/audio_loading/SoundsManager.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "game/settings/Sounds_GraphicSetting.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/log.h"

namespace game {

host::ClassSlot<MainMenuManager> MainMenuManager::instance;

HOST_REGISTER(MainMenuManager) {
    r.slot<&MainMenuManager::instance>("instance");
    r.field<&MainMenuManager::playerName>("playerName");
    r.field<&MainMenuManager::PlayerImage>("PlayerImage");
    r.field<&MainMenuManager::dailyRewardImage>("dailyRewardImage");
    r.field<&MainMenuManager::RateUsURL>("RateUsURL");
    r.field<&MainMenuManager::MoreGameURL>("MoreGameURL");
    r.field<&MainMenuManager::allImagesForPlayer>("allImagesForPlayer");
    r.field<&MainMenuManager::playerProfilePanel>("playerProfilePanel");
    r.field<&MainMenuManager::DailyRewardPanel>("DailyRewardPanel");
    r.field<&MainMenuManager::LoadingDailog>("LoadingDailog");
    r.field<&MainMenuManager::LoadingFiller>("LoadingFiller");
    r.field<&MainMenuManager::mainMenuPanel>("mainMenuPanel");
    r.field<&MainMenuManager::ExitPanel>("ExitPanel");
    r.field<&MainMenuManager::SettingPanel>("SettingPanel");
    r.field<&MainMenuManager::Mode_levelSelectionPanel>("Mode_levelSelectionPanel");
    r.field<&MainMenuManager::CharacterSelection>("CharacterSelection");
    r.field<&MainMenuManager::shopPanel>("shopPanel");
    r.field<&MainMenuManager::MusicVolume>("MusicVolume");
    r.field<&MainMenuManager::myAudio>("myAudio");
    r.field<&MainMenuManager::MenuSound>("MenuSound");
    // The running load, by the scene it brings in.
    r.state<&MainMenuManager::asyncLevelLoad_>("asyncLevelLoad");
    r.op<&MainMenuManager::Reward>("Reward");
    r.op<&MainMenuManager::RewardClose_btn>("RewardClose_btn");
    r.op<&MainMenuManager::PlayClickSound>("PlayClickSound");
    r.op<&MainMenuManager::PlayerProfileSet>("PlayerProfileSet");
    r.op<&MainMenuManager::ProfileReSet>("ProfileReSet");
    r.op<&MainMenuManager::PlayGame>("PlayGame");
    r.op<&MainMenuManager::FromMainToExit>("FromMainToExit");
    r.op<&MainMenuManager::FromExitToMain>("FromExitToMain");
    r.op<&MainMenuManager::FormMainToCharacter>("FormMainToCharacter");
    r.op<&MainMenuManager::FromCharacterToMain>("FromCharacterToMain");
    r.op<&MainMenuManager::FormCharacterToMode>("FormCharacterToMode");
    r.op<&MainMenuManager::FromModeToCharacter>("FromModeToCharacter");
    r.op<&MainMenuManager::MoreGamesButton>("MoreGamesButton");
    r.op<&MainMenuManager::RateUsButton>("RateUsButton");
    r.op<&MainMenuManager::ExitYes>("ExitYes");
    r.op<&MainMenuManager::SettinFun>("SettinFun");
    r.op<&MainMenuManager::GameVolume>("GameVolume");
    r.op<&MainMenuManager::SettingOff>("SettingOff");
    r.op<&MainMenuManager::DoubleCoins>("DoubleCoins");
    r.op<&MainMenuManager::Shop>("Shop");
    r.op<&MainMenuManager::ShopOff>("ShopOff");
}

void MainMenuManager::on_first_frame() {
    // Assigned outright rather than claimed, so the latest menu to reach its first frame takes the
    // slot, even from an earlier holder.
    instance = this;
    // Time may have been stopped before this menu opened; at a scale of 0, anything here that runs
    // on game time would stand still.
    host::time::set_scale(1.0f);
    host::app::state().sleep_timeout = host::AppState::never_sleep;
    // The quality level is run state, lost at exit; the front door applies the stored choice again.
    Sounds_GraphicSetting::ApplyStoredQuality();
}

void MainMenuManager::on_physics_step() {
    // False before PlayGame and again once the load is done or has failed, so the bar moves only
    // while there is progress to show.
    if (!loading()) return;
    if (host::Image* bar = LoadingFiller.get())
        bar->set_fill_amount(op_->progress());
    else
        host::log("Async not loaded!");
}

// Reads the volume afresh for each click, so a change in the settings is heard at the next press
// without this class being told.
void MainMenuManager::PlayClickSound() {
    host::AudioSource* a = myAudio.get();
    if (!a) return;
    a->volume = Preferences::Instance().SoundVolume();  // the sound switch: 0 when off
    a->play();
}

void MainMenuManager::PlayGame() {
    PlayClickSound();
    // Another start would replace op_, and the bar would then follow the new load instead of the
    // running one. The click has already sounded by now, even for a press that is ignored.
    if (loading()) {
        refuse("MainMenuManager: a load of ", asyncLevelLoad_, " is running, ignored");
        return;
    }
    set_shown(LoadingDailog, true);
    op_ = host::load_scene_async("GamePlay");
    // A failed start leaves the name empty; loading() is false then too, so the button can be
    // pressed again.
    asyncLevelLoad_ = op_->failed() ? std::string() : op_->scene();
}

void MainMenuManager::Reward() {
    PlayClickSound();
    set_shown(DailyRewardPanel, true);
    set_shown(mainMenuPanel, false);
}

void MainMenuManager::RewardClose_btn() {
    PlayClickSound();
    set_shown(DailyRewardPanel, false);
    set_shown(mainMenuPanel, true);
}

void MainMenuManager::PlayerProfileSet() {
    host::Prefs& p = host::prefs();
    // The name is written before the picture is looked up, so a bad picture index still leaves the
    // right name on the panel.
    if (host::Text* t = playerName.get()) t->text = p.get_string(key::name);
    const int i = p.get_int(key::playerImage);
    // The result points at an entry of the list, hence the double pointer: null means the stored
    // index is outside the list, and both images then keep the pictures they have.
    const host::Picture* const* picture = at(allImagesForPlayer, i, "MainMenuManager: no profile picture");
    if (!picture) return;
    if (host::Image* im = PlayerImage.get()) im->picture = *picture;
    if (host::Image* im = dailyRewardImage.get()) im->picture = *picture;
}

void MainMenuManager::ProfileReSet() {
    PlayClickSound();
    // The main panel is not hidden; the profile panel is shown in addition to it.
    set_shown(playerProfilePanel, true);
}

void MainMenuManager::FromMainToExit() {
    PlayClickSound();
    set_shown(ExitPanel, true);
}

void MainMenuManager::FromExitToMain() {
    PlayClickSound();
    // FromMainToExit leaves the main panel up, so on that route this changes nothing; it matters
    // when something else has hidden the panel meanwhile.
    set_shown(mainMenuPanel, true);
    set_shown(ExitPanel, false);
}

void MainMenuManager::FormMainToCharacter() {
    PlayClickSound();
    // The main, character and mode panels form a chain in which each step shows one neighbour and
    // hides the other. The way back from the mode panel leads through the character panel, not
    // straight to the main one.
    set_shown(mainMenuPanel, false);
    set_shown(CharacterSelection, true);
}

void MainMenuManager::FromCharacterToMain() {
    PlayClickSound();
    set_shown(mainMenuPanel, true);
    set_shown(CharacterSelection, false);
}

void MainMenuManager::FormCharacterToMode() {
    PlayClickSound();
    set_shown(Mode_levelSelectionPanel, true);
    set_shown(CharacterSelection, false);
}

void MainMenuManager::FromModeToCharacter() {
    PlayClickSound();
    set_shown(Mode_levelSelectionPanel, false);
    set_shown(CharacterSelection, true);
}

void MainMenuManager::MoreGamesButton() {
    PlayClickSound();
    // The address is a registered field of the component, so it is set with the scene's data and
    // not in this code.
    host::app::open_url(MoreGameURL);
}

void MainMenuManager::RateUsButton() {
    PlayClickSound();
    host::app::open_url(RateUsURL);
}

void MainMenuManager::ExitYes() {
    PlayClickSound();
    host::app::quit();
}

void MainMenuManager::SettinFun() {
    PlayClickSound();
    // Stored on opening rather than closing, so the mark is kept however the player leaves the
    // settings.
    host::prefs().set_int(key::firstPlay, 1);
    set_shown(SettingPanel, true);
    set_shown(mainMenuPanel, false);
}

void MainMenuManager::SettingOff() {
    PlayClickSound();
    set_shown(SettingPanel, false);
    set_shown(mainMenuPanel, true);
}

void MainMenuManager::GameVolume() {
    host::Slider* s = MusicVolume.get();
    if (!s) return;
    // Stored before any source is looked for, so the choice is kept even when no music source
    // exists to apply it to.
    host::prefs().set_float(key::gameVolume, s->value());
    if (host::AudioSource* m = menu_music()) m->volume = s->value();
}

host::AudioSource* MainMenuManager::menu_music() const {
    if (host::AudioSource* m = MenuSound.get()) return m;
    // The menu's own router is removed when one kept from an earlier scene plays the music.
    SoundsManager* s = host::shared(SoundsManager::instance);
    // Null when there is neither a source of the menu's own nor a kept router; GameVolume then
    // only stores the value.
    return s ? s->musicSource.get() : nullptr;
}

void MainMenuManager::DoubleCoins(int /*value*/) {
    PlayClickSound();
}

void MainMenuManager::Shop() {
    PlayClickSound();
    // The shop opens without hiding the main panel, unlike the settings, which is why ShopOff has
    // no panel to bring back.
    set_shown(shopPanel, true);
}

void MainMenuManager::ShopOff() {
    PlayClickSound();
    set_shown(shopPanel, false);
}

}  // namespace game
