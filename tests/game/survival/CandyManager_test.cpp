/*
 * Runs the candy level on a small scene built here, from the touch that starts it to the win or
 * loss. start() loads the scene and starts play, a second passes before pieces may break, and
 * touch() then breaks a piece by calling it directly. Each piece reports to the candy above it,
 * whose count decides the win; a shape piece or the clock decides the loss. The outcome is fixed
 * at once, while the animations and dialogues follow on timers, so tests check the flags first and
 * then step the time. The level comes from the stored "Level" value, which has to be set before
 * start().
 */
#include "game/survival/CandyManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture.h"
#include "game/survival/candy.h"
#include "game/survival/candyBreak.h"
#include "game/survival/candySquidMan.h"
#include "game/survival/jarCap.h"
#include "host/Prefs.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/ui.h"

namespace {

using game::CandyManager;

// Two levels: level 0 with two pieces around a one-piece shape, level 1 with one piece and one shape
// piece. The candies come before the director, so both are created before it hides them.
std::string scene(bool five_levels_listed = false) {
    // The extra names begin with a comma because they are spliced into the middle of the JSON
    // arrays below. The objects for levels and hands 2 to 4 exist in both variants; only the
    // director's lists grow from two entries to five.
    std::string extra_hands, extra_levels;
    if (five_levels_listed) {
        extra_hands = R"(, "/Hand2", "/Hand3", "/Hand4")";
        extra_levels = R"(, "/Level2", "/Level3", "/Level4")";
    }
    std::string s = R"({
  "name": "SurvivalCandy",
  "assets": {"clips": {"crack": {"length": 0.2}, "bang": {"length": 0.3}}},
  "objects": [
    {"name": "Level0", "components": [{"type": "candy", "winObjects": 2}], "children": [
      {"name": "P0", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                                    {"type": "AudioSource", "clip": "crack", "playOnAwake": false}, {"type": "candyBreak"}]},
      {"name": "P1", "components": [{"type": "candyBreak"}]},
      {"name": "Shape", "components": [{"type": "candyBreak", "failObj": true}]}
    ]},
    {"name": "Level1", "components": [{"type": "candy", "winObjects": 1}], "children": [
      {"name": "P0", "components": [{"type": "candyBreak"}]},
      {"name": "Shape", "components": [{"type": "candyBreak", "failObj": true}]}
    ]},
    {"name": "Level2"}, {"name": "Level3"}, {"name": "Level4"},
    {"name": "Hand0"}, {"name": "Hand1"}, {"name": "Hand2"}, {"name": "Hand3"}, {"name": "Hand4"},
    {"name": "Director", "components": [{"type": "CandyManager", "touchToGameStart": "/Touch", "gameplayStart": "/Play",
      "squidMan_Anim": "/Guard", "cameraAnimation": "/Camera", "_jarCap": "/Lid", "timerText": "/Timer",
      "playerHandCandies": ["/Hand0", "/Hand1")" +
                    extra_hands + R"(], "levels": ["/Level0", "/Level1")" + extra_levels + R"(],
      "levelCompletedDialogue": "/Won", "levelFailedDialogue": "/Lost", "levelCompleteParticles": "/Confetti",
      "candyJar": "/Jar"}]},
    {"name": "Touch"},
    {"name": "Play", "shown": false},
    {"name": "Guard", "components": [{"type": "Animator"}, {"type": "candySquidMan", "gun": "/Guard/Gun", "muzzleFire": "/Guard/Muzzle"}],
     "children": [{"name": "Gun"}, {"name": "Muzzle", "shown": false, "components": [{"type": "AudioSource", "clip": "bang", "playOnAwake": false}]}]},
    {"name": "Camera", "components": [{"type": "Animator"}]},
    {"name": "Jar", "components": [{"type": "Animator"}]},
    {"name": "Lid", "components": [{"type": "Animator", "enabled": false}, {"type": "jarCap", "cap": "/Lid"}]},
    {"name": "Timer", "components": [{"type": "Text"}]},
    {"name": "Won", "shown": false}, {"name": "Lost", "shown": false}, {"name": "Confetti", "shown": false}
  ]
})";
    return s;
}

// Gives each test its own empty store and world, so a level saved by one test cannot reach the
// next.
class SurvivalCandy : public ::testing::Test {
protected:
    // The store has to be current before a scene loads, as game code reads it through
    // host::prefs().
    void SetUp() override {
        std::string error;
        store = host::Prefs::open(":memory:", error);
        ASSERT_TRUE(store) << error;
        host::set_current_prefs(store.get());
    }
    // Clears the global pointer while the store still exists, so it is not left dangling once the
    // members are destroyed.
    void TearDown() override { host::set_current_prefs(nullptr); }
    // Values such as "Level" must be stored before this call. One frame runs between loading and
    // onGameStart, so the scene's objects have started by then.
    void start(bool five = false) {
        f.load(scene(five));
        gm = f.get<CandyManager>("/Director");
        ASSERT_NE(gm, nullptr);
        f.frames(1);
        gm->onGameStart();
    }
    void touch(const char* piece) { f.get<game::candyBreak>(piece)->Break(); }
    // Into the play: the lid opens at once and pieces break a second later.
    void past_the_jar() { f.seconds(1.1); }
    // Returns a number so that a test can add two triggers: a sum of 0 means neither is set, 2
    // means both.
    int trigger_set(const char* path, const char* name) {
        return f.get<host::Animator>(path)->get_trigger(name) ? 1 : 0;
    }

    // Declared before the fixture, so it is destroyed after it and outlives the scene's objects.
    std::unique_ptr<host::Prefs> store;
    moxie::test::Fixture f{3};
    CandyManager* gm = nullptr;
};

// With no stored "Level" the first entry of each list is shown and the others hidden. The clock
// stands at its full 50 seconds, as no frame has run since the start.
TEST_F(SurvivalCandy, AFreshProfilePlaysLevelZero) {
    start();
    EXPECT_TRUE(f.find("/Level0")->shown_self());
    EXPECT_TRUE(f.find("/Hand0")->shown_self());
    EXPECT_FALSE(f.find("/Level1")->shown_self());
    EXPECT_FALSE(f.find("/Hand1")->shown_self());
    EXPECT_FALSE(f.find("/Touch")->shown_self());
    EXPECT_TRUE(f.find("/Play")->shown_self());
    EXPECT_FLOAT_EQ(gm->time, 50.0f);
    EXPECT_TRUE(gm->start);
    EXPECT_EQ(game::candy::instance.get(), f.get<game::candy>("/Level0"));
    EXPECT_FALSE(f.find("/Guard/Gun")->shown_self());  // the guard hides its gun when created
}

TEST_F(SurvivalCandy, PiecesBreakOnlyOnceTheJarHasGone) {
    start();
    f.frames(1);
    // The scene lists this Animator as disabled, so finding it enabled means that the lid has been
    // opened.
    EXPECT_TRUE(f.get<host::Animator>("/Lid")->enabled());  // the lid opens at once
    touch("/Level0/P0");
    // A refused touch must not set oneTime, or the piece could not be broken once the jar has
    // gone.
    EXPECT_FALSE(f.get<game::candyBreak>("/Level0/P0")->oneTime);
    f.seconds(0.5);
    touch("/Level0/P0");
    EXPECT_EQ(f.get<game::candy>("/Level0")->countBreak, 0);
    // 0.5 and 0.6 seconds together pass the one-second wait, so the same piece now breaks and its
    // body is released to fall.
    f.seconds(0.6);
    EXPECT_TRUE(gm->startBreak);
    touch("/Level0/P0");
    auto* body = f.get<host::Rigidbody>("/Level0/P0");
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_EQ(f.get<game::candy>("/Level0")->countBreak, 1);
    touch("/Level0/P0");  // passing over it again does nothing
    EXPECT_EQ(f.get<game::candy>("/Level0")->countBreak, 1);
}

// The win is set in the same call as the last break, and its effects follow: the timer is hidden
// by 1.05 seconds, the confetti shows by 2.05 and the dialogue by 4.55.
TEST_F(SurvivalCandy, BreakingEveryPieceWinsAndTheClockCannotFailItLater) {
    start();
    past_the_jar();
    touch("/Level0/P0");
    // Level 1's candy was created last; level 0's pieces still count on their own candy.
    EXPECT_EQ(f.get<game::candy>("/Level0")->countBreak, 1);
    EXPECT_EQ(f.get<game::candy>("/Level1")->countBreak, 0);
    EXPECT_FALSE(gm->levelCompleted);
    touch("/Level0/P1");
    EXPECT_TRUE(gm->levelCompleted);
    f.seconds(1.05);
    EXPECT_FALSE(f.find("/Timer")->shown_self());
    f.seconds(1.0);
    EXPECT_TRUE(f.find("/Confetti")->shown_self());
    EXPECT_FALSE(f.find("/Won")->shown_self());
    f.seconds(2.5);
    EXPECT_TRUE(f.find("/Won")->shown_self());
    // Runs well past the moment when the clock would have failed the level, to show that a win
    // stops the countdown for good.
    f.seconds(50.0);
    EXPECT_FALSE(gm->oneTimeFail);
    EXPECT_FALSE(f.find("/Lost")->shown_self());
    touch("/Level0/Shape");  // won: nothing breaks any more
    EXPECT_FALSE(f.get<game::candyBreak>("/Level0/Shape")->oneTime);
}

TEST_F(SurvivalCandy, AShapePieceFailsEvenAsTheLastPiece) {
    start();
    past_the_jar();
    touch("/Level0/P0");
    f.get<game::candy>("/Level0")->winObjects = 2;
    // One piece is already counted and two are needed, so counting the shape piece first would
    // make this a win. The failure has to take precedence.
    touch("/Level0/Shape");  // would bring the count to the win
    EXPECT_TRUE(gm->oneTimeFail);
    EXPECT_FALSE(gm->levelCompleted);
    // After a failure the remaining pieces refuse to break, so the level cannot still be won.
    touch("/Level0/P1");
    EXPECT_FALSE(f.get<game::candyBreak>("/Level0/P1")->oneTime);
    // Neither the camera nor the guard reacts at once; both triggers are set about a second later,
    // and the dialogue follows by 3.55 seconds.
    EXPECT_EQ(trigger_set("/Camera", "Failed") + trigger_set("/Guard", "Fire"), 0);
    f.seconds(1.05);
    EXPECT_EQ(trigger_set("/Camera", "Failed") + trigger_set("/Guard", "Fire"), 2);
    EXPECT_FALSE(f.find("/Timer")->shown_self());
    f.seconds(2.5);
    EXPECT_TRUE(f.find("/Lost")->shown_self());
    EXPECT_FALSE(f.find("/Won")->shown_self());
}

// The count starts at 50 and fails on reaching 1, so 49 seconds pass. The time is then set to 0,
// which is why the label reads 00:00 and not 00:01.
TEST_F(SurvivalCandy, TheClockFailsAtOneSecondAndThenShowsZero) {
    start();
    const double t0 = host::time::now();
    while (!gm->oneTimeFail && host::time::now() - t0 < 60.0) f.frames(1);
    EXPECT_NEAR(host::time::now() - t0, 49.0, 3.0 / 60.0);  // the float count drifts a little
    EXPECT_FLOAT_EQ(gm->time, 0.0f);
    EXPECT_FALSE(gm->start);
    EXPECT_EQ(f.get<host::Text>("/Timer")->text, "00:00");
    f.seconds(3.6);
    EXPECT_TRUE(f.find("/Lost")->shown_self());
}

// Loads the scene without start(), because onGameStart is what sets the clock going. Five seconds
// of waiting must leave no failure and no level shown.
TEST_F(SurvivalCandy, NothingRunsBeforeTheStart) {
    f.load(scene());
    gm = f.get<CandyManager>("/Director");
    f.seconds(5.0);
    EXPECT_FALSE(gm->oneTimeFail);
    EXPECT_EQ(f.get<host::Text>("/Timer")->text, "00:00");
    EXPECT_FALSE(f.find("/Level0")->shown_self());
    EXPECT_FALSE(f.find("/Level1")->shown_self());
}

TEST_F(SurvivalCandy, EachPieceCountsForItsOwnLevel) {
    host::prefs().set_int("Level", 1);
    start();
    EXPECT_TRUE(f.find("/Level1")->shown_self());
    EXPECT_FALSE(f.find("/Level0")->shown_self());
    // Both candies are created with the scene, so the shared instance has to follow the level
    // being played and not the order of creation.
    EXPECT_EQ(game::candy::instance.get(), f.get<game::candy>("/Level1"));
    past_the_jar();
    touch("/Level1/P0");
    EXPECT_EQ(f.get<game::candy>("/Level1")->countBreak, 1);
    EXPECT_EQ(f.get<game::candy>("/Level0")->countBreak, 0);
    EXPECT_TRUE(gm->levelCompleted);
}

// The reload reads the stored level again, so a restart must leave that value as it is.
TEST_F(SurvivalCandy, RestartKeepsTheLevel) {
    host::prefs().set_int("Level", 1);
    start();
    gm->restart();
    f.frames(1);
    EXPECT_EQ(host::prefs().get_int("Level"), 1);
    EXPECT_FALSE(f.find("/Play")->shown_self());  // a fresh scene, waiting for the touch
}

// "Level" before the next-level control, how many levels the scene lists, and "Level" after it.
struct NextCase {
    int before;
    bool five;
    int after;
};
// Adds the parameter to the same fixture, so the cases share its store, scene and helpers.
class SurvivalCandyNextLevel : public SurvivalCandy, public ::testing::WithParamInterface<NextCase> {};

// The new level has to be stored, and the reloaded scene has to play it. An index outside the list
// counts as level 0 before the step, so 7 leads to 1 and not to 8.
TEST_P(SurvivalCandyNextLevel, AdvancesAndWraps) {
    const NextCase c = GetParam();
    host::prefs().set_int("Level", c.before);
    start(c.five);
    gm->nextLevel();
    EXPECT_EQ(host::prefs().get_int("Level"), c.after);
    f.frames(1);
    // nextLevel loads the scene again, so the old pointer is no longer the director in play and
    // has to be looked up anew.
    gm = f.get<CandyManager>("/Director");
    ASSERT_NE(gm, nullptr);
    gm->onGameStart();
    EXPECT_EQ(gm->current_level(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Levels, SurvivalCandyNextLevel,
                         ::testing::Values(NextCase{0, true, 1}, NextCase{3, true, 4}, NextCase{4, true, 0},
                                           NextCase{7, true, 1},    // out of range plays as 0
                                           NextCase{-2, true, 1},   // likewise
                                           NextCase{1, false, 0},   // two levels listed: wraps after 1
                                           NextCase{4, false, 1}),  // not listed: plays as 0
                         [](const ::testing::TestParamInfo<NextCase>& p) {
                             // Test names may not contain a minus sign, so -2 becomes
                             // FromMinus2Of5. The ending keeps the two cases that start at 4
                             // apart: From4Of5 and From4Of2.
                             const NextCase& c = p.param;
                             return std::string("From") + (c.before < 0 ? "Minus" : "") +
                                    std::to_string(c.before < 0 ? -c.before : c.before) +
                                    (c.five ? "Of5" : "Of2");
                         });  // not listed: plays as 0

// The sound is set not to play on waking, so hearing it means that ShowMuzzle started it as well
// as showing the object.
TEST_F(SurvivalCandy, TheGuardShowsItsGunAndMuzzle) {
    start();
    auto* guard = f.get<game::candySquidMan>("/Guard");
    guard->ShowGun();
    guard->ShowMuzzle();
    EXPECT_TRUE(f.find("/Guard/Gun")->shown_self());
    EXPECT_TRUE(f.find("/Guard/Muzzle")->shown_self());
    EXPECT_TRUE(f.get<host::AudioSource>("/Guard/Muzzle")->is_playing());
}

// Uses its own loading steps instead of start(), because the first touch has to come before
// onGameStart.
TEST_F(SurvivalCandy, TouchingTheLidOpensItAndHidesIt) {
    f.load(scene());
    gm = f.get<CandyManager>("/Director");
    auto* lid = f.get<game::jarCap>("/Lid");
    lid->OnMouseUp();  // before the start: nothing
    EXPECT_TRUE(f.find("/Lid")->shown_self());
    gm->onGameStart();
    lid->OnMouseUp();
    EXPECT_FALSE(f.find("/Lid")->shown_self());
    // Opening the lid by hand still leads to startBreak, which is set by 1.05 seconds after the
    // start.
    f.seconds(1.05);
    EXPECT_TRUE(gm->startBreak);
}

}  // namespace
