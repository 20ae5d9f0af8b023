/*
 * Prepares a menu on its first frame and serves its buttons as well as those of a pause panel:
 * time scale, store pages, a rewarded video and scene changes. Delayed work runs in two sequences:
 * video_ waits and then asks the ad handler for a video, while load_ shows the loading panel and
 * then hands the scene name to SceneLoading. Each is tested with sequence_running first, so a
 * repeated press does not start a second one beside it.
 */
#include "game/career/MainMenuManagers.h"

#include "game/ads/AdsLogHelper.h"
#include "game/ads/Handler.h"
#include "game/audio_loading/SceneLoading.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/career/career_common.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/BoolChecking.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"

namespace game {

host::ClassSlot<MainMenuManagers> MainMenuManagers::instance;

HOST_REGISTER(MainMenuManagers) {
    r.slot<&MainMenuManagers::instance>("instance");
    r.field<&MainMenuManagers::Loading>("Loading");
    r.field<&MainMenuManagers::CountrySelection>("CountrySelection");
    r.field<&MainMenuManagers::MainMenu>("MainMenu");
    r.field<&MainMenuManagers::FakeLoadingGame>("FakeLoadingGame");
    r.field<&MainMenuManagers::FakeLoadingHome>("FakeLoadingHome");
    r.field<&MainMenuManagers::isMainMenu>("isMainMenu");
    r.field<&MainMenuManagers::sceneChangeTime>("sceneChangeTime");
    r.field<&MainMenuManagers::sceneName>("sceneName");
    r.field<&MainMenuManagers::appId>("appId");
    r.field<&MainMenuManagers::developerId>("developerId");
    r.field<&MainMenuManagers::rewardedCoins>("rewardedCoins").range(0, 1000000);
    r.op<&MainMenuManagers::Pause>("Pause");
    r.op<&MainMenuManagers::Resume>("Resume");
    r.op<&MainMenuManagers::Home>("Home");
    r.op<&MainMenuManagers::RestartGame>("RestartGame");
    r.op<&MainMenuManagers::NextScene>("NextScene");
    r.op<&MainMenuManagers::ExitGame>("ExitGame");
    r.op<&MainMenuManagers::RateUs>("RateUs");
    r.op<&MainMenuManagers::MoreGames>("MoreGames");
    r.op<&MainMenuManagers::ClickSound>("ClickSound");
    r.op<&MainMenuManagers::AdCall>("AdCall");
    r.op<&MainMenuManagers::WatchRewardedVideo>("WatchRewardedVideo");
    r.op<&MainMenuManagers::CoinsReward>("CoinsReward");
    r.op<&MainMenuManagers::SaveProfile>("SaveProfile");
    r.op<&MainMenuManagers::TimeScale>("TimeScale");
    r.op<&MainMenuManagers::AdLoadingInPause>("AdLoadingInPause");
    r.op<&MainMenuManagers::SceneAdCall>("SceneAdCall");
    r.op<&MainMenuManagers::Play>("Play");
}

void MainMenuManagers::on_first_frame() {
    if (isMainMenu) AdsLogHelper::LogEvent("MainMenu");
    host::Prefs& p = host::prefs();
    const bool country_chosen = p.get_int(key::CountrySelect) == 1;
    BoolChecking* first = host::shared(BoolChecking::instance);
    // The country panel needs both signs of a newcomer: no stored choice, and a BoolChecking that
    // still says first time. SaveProfile clears that flag, so a later menu in the same run does
    // not ask again. Without a BoolChecking the panel stays as it is.
    if (!country_chosen && first && first->isFirstTime) set_shown(CountrySelection, true);
    if (country_chosen && isMainMenu) set_shown(MainMenu, true);
    host::app::state().sleep_timeout = host::AppState::never_sleep;
    instance = this;
    Preferences& prefs = Preferences::Instance();
    // Both switches have to be on before SetAudio below, because SetMusic returns without playing
    // unless Music is 1.
    prefs.Music(1);
    prefs.Sound(1);
    // The starting volumes are written once per profile; PlayOnce then keeps later visits from
    // overwriting what the player has set.
    if (p.get_int(key::PlayOnce) == 0) {
        prefs.MusicVolume(0.55f);
        prefs.SoundVolume(0.8f);
        p.set_int(key::PlayOnce, 1);
    }
    // Comes last because SetMusic reads the volume as it starts the track: on a new profile the
    // music begins at 0.55.
    if (SoundsManager* s = host::shared(SoundsManager::instance)) s->SetAudio(Audio_Type::BGmm);
}

void MainMenuManagers::Pause() {
    // Only clicks; the time scale is not touched here but in AdLoadingInPause.
    career_click();
}

void MainMenuManagers::Resume() {
    host::time::set_scale(1.0f);
    career_next_sound();
}

void MainMenuManagers::Home() {
    host::time::set_scale(1.0f);
    // The flag goes into the stored preferences, so it outlasts this scene and its objects.
    host::prefs().set_int(key::ShowAd, 1);
    set_shown(FakeLoadingHome, true);
}

void MainMenuManagers::RestartGame() {
    host::time::set_scale(1.0f);
    set_shown(FakeLoadingGame, true);
}

void MainMenuManagers::NextScene() {
    host::time::set_scale(1.0f);
}

void MainMenuManagers::TimeScale() {
    host::time::set_scale(1.0f);
}

void MainMenuManagers::AdLoadingInPause() {
    // Stops game time. Resume, Home, RestartGame, NextScene and TimeScale each set it back to 1,
    // so a way out of the pause has to go through one of them.
    host::time::set_scale(0.0f);
}

void MainMenuManagers::ExitGame() {
    career_click();
    host::app::quit();
}

void MainMenuManagers::RateUs() {
    career_click();
    // The market scheme is handled by the Android store app, which opens the page of the package
    // named in appId.
    host::app::open_url("market://details?id=" + appId);
}

void MainMenuManagers::MoreGames() {
    career_click();
    host::app::open_url("market://dev?id=" + developerId);
}

void MainMenuManagers::ClickSound() {
    career_click();
}

void MainMenuManagers::WatchRewardedVideo() {
    career_click();
    // Covers the wait only: the sequence ends once the video has been asked for, and from then on
    // a new press starts another.
    if (host::sequence_running(video_)) return;
    video_ = start_sequence(VideoAfterClick());
}

// Real time: the button also sits on the pause panel, where the game is stopped.
host::Sequence MainMenuManagers::VideoAfterClick() {
    co_await host::wait_real(1.0);
    // Looked up after the wait, so it is a handler that exists now and not one that may have gone
    // during that second.
    Handler* h = host::find_object_of_type<Handler>();
    if (!h) co_return;
    // The callback may come after this menu has been removed; the Ref is then null and no coins
    // are paid.
    h->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, [r = host::Ref<MainMenuManagers>(this)] {
        if (MainMenuManagers* m = r.get()) m->CoinsReward();
    }));
}

void MainMenuManagers::CoinsReward() {
    Preferences& p = Preferences::Instance();
    // Saturates at the limit, so a reward on top of a very high score cannot wrap it round.
    p.Score(add_saturating(p.Score(), rewardedCoins));
}

void MainMenuManagers::SaveProfile() {
    if (BoolChecking* b = host::shared(BoolChecking::instance)) b->isFirstTime = false;
}

void MainMenuManagers::SceneAdCall(std::string name) {
    if (host::sequence_running(load_)) {
        refuse("MainMenuManagers: a scene load is under way, ignored ", name);
        return;
    }
    // A negative index means the name is not in the build list. Testing it here refuses a wrong
    // name at once, before the loading panel comes up.
    if (host::World::current().build_index(name) < 0) {
        refuse("MainMenuManagers: no scene \"", name, "\" in the build list");
        return;
    }
    load_ = start_sequence(LoadAfterAd(std::move(name)));
}

// The name is taken by value because the sequence outlives the call that starts it; a reference
// could point to a string already gone after the first wait.
host::Sequence MainMenuManagers::LoadAfterAd(std::string name) {
    // Game time, unlike the wait in VideoAfterClick, so a stopped game holds the load back. At
    // normal speed the panel appears after 0.5 seconds and the load is requested at 1.5.
    co_await host::wait(0.5);
    set_shown(Loading, true);
    co_await host::wait(1.0);
    SceneLoading* loader = host::shared(SceneLoading::instance);
    if (!loader) {
        refuse("MainMenuManagers: no SceneLoading for ", name);
        co_return;
    }
    loader->Load_Scene(name);
}

}  // namespace game
