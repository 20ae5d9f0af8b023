// The bundled survival scenes, played through their on-screen controls the way a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture.h"
#include "game/survival/CandyManager.h"
#include "game/survival/DollGameManager.h"
#include "game/survival/Gameplay.h"
#include "host/Prefs.h"
#include "host/input.h"
#include "host/ui.h"

namespace {

// Plays the game data in MOXIE_DATA_DIR through host::input(). Each test opens its own prefs in
// memory, so a level saved by one test cannot reach the next.
class SurvivalScenes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store = host::Prefs::open(":memory:", error);
        ASSERT_TRUE(store) << error;
        // Set before a scene loads, because game code reaches the prefs through this process-wide
        // pointer.
        host::set_current_prefs(store.get());
        f.world.set_data_root(MOXIE_DATA_DIR);
        std::vector<std::string> errors;
        ASSERT_TRUE(f.world.load_data(&errors));
    }
    // Clears the shared pointer while store still exists; the members are destroyed after
    // TearDown, and the pointer would otherwise dangle.
    void TearDown() override { host::set_current_prefs(nullptr); }

    void load(const char* scene) {
        std::vector<std::string> errors;
        ASSERT_TRUE(f.world.load_scene_now(scene, &errors)) << (errors.empty() ? "" : errors.front());
        f.frames(1);
    }
    // An object that doesn't exist counts as hidden, so a mistyped path passes a check that
    // expects false.
    bool shown(const std::string& path) {
        host::Object* o = f.find(path);
        return o && o->shown();
    }
    void press(const std::string& path) {
        auto* b = f.get<host::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(host::input().press_button(*b)) << path;
        f.frames(1);
    }
    // A press stays held until the matching call with down set to false, however many frames pass
    // between them.
    void pointer(const std::string& path, bool down) {
        host::Object* o = f.find(path);
        ASSERT_NE(o, nullptr) << path;
        if (down)
            host::input().pointer_down(*o);
        else
            host::input().pointer_up(*o);
        f.frames(1);
    }
    // Runs frames until the object is shown, or the time is up; returns whether it showed.
    bool until_shown(const std::string& path, double seconds) {
        // Measured in unscaled time, so the wait still ends if the game slows or stops its own
        // clock. An object already shown returns true without stepping a frame.
        const double end = host::time::unscaled_now() + seconds;
        while (!shown(path) && host::time::unscaled_now() < end) f.frames(1);
        return shown(path);
    }
    std::string text(const std::string& path) { return f.get<host::Text>(path)->text; }

    std::unique_ptr<host::Prefs> store;
    moxie::test::Fixture f{5};
};

TEST_F(SurvivalScenes, TheMenuLoadsEachGameThroughTheLoader) {
    for (const char* game : {"RedLightGreenLight", "CandyChallenge", "RaceToTheLine"}) {
        load("SurvivalMenu");
        const std::string label = std::string(game) == "RedLightGreenLight" ? "/Canvas/BtnRedLight"
                                  : std::string(game) == "CandyChallenge"   ? "/Canvas/BtnCandy"
                                                                            : "/Canvas/BtnRace";
        press(label);
        EXPECT_TRUE(shown("/Canvas/Loader"));
        // Gives the loader up to 8 s to bring in the chosen scene; the active scene's name then
        // shows that the button led to the right game.
        f.seconds(8.0);
        EXPECT_EQ(f.world.active_scene_name(), game);
    }
}

TEST_F(SurvivalScenes, RedLightWonByStoppingForEveryRedLight) {
    load("RedLightGreenLight");
    EXPECT_TRUE(shown("/Canvas/HoldToStart"));
    press("/Canvas/HoldToStart");
    EXPECT_TRUE(shown("/Canvas/Gameplay/GreenLight"));
    EXPECT_EQ(text("/Canvas/Timer"), "01:00");
    for (int phase = 0; phase < 5 && !shown("/Canvas/LevelCompleted"); ++phase) {
        ASSERT_TRUE(until_shown("/Canvas/Gameplay/GreenLight", 6.0));
        pointer("/Canvas/Gameplay/Run", true);
        // Green lasts 5 s, so letting go after 4.5 s leaves half a second before red. The wait of
        // up to 1.5 s below then reaches 6 s, one second into red, so the next round of the loop
        // really waits for a new green.
        f.seconds(4.5);
        pointer("/Canvas/Gameplay/Run", false);
        ASSERT_FALSE(shown("/Canvas/LevelFailed"));
        until_shown("/Canvas/LevelCompleted", 1.5);
    }
    EXPECT_TRUE(shown("/Canvas/LevelCompleted"));
    EXPECT_TRUE(shown("/WinParticle"));
    EXPECT_FALSE(shown("/Canvas/LevelFailed"));
    press("/Canvas/LevelCompleted/BtnRestart");
    EXPECT_TRUE(shown("/Canvas/HoldToStart"));
}

TEST_F(SurvivalScenes, RedLightLostByRunningThroughRed) {
    load("RedLightGreenLight");
    press("/Canvas/HoldToStart");
    pointer("/Canvas/Gameplay/Run", true);
    ASSERT_TRUE(until_shown("/Canvas/Gameplay/RedLight", 6.0));
    // The first frame after red comes on is the fatal one; the second is slack.
    f.frames(2);
    EXPECT_TRUE(f.get<game::DollGameManager>("/Director")->playerDead);
    EXPECT_TRUE(shown("/Player/RagDoll"));
    EXPECT_TRUE(until_shown("/Canvas/LevelFailed", 1.2));
    EXPECT_FALSE(shown("/Canvas/LevelCompleted"));
}

TEST_F(SurvivalScenes, CandyWonThenTheNextLevel) {
    load("CandyChallenge");
    EXPECT_EQ(text("/Canvas/Timer"), "00:00");
    press("/Canvas/TouchToStart");
    // Waits out the opening before the first piece is touched.
    f.seconds(1.2);
    for (int i = 1; i <= 4; ++i) {
        host::input().pointer_enter(*f.find("/Gameplay/Candies/Level0_Circle/Piece" + std::to_string(i)));
        f.frames(1);
    }
    EXPECT_TRUE(until_shown("/Canvas/LevelCompleted", 5.0));
    EXPECT_FALSE(shown("/Canvas/LevelFailed"));
    press("/Canvas/LevelCompleted/BtnNext");
    // Next saves the new level, and the scene that follows picks its shape from it.
    EXPECT_EQ(host::prefs().get_int("Level"), 1);
    press("/Canvas/TouchToStart");
    EXPECT_TRUE(shown("/Gameplay/Candies/Level1_Triangle"));
    EXPECT_FALSE(shown("/Gameplay/Candies/Level0_Circle"));
}

TEST_F(SurvivalScenes, CandyLostOnTheShapeAndOnTheClock) {
    // Set before the load, because the scene reads the level to choose the candy.
    host::prefs().set_int("Level", 4);
    load("CandyChallenge");
    press("/Canvas/TouchToStart");
    EXPECT_TRUE(shown("/Gameplay/Candies/Level4_Heart"));
    f.seconds(1.2);
    host::input().pointer_enter(*f.find("/Gameplay/Candies/Level4_Heart/Shape1"));
    EXPECT_TRUE(until_shown("/Canvas/LevelFailed", 4.0));
    press("/Canvas/LevelFailed/BtnRestart");
    // Losing and restarting must keep the saved level, so the same shape comes back for the second
    // part, which is lost on the clock.
    EXPECT_EQ(host::prefs().get_int("Level"), 4);
    press("/Canvas/TouchToStart");
    // Nothing may fail in the first 48.5 s. The dialogue is due at about 52.5 s, 49 plus 3.5, and
    // the next wait reaches 53.5 s.
    EXPECT_FALSE(until_shown("/Canvas/LevelFailed", 48.5));
    EXPECT_TRUE(until_shown("/Canvas/LevelFailed", 5.0));  // fails at 49 s, the dialogue 3.5 s later
    EXPECT_EQ(text("/Canvas/Timer"), "00:00");
}

TEST_F(SurvivalScenes, RaceWonByWalkingOnlyOnGreen) {
    load("RaceToTheLine");
    // This scene's count again includes the player: eight bots and one more.
    EXPECT_EQ(text("/Canvas/Players"), "PLAYERS 9");
    EXPECT_EQ(text("/Canvas/Count"), "3");
    // The walk control appears only when the 3 s countdown ends, hence a wait of 3.5 s.
    ASSERT_TRUE(until_shown("/Canvas/Walk", 3.5));
    EXPECT_EQ(text("/Canvas/Count"), "GO");
    for (int cycle = 0; cycle < 8 && !f.get<game::Gameplay>("/Director")->completed; ++cycle) {
        pointer("/Canvas/Walk", true);
        // The button is released as soon as the red lamp is seen. The shooting starts 0.7 s after
        // red, so the frame or two this takes is early enough. The loop's bound ends the test if
        // the line is never reached.
        until_shown("/Canvas/RedLight", 12.0);
        pointer("/Canvas/Walk", false);
        until_shown("/Canvas/GreenLight", 8.0);
    }
    auto* gp = f.get<game::Gameplay>("/Director");
    EXPECT_TRUE(gp->completed);
    EXPECT_TRUE(until_shown("/Canvas/LevelComplete", 2.5));
    EXPECT_FALSE(shown("/Canvas/LevelFailed"));
    // How many bots finish first isn't fixed, so the expected rank is read from Gameplay.
    EXPECT_EQ(text("/Canvas/LevelComplete/Position"), "Position " + std::to_string(gp->position));
}

TEST_F(SurvivalScenes, RaceLostByWalkingUnderTheDollsEyes) {
    load("RaceToTheLine");
    ASSERT_TRUE(until_shown("/Canvas/Walk", 3.5));
    pointer("/Canvas/Walk", true);
    ASSERT_TRUE(until_shown("/Canvas/RedLight", 12.0));
    // Covers the 0.7 s from red to the shooting and the delay of about 2 s before the dialogue,
    // 2.7 s together.
    EXPECT_TRUE(until_shown("/Canvas/LevelFailed", 3.0));
    EXPECT_FALSE(shown("/Canvas/LevelComplete"));
}

}  // namespace
