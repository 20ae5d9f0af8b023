/*
 * Plays the bundled course scene through its manager and checks both what the player sees and what
 * the profile keeps. start() writes the chosen level and car, loads the scene and picks up the
 * manager, so it has to run before the other helpers. touch() then reports a contact between the
 * current car and a volume of the course. Results are read from the manager's fields, the car's
 * controller, the canvas panels and the stored values. Much of the play runs on timers, so several
 * tests step the clock to just before and just after a deadline.
 */
#include "game/stunt/GameManagers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "GameFixture.h"
#include "game/audio_loading/LoadScene.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "game/stunt/PlayerDetection.h"
#include "game/stunt/noscontroller.h"
#include "host/physics.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/DashboardButton.h"

namespace moxie::test {
namespace {

using game::GameManagers;

// The bundled course scene, with the profile set up before it loads.
class StuntLevel : public GameFixture {
protected:
    // The profile has to be written before the scene loads, because the course and the car are
    // chosen from it. Both indices count from zero. A second call in one test loads the scene anew
    // and replaces gm, so pointers into the earlier scene have to be fetched again.
    void start(int level = 0, int car = 0) {
        use_bundled_data();
        prefs().set_int(game::key::LevelSelected, level);
        prefs().set_int(game::key::Car, car);
        load_scene("GamePlay");
        fx.frames(1);
        gm = GameManagers::instance.get();
        ASSERT_NE(gm, nullptr);
    }
    // Looked up on each call because a revive puts a new car in gm->b. The result is null when
    // there is no car.
    pkg::vehicle::CarController* car() const {
        return gm->b ? gm->b->get_component<pkg::vehicle::CarController>() : nullptr;
    }
    // The car drives into a volume of the shown course.
    void touch(std::string_view path) {
        auto* volume = get<host::BoxCollider>(path);
        auto* own = gm->b ? gm->b->get_component<host::BoxCollider>() : nullptr;
        ASSERT_NE(volume, nullptr) << path;
        ASSERT_NE(own, nullptr);
        auto& physics = fx.world.ensure_service<host::PhysicsService>();
        // The contact is handed straight to the physics service, so the car need not drive there.
        // Entry and exit are separate steps with two frames between them, which lets the scene
        // react before the car leaves.
        physics.inject_contact(*own, *volume);
        fx.frames(2);
        physics.inject_exit(*own, *volume);
        fx.frames(1);
    }
    GameManagers* gm = nullptr;
};

// Index 6 is course Level7 and start Start7, as the names count from one. The engine checks
// bracket the delay: still off after 4.9 seconds, running after 5.1.
TEST_F(StuntLevel, StartsTheSelectedCourseAndItsEngineFiveSecondsLater) {
    start(6, 2);
    EXPECT_TRUE(shown("/Courses/Level7"));
    EXPECT_FALSE(shown("/Courses/Level1"));
    EXPECT_EQ(prefs().get_int(game::key::Mode), 1);
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(gm->b->name(), "Muscle");
    EXPECT_LT(host::distance(gm->b->transform().position(), find("/Starts/Start7")->transform().position()),
              0.01f);
    fx.seconds(4.9);
    EXPECT_FALSE(car()->engineRunning);
    fx.seconds(0.2);
    EXPECT_TRUE(car()->engineRunning);
    EXPECT_TRUE(car()->canControl);
}

// The two indices differ at the top end: level 19 falls back to 0, which is also stored, while car
// 40 becomes the last model. Below zero both become 0. Level 18 is the last valid one and stays.
TEST_F(StuntLevel, IndicesOutsideTheListsAreClamped) {
    struct Case {
        int level, car;
        const char* course;
        const char* model;
        int stored;
    };
    for (const Case& c :
         {Case{19, 0, "/Courses/Level1", "Roadster", 0}, Case{-3, 0, "/Courses/Level1", "Roadster", 0},
          Case{18, 40, "/Courses/Level19", "Super", 18}, Case{5, -1, "/Courses/Level6", "Roadster", 5}}) {
        SCOPED_TRACE(c.level);
        start(c.level, c.car);
        EXPECT_TRUE(shown(c.course));
        ASSERT_TRUE(gm->b);
        EXPECT_EQ(gm->b->name(), c.model);
        EXPECT_EQ(prefs().get_int(game::key::LevelSelected), c.stored);
    }
}

TEST_F(StuntLevel, ACoinAddsFiveToTheScoreAndTheLabelShowsIt) {
    game::Preferences::Instance().Score(100);
    start();
    touch("/Courses/Level1/Coins/Coin0");
    EXPECT_EQ(game::Preferences::Instance().Score(), 105);
    EXPECT_EQ(text("/Canvas/InPlay/Coins"), "105");
    EXPECT_EQ(find("/Courses/Level1/Coins/Coin0"), nullptr);
    touch("/Courses/Level1/Coins/Coin1");
    EXPECT_EQ(game::Preferences::Instance().Score(), 110);  // five more, not the running total

    // Five more would pass the largest int by three, so the score has to stop at the maximum
    // instead of overflowing.
    game::Preferences::Instance().Score(std::numeric_limits<int>::max() - 2);
    touch("/Courses/Level1/Coins/Coin2");
    EXPECT_EQ(game::Preferences::Instance().Score(), std::numeric_limits<int>::max());
}

// The fall and the direct call both ask for an offer, and reviveCount must still be 1. Once the
// finish is reached, a later fall neither raises the count nor opens the panel.
TEST_F(StuntLevel, OneFallOpensOneOfferAndNoneAfterTheFinish) {
    start();
    fx.seconds(5.1);
    touch("/Courses/Level1/Fail");
    gm->RevivePanelActive();
    EXPECT_EQ(gm->reviveCount, 1);
    EXPECT_TRUE(gm->reviveOn);
    gm->revive();
    touch("/Courses/Level1/Finish");
    EXPECT_TRUE(gm->completed());
    touch("/Courses/Level1/Fail");
    EXPECT_EQ(gm->reviveCount, 1);
    EXPECT_FALSE(shown("/Canvas/Revive"));
    touch("/Courses/Level1/Finish");  // the finish acts once
    fx.seconds(7.1);
    EXPECT_TRUE(shown("/Canvas/Complete"));
}

// The offer lasts ten seconds, checked at 9.9 and 10.1. Its end opens the failed panel and stops
// time, so MainMenu has to set the scale back to 1.
TEST_F(StuntLevel, TheEmptyRingClosesTheOfferOnceAndTheFailedPanelsButtonsWork) {
    start();
    gm->RevivePanelActive();
    fx.seconds(9.9);
    EXPECT_TRUE(shown("/Canvas/Revive"));
    fx.seconds(0.2);
    EXPECT_FALSE(shown("/Canvas/Revive"));
    EXPECT_TRUE(shown("/Canvas/Failed"));
    EXPECT_FALSE(gm->reviveOn);
    EXPECT_EQ(host::time::scale(), 0.0f);
    gm->MainMenu();
    EXPECT_EQ(host::time::scale(), 1.0f);
    fx.frames(1);
    EXPECT_EQ(host::time::scale(), 1.0f);  // the closed offer does not stop time again
    EXPECT_TRUE(shown("/Canvas/FakeLoadingHome"));
}

TEST_F(StuntLevel, ReviveAtACheckpointKeepsTheNewCarAndStartsIt) {
    start();
    fx.seconds(5.1);
    touch("/Courses/Level1/Checkpoint");
    EXPECT_EQ(gm->checkPoint.get(), find("/Courses/Level1/Checkpoint"));
    // Kept only to compare addresses after the revive, not to reach the old car.
    host::Object* old = gm->b.get();
    gm->RevivePanelActive();
    gm->revive();
    fx.frames(1);
    ASSERT_TRUE(gm->b);
    EXPECT_NE(gm->b.get(), old);
    EXPECT_LT(host::distance(gm->b->transform().position(),
                             find("/Courses/Level1/Checkpoint")->transform().position()),
              0.01f);
    // A revived car starts within 0.6 seconds, without the five-second wait at the start of a
    // course.
    fx.seconds(0.6);
    EXPECT_TRUE(car()->engineRunning);
}

// Level 18 is the last, so the next one after it is 0. In mode 3 the stored level stays at 4, yet
// the loading panel still opens.
TEST_F(StuntLevel, NextAdvancesAndWrapsOnlyInNormalMode) {
    struct Case {
        int mode, from, to;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{1, 17, 18}, Case{1, 18, 0}, Case{3, 4, 4}}) {
        start(c.from);
        // Set after start(), since Mode is 1 once the scene has loaded.
        prefs().set_int(game::key::Mode, c.mode);
        gm->NextBtn();
        EXPECT_EQ(prefs().get_int(game::key::LevelSelected), c.to) << c.from;
        EXPECT_TRUE(shown("/Canvas/FakeLoadingGame"));
    }
}

// The loading scene becomes active in between, and the static SceneName carries the scene to
// return to.
TEST_F(StuntLevel, RestartReloadsTheCurrentSceneThroughTheLoadingScene) {
    start();
    gm->Restart();
    fx.frames(2);
    EXPECT_EQ(fx.world.active_scene_name(), "StuntLoading");
    EXPECT_EQ(game::LoadScene::SceneName.get(), "GamePlay");
}

// One second of nitro brings the tank to about 0.85 at full throttle. No mouseUp follows the fall,
// so hiding the dashboard itself has to end the nitro, cut the throttle and put out the flames.
TEST_F(StuntLevel, BrakeNitroAndTheDashboardHidingWhileNitroIsHeld) {
    start();
    fx.seconds(5.1);
    auto* body = gm->b->get_component<host::Rigidbody>();
    gm->applyBrake();
    EXPECT_EQ(body->drag, 1.0f);
    gm->releaseBrake();
    EXPECT_EQ(body->drag, 0.0f);

    auto* nos = get<game::noscontroller>("/Canvas/Dashboard/Nitro");
    auto* tank = get<host::Image>("/Canvas/Dashboard/Nitro/Tank");
    nos->mouseDown();
    fx.seconds(1.0);
    EXPECT_NEAR(tank->fill_amount(), 0.85f, 0.02f);
    EXPECT_EQ(car()->throttle(), 1.0f);
    EXPECT_TRUE(gm->b->find("Flames")->shown_self());
    touch("/Courses/Level1/Fail");  // the fall hides the dashboard while the button is held
    EXPECT_FALSE(nos->nos);
    EXPECT_EQ(car()->throttle(), 0.0f);
    EXPECT_FALSE(gm->b->find("Flames")->shown_self());
}

// Pointer and nitro share one pedal: both set the pressed flag of the same gas button. Letting go
// of nitro clears it at once, without a frame in between.
TEST_F(StuntLevel, TheDashboardsGasDrivesTheCarAndNitroAndTheFinishPressItsButtons) {
    start();
    fx.seconds(5.1);
    auto* gas = get<pkg::vehicle::DashboardButton>("/Canvas/Dashboard/Gas");
    host::input().pointer_down(*find("/Canvas/Dashboard/Gas"));
    fx.seconds(1);
    EXPECT_TRUE(gas->pressed);
    EXPECT_GT(car()->speed(), 3.0f);
    host::input().pointer_up(*find("/Canvas/Dashboard/Gas"));
    fx.frames(2);
    EXPECT_EQ(car()->throttle(), 0.0f);
    auto* nos = get<game::noscontroller>("/Canvas/Dashboard/Nitro");
    nos->mouseDown();
    fx.frames(2);
    EXPECT_TRUE(gas->pressed);  // nitro holds the gas pedal
    nos->mouseUp();
    EXPECT_FALSE(gas->pressed);
    auto* engine = gm->b->find("Engine")->get_component<host::AudioSource>();
    EXPECT_TRUE(engine->is_playing());
    touch("/Courses/Level1/Finish");
    // The finish presses this button with no pointer on it, and silences an engine that was
    // playing just before.
    EXPECT_TRUE(get<pkg::vehicle::DashboardButton>("/Canvas/Dashboard/Right")->pressed);
    EXPECT_TRUE(car()->engineAudioOff);
    EXPECT_FALSE(engine->is_playing());
}

TEST_F(StuntLevel, AFallSwitchesTheEngineAudioOff) {
    start();
    fx.seconds(5.1);
    touch("/Courses/Level1/Fail");
    EXPECT_TRUE(car()->engineAudioOff);
    gm->revive();
    fx.seconds(0.6);
    EXPECT_FALSE(car()->engineAudioOff);  // the new car sounds again
    EXPECT_TRUE(gm->b->find("Engine")->get_component<host::AudioSource>()->is_playing());
}

// The settings are stored before the scene loads. Either of two tracks may play, so both names are
// accepted.
TEST_F(StuntLevel, LevelMusicStartsHalfASecondInAtTheSettingsVolume) {
    prefs().set_int("_music", 1);
    prefs().set_float("_musicVolume", 0.4f);
    start();
    auto* music = get<host::AudioSource>("/Sound/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->is_playing());
    fx.seconds(0.6);
    EXPECT_TRUE(music->is_playing());
    EXPECT_TRUE(played("stunt_music_0") || played("stunt_music_1"));
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
}

}  // namespace
}  // namespace moxie::test
