/*
 * Runs the bundled career menu as a player would: tests press buttons or call their handlers, let
 * frames or seconds pass, and then look at the panels shown, the stored keys, the log and the
 * active scene. The profile store lives outside the run, so a restart separates what is saved from
 * what is only held in memory. Scene changes and rewards arrive as time advances, which makes the
 * waits part of what is tested. Later tests cover a scene without the shared objects, the daily
 * reward and the filling of placeholders in texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "CareerFixture.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/career/DailyRewardCalendar.h"
#include "game/career/MainMenuManager.h"
#include "game/career/MainMenuManagers.h"
#include "game/career/MainMenuShop.h"
#include "game/career/Menu.h"
#include "game/career/ModeSelection.h"
#include "game/career/PanelOnOff.h"
#include "game/career/career_common.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "game/profile/SaveData.h"
#include "host/audio.h"

namespace moxie::test {
namespace {

using game::Preferences;
namespace key = game::key;

using CareerMenu = CareerFixture;

TEST_F(CareerMenu, FirstStartSetsTheVolumesOnceAndAsksForTheCountry) {
    // One frame instead of the usual three, because the splash would already be gone after the
    // second.
    open("CareerMenu", 1);
    EXPECT_FALSE(shown("/Canvas/Main"));  // the splash gives way on the next frame
    fx->frames(1);
    EXPECT_TRUE(shown("/Canvas/Main"));
    EXPECT_FALSE(shown("/Canvas/Splash"));
    EXPECT_TRUE(shown("/Canvas/Country"));
    EXPECT_FLOAT_EQ(store->get_float(key::record::musicVolume), 0.55f);
    EXPECT_FLOAT_EQ(store->get_float(key::record::soundVolume), 0.8f);
    EXPECT_EQ(pref(key::record::music), 1);
    EXPECT_EQ(pref(key::PlayOnce), 1);
    EXPECT_EQ(fx->world.app().sleep_timeout, host::AppState::never_sleep);
    // The choice is stored at once, and that key is why the country panel stays hidden after the
    // restart below.
    get<host::Button>("/Canvas/Country/Flag2")->press();
    EXPECT_FALSE(shown("/Canvas/Country"));
    EXPECT_EQ(pref(key::CountrySelect), 1);

    // A value unlike the first-start default of 0.55 is needed here: if the next start wrote the
    // defaults again, 0.2 would be lost.
    Preferences::Instance().MusicVolume(0.2f);
    restart();
    EXPECT_FLOAT_EQ(store->get_float(key::record::musicVolume), 0.2f);
    EXPECT_FALSE(shown("/Canvas/Country"));
    EXPECT_TRUE(shown("/Canvas/Main"));
}

TEST_F(CareerMenu, PlayGamePressedTwiceStartsOneLoad) {
    open();
    auto* menu = the<game::MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    menu->PlayGame();
    // Comes before any frame, so the first load cannot have finished and the second press meets it
    // while it runs.
    menu->PlayGame();
    EXPECT_TRUE(shown("/Canvas/LoadingDialog"));
    EXPECT_TRUE(logged_part("MainMenuManager: a load of GamePlay is running, ignored"));
    // The menu has to refuse the second press itself. This line in the log would mean that a
    // second request had gone out and been answered with the first.
    EXPECT_FALSE(logged_part("is pending; returning it"));
    // After 10 frames the bar has moved but the load is not awaited yet; after 50 in all the new
    // scene must be active.
    fx->frames(10);
    EXPECT_GT(get<host::Image>("/Canvas/LoadingDialog/Bar")->fill_amount(), 0.0f);
    fx->frames(40);
    EXPECT_EQ(fx->world.active_scene_name(), "GamePlay");
}

TEST_F(CareerMenu, PanelsStoreLinksAndTheCoinsVideo) {
    open();
    auto* menu = the<game::MainMenuManager>();
    auto* managers = the<game::MainMenuManagers>();
    menu->SettinFun();
    EXPECT_TRUE(shown("/Canvas/Settings"));
    EXPECT_FALSE(shown("/Canvas/Main"));
    EXPECT_EQ(pref(key::firstPlay), 1);
    get<host::Slider>("/Canvas/Settings/Volume")->drag(0.3f);
    // One drag has to do two things without a frame in between: store the value and change the
    // volume of the music that is playing.
    EXPECT_FLOAT_EQ(store->get_float(key::gameVolume), 0.3f);
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sound/Music")->volume, 0.3f);
    menu->SettingOff();
    EXPECT_TRUE(shown("/Canvas/Main"));

    menu->RateUsButton();
    menu->MoreGamesButton();
    managers->RateUs();
    // Two links come from one manager and the third from the other. The third is counted only; the
    // first two are also compared by address.
    const auto& urls = fx->world.app().opened_urls;
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], "market://details?id=com.moxie.game");
    EXPECT_EQ(urls[1], "market://dev?id=moxie");

    // The video pays exactly 500, a second after the click.
    managers->WatchRewardedVideo();
    // Half a second is too early for the payment. The later check comes 3.5 seconds after the
    // click, long enough to show that 500 was paid once and not twice.
    fx->seconds(0.5);
    EXPECT_EQ(Preferences::Instance().Score(), 0);
    fx->seconds(3);
    EXPECT_EQ(Preferences::Instance().Score(), 500);

    // The profile picture index is checked.
    store->set_string(key::name, "Ana");
    // An index with no picture behind it. The name must still reach the panel, so a refused
    // picture does not stop the rest of the profile from being set.
    store->set_int(key::playerImage, 9);
    menu->PlayerProfileSet();
    EXPECT_EQ(text("/Canvas/ProfilePanel/Name"), "Ana");
    EXPECT_TRUE(logged_part("MainMenuManager: no profile picture 9"));
    menu->ExitYes();
    EXPECT_TRUE(fx->world.quit_requested());
}

TEST_F(CareerMenu, TheGunPanelsPlayPicksTheLoadingScreenByMode) {
    open();
    auto* panels = the<game::PanelOnOff>();
    struct Case {
        int mode;
        const char* shown;
        const char* line;
    };
    // Modes 1 and 3 share the first loading screen and differ in their log line, mode 2 has the
    // second screen, and mode 4 matches nothing and must leave both hidden.
    for (const Case& c :
         {Case{1, "/Canvas/FakeLoading", "GamePlay"}, Case{3, "/Canvas/FakeLoading", "BankRobbery"},
          Case{2, "/Canvas/FakeLoading1", "BetaEmGame"}, Case{4, nullptr, nullptr}}) {
        // Each case starts with both screens hidden and an empty log; otherwise the screen or line
        // of the previous mode would count for this one.
        fx->find("/Canvas/FakeLoading")->set_shown(false);
        fx->find("/Canvas/FakeLoading1")->set_shown(false);
        host::the_log().clear();
        game::SaveData::instance().ModeID(c.mode);
        panels->GamePlay();
        // The pointer is tested before it becomes a string, since mode 4 has a null name and
        // building a std::string from null is undefined.
        EXPECT_EQ(shown("/Canvas/FakeLoading"), c.shown && std::string(c.shown) == "/Canvas/FakeLoading")
            << c.mode;
        EXPECT_EQ(shown("/Canvas/FakeLoading1"), c.shown && std::string(c.shown) == "/Canvas/FakeLoading1")
            << c.mode;
        if (c.line) {
            EXPECT_TRUE(fx->logged(c.line)) << c.mode;
        }
    }
    game::SaveData::instance().ModeID(3);
    panels->GamePlay();
    // The loop above let no time pass. Here 5.5 seconds bring the scene change, and mode 3 ends in
    // GamePlayScene although its log line says BankRobbery.
    fx->seconds(5.5);
    EXPECT_EQ(fx->world.active_scene_name(), "GamePlayScene");
}

TEST_F(CareerMenu, RoutersLoadByNameAndByBuildPosition) {
    open();
    the<game::Menu>()->Play();
    fx->frames(1);
    EXPECT_EQ(fx->world.active_scene_name(), "MM");

    // The first route has left the menu scene, so the next one needs a new run that starts in the
    // menu again.
    restart();
    the<game::ModeSelection>()->PlayLevel(7);
    fx->frames(1);
    EXPECT_EQ(fx->world.active_scene_name(), "GamePlayScene");

    restart();
    // Fetched again after the restart, because the components of the earlier run are gone.
    auto* m = the<game::ModeSelection>();
    m->ModeId = 2;
    m->SelectMode();
    EXPECT_TRUE(fx->logged("The Value Of I is: 2"));
    // The two waits bracket the delay: at 2.9 seconds the menu is still active, at 3.1 the new
    // scene is, so the change comes about three seconds after the choice.
    fx->seconds(2.9);
    EXPECT_EQ(fx->world.active_scene_name(), "CareerMenu");
    fx->seconds(0.2);
    EXPECT_EQ(fx->world.active_scene_name(), "BetaEmGame");
}

TEST_F(CareerMenu, OtherModesLoadThroughTheProgressLoader) {
    open();
    auto* managers = the<game::MainMenuManagers>();
    // A refused name must not count as a running load, or the valid request that follows would be
    // ignored too.
    managers->SceneAdCall("Nowhere");
    EXPECT_TRUE(logged_part("MainMenuManagers: no scene \"Nowhere\" in the build list"));
    managers->SceneAdCall("SurvivalMenu");
    managers->SceneAdCall("MM");
    EXPECT_TRUE(logged_part("a scene load is under way, ignored MM"));
    // The loading panel is checked at 0.6 seconds, while the load is on its way, and the scene at
    // 9.6 seconds, when it has to be done.
    fx->seconds(0.6);
    EXPECT_TRUE(shown("/Canvas/SceneLoading"));
    fx->seconds(9);
    EXPECT_EQ(fx->world.active_scene_name(), "SurvivalMenu");
}

// Back home after a gameplay scene, the router kept from the first visit plays the menu music and the
// volume slider reaches it (the menu's own router object is removed on the second visit).
TEST_F(CareerMenu, TheVolumeSliderReachesTheKeptRouterAfterATripHome) {
    open();
    // This address is compared after two scene changes, to show that the same router lived through
    // both.
    auto* kept = host::find_object_of_type<game::SoundsManager>();
    ASSERT_NE(kept, nullptr);
    std::vector<std::string> errors;
    ASSERT_TRUE(fx->world.load_scene_now("BetaEmGame", &errors));
    fx->frames(2);
    ASSERT_TRUE(fx->world.load_scene_now("CareerMenu", &errors));
    fx->frames(2);
    ASSERT_EQ(host::find_objects_of_type<game::SoundsManager>().size(), 1u);
    ASSERT_EQ(host::find_object_of_type<game::SoundsManager>(), kept);
    // Taken from the router itself and not looked up by path, so the slider is measured on the
    // source the router really uses.
    host::AudioSource* music = kept->musicSource.get();
    ASSERT_NE(music, nullptr);
    // A missing clip gives an empty name, which fails the comparison without dereferencing null.
    EXPECT_EQ(music->clip ? music->clip->name : "", "career_menu_music");
    the<game::MainMenuManager>()->SettinFun();
    get<host::Slider>("/Canvas/Settings/Volume")->drag(0.3f);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

// In a gameplay scene: pause stops the game, resume, restart and home start it again.
TEST_F(CareerMenu, PauseResumeHomeAndRestartInTheCity) {
    open("BetaEmGame");
    auto* managers = the<game::MainMenuManagers>();
    ASSERT_NE(managers, nullptr);
    get<host::Button>("/CareerPause/BtnMenu")->press();
    EXPECT_FLOAT_EQ(host::time::scale(), 0.0f);
    EXPECT_TRUE(shown("/CareerPause/Paused"));
    get<host::Button>("/CareerPause/Paused/BtnResume")->press();
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    // Restart is only worth checking from a stopped clock, so the game is paused again first.
    get<host::Button>("/CareerPause/BtnMenu")->press();
    get<host::Button>("/CareerPause/Paused/BtnRestart")->press();
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    fx->seconds(5.5);
    EXPECT_EQ(fx->world.active_scene_name(), "BetaEmGame");
    // The scene has just been loaded anew; the frames let its objects start before their buttons
    // are pressed.
    fx->frames(2);
    get<host::Button>("/CareerPause/BtnMenu")->press();
    get<host::Button>("/CareerPause/Paused/BtnHome")->press();
    // The key is set by the press itself, ahead of the wait for the menu scene.
    EXPECT_EQ(pref(key::ShowAd), 1);
    fx->seconds(5.5);
    EXPECT_EQ(fx->world.active_scene_name(), "CareerMenu");
}

// Without a sound router, a loader, the first-run flag or an ad handler, the buttons do what is left.
TEST(CareerMenuAlone, MissingSharedObjectsAreSkipped) {
    std::string error;
    auto store = host::Prefs::open(":memory:", error);
    host::set_current_prefs(store.get());
    {
        // The inner block ends the run before the store is detached and destroyed, the same order
        // the career fixture keeps in its destructor.
        Fixture fx;
        fx.load(R"({"name": "S", "objects": [{"name": "M", "components": [{"type": "MainMenuManagers",
                    "isMainMenu": true}]}, {"name": "Shop", "components": [{"type": "MainMenuShop"}]}]})");
        fx.frames(2);
        auto* m = fx.get<game::MainMenuManagers>("/M");
        m->Pause();
        m->Resume();
        m->ClickSound();
        m->SaveProfile();
        m->WatchRewardedVideo();
        m->SceneAdCall("MM");
        fx.seconds(3);
        // Either refusal is accepted, since the scene has no loader and the build list may lack
        // MM. What matters is that the call returns and says why.
        EXPECT_TRUE(fx.logged("[game] MainMenuManagers: no SceneLoading for MM") ||
                    fx.logged("[game] MainMenuManagers: no scene \"MM\" in the build list"));
        auto* shop = fx.get<game::MainMenuShop>("/Shop");
        shop->RewardedVideo();
        shop->SelectShop(0);
        shop->OffShopScreen();
        fx.seconds(1);
        // Two rewarded videos were requested, one from each component; with no ad handler neither
        // may pay.
        EXPECT_EQ(Preferences::Instance().Score(), 0);
    }
    host::set_current_prefs(nullptr);
}

class DailyReward : public CareerFixture {
protected:
    void start() {
        open();
        fx->seconds(1);  // the ad services start and load their first video
        the<game::MainMenuManager>()->Reward();
        // The calendar decides what to show once it runs, so it gets a frame after its panel
        // opens.
        fx->frames(1);
        calendar = get<game::DailyRewardCalendar>("/Canvas/Daily");
        ASSERT_NE(calendar, nullptr);
    }
    // Belongs to the current run; after a restart the calendar must be looked up again.
    game::DailyRewardCalendar* calendar = nullptr;
};

TEST_F(DailyReward, AClaimPaysOnceADayAndTheDoublePaysTheExtra) {
    start();
    EXPECT_TRUE(shown("/Canvas/Daily/BtnClaim"));
    calendar->Claim();
    EXPECT_TRUE(fx->logged("ClaimHere"));
    EXPECT_EQ(Preferences::Instance().Score(), 500);
    EXPECT_TRUE(shown("/Canvas/Daily/Prize"));
    EXPECT_FALSE(shown("/Canvas/Daily/BtnClaim"));
    calendar->Claim();  // the same day again
    EXPECT_EQ(Preferences::Instance().Score(), 500);

    // The claim has already paid 500, so doubling adds another 500 and not 1000. The message names
    // the total.
    get<host::Button>("/Canvas/Daily/BtnDouble")->press();
    fx->seconds(3);
    EXPECT_EQ(Preferences::Instance().Score(), 1000);
    EXPECT_EQ(text("/Canvas/Daily/Message"), "You got 1000 Cash!");
    EXPECT_FALSE(shown("/Canvas/Daily/BtnDouble"));
    calendar->DoubleEarned();  // a late second reward pays nothing more
    EXPECT_EQ(Preferences::Instance().Score(), 1000);

    // The next day, after a restart: day 2's prize.
    restart();
    game::DailyRewardCalendar::today = 2;  // the calendar's clock starts each run on day 1
    the<game::MainMenuManager>()->Reward();
    fx->frames(1);
    EXPECT_TRUE(shown("/Canvas/Daily/BtnClaim"));
    get<game::DailyRewardCalendar>("/Canvas/Daily")->Claim();
    // 1000 carried over in the profile from day 1, plus 750 for day 2.
    EXPECT_EQ(Preferences::Instance().Score(), 1750);
}

TEST_F(DailyReward, APrizeBelowOneOnlySaysItsUnit) {
    start();
    // With an amount of 0 the message leaves the number out. The odd unit name holds both
    // placeholder and printf marks, which must come out as typed and not be expanded.
    calendar->prizes.at(0).amount = 0;
    calendar->prizes.at(0).unitName = "{1}%s{0}";
    calendar->Claim();
    EXPECT_EQ(Preferences::Instance().Score(), 0);
    EXPECT_EQ(text("/Canvas/Daily/Message"), "You got {1}%s{0}!");
    // A prize of 0 has no extra to pay, so the request ends with a log line and no video is
    // needed.
    calendar->DoubleReward();
    EXPECT_TRUE(logged_part("DailyRewardCalendar: nothing to double"));
}

TEST(CareerTexts, PlaceholdersAreFilledOnlyFromTheArguments) {
    struct Case {
        const char* text;
        const char* want;
    };
    // With the arguments 5 and Cash, an index may repeat and come in any order. {2} is past the
    // last argument, {x} and {} hold no number and {0 is not closed, so these stay as written,
    // while {00} reads as index 0.
    for (const Case& c : {Case{"You got {0} {1}!", "You got 5 Cash!"}, Case{"{1}{0}{1}", "Cash5Cash"},
                          Case{"{2} {x} {} {0", "{2} {x} {} {0"}, Case{"%s %n {00}", "%s %n 5"}})
        EXPECT_EQ(game::fill_placeholders(c.text, {"5", "Cash"}), c.want) << c.text;
    // Inserted text is not searched again: an argument that looks like a placeholder stays plain
    // text.
    EXPECT_EQ(game::fill_placeholders("You got {0}!", {"{1}"}), "You got {1}!");
}

}  // namespace
}  // namespace moxie::test
