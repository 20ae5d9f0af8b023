/*
 * Covers the holder that outlives scene changes with the menu selections, and the coin counting it
 * runs on a label. Adding coins changes the stored balance at once; the label then catches up in
 * steps, each playing the coin clip through the sound router of the current scene. Counting down
 * touches only the label. The coin helpers behind this saturate at the int limits and read
 * unusable text as 0.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/coins.h"
#include "game/profile/MMStatsHolder.h"
#include "host/ui.h"

namespace {

using game::MMStatsHolder;
using moxie::test::GameFixture;

constexpr const char* kMenu = R"({"name": "Menu", "assets": {"clips": {"coin": {"length": 0.3}}},
  "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder", "envSceneName": ["Arena_A"], "selectedEnvID": 0}]},
  {"name": "Router", "components": [{"type": "SoundHandlerScript", "otherSource": "./Fx", "coinSFX": "coin"}],
   "children": [{"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Label", "components": [{"type": "Text", "text": "0"}]}]})";

// The holder here has other values than the one in kMenu, so it shows which of the two survived,
// and the router has another name so a played clip can be traced to its scene.
constexpr const char* kLater = R"({"name": "Later", "assets": {"clips": {"coin": {"length": 0.3}}},
  "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder", "envSceneName": ["Other"], "selectedEnvID": 5}]},
  {"name": "Router2", "components": [{"type": "SoundHandlerScript", "otherSource": "./Fx", "coinSFX": "coin"}],
   "children": [{"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}]})";

class MMStatsHolderTest : public GameFixture {
protected:
    MMStatsHolder* holder() const { return MMStatsHolder::Instance.get(); }
    host::Text* label() const { return get<host::Text>("/Label"); }
};

TEST_F(MMStatsHolderTest, FirstHolderSurvivesAndKeepsItsSelections) {
    fx.load(kMenu);
    MMStatsHolder* first = holder();
    ASSERT_TRUE(first);
    first->selectedEnvID = 3;
    fx.load(kLater);
    // Lets a frame pass before counting holders, so that the second one is gone by then.
    fx.frames(1);
    EXPECT_EQ(holder(), first);
    std::vector<MMStatsHolder*> all = host::find_objects_of_type<MMStatsHolder>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->selectedEnvID, 3);
    EXPECT_EQ(all[0]->envSceneName, std::vector<std::string>{"Arena_A"});
}

// One count-up run. A step is a tenth of the amount, rounded down but at least 1, and steps go on
// until the amount is reached: 25 gives steps of 2, so 13 steps end on 26, while 5 gives five
// steps of 1. Zero and negative amounts take no step.
struct CountCase {
    int amount;
    int steps;
    const char* shown;
};

TEST_F(MMStatsHolderTest, CountUpStepsInRealTimeWhilePaused) {
    const CountCase cases[] = {{4000, 10, "4000"}, {25, 13, "26"}, {5, 5, "5"},  {1, 1, "1"},
                               {10, 10, "10"},     {0, 0, "0"},    {-30, 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        prefs().set_int("haveCoins", 100);
        fx.load(kMenu);
        // Plays and log lines pile up across cases, so both are emptied to make the counts below
        // belong to this case alone.
        host::audio().clear_plays();
        host::the_log().clear();
        host::time::set_scale(0.0f);
        holder()->start_sequence(holder()->AddTotalCoins(c.amount, label()));
        // The balance is exact before the first step.
        EXPECT_EQ(prefs().get_int("haveCoins"), 100 + c.amount);
        int steps = 0;
        std::string last = label()->text;
        // Counting starts here, so the first step is also held to the three-frame interval and may
        // not come at once.
        std::int64_t last_change = fx.world.frame();
        // The longest case needs only 30 frames; the rest of the run would reveal a step too many.
        for (int frame = 0; frame < 4000; ++frame) {
            fx.frames(1);
            if (label()->text != last) {
                ++steps;
                last = label()->text;
                // 0.05 s of real time is three frames, and the paused clock does not hold it back.
                EXPECT_EQ(fx.world.frame() - last_change, 3);
                last_change = fx.world.frame();
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(label()->text, c.shown);
        EXPECT_EQ(host::audio().play_count("coin"), static_cast<std::size_t>(c.steps));
        EXPECT_EQ(fx.log_count("T_TC IN"), static_cast<std::size_t>(c.steps));
        // The scale outlives the scene, so it is put back before the next case loads.
        host::time::set_scale(1.0f);
    }
}

TEST_F(MMStatsHolderTest, CountDownLeavesTheBalanceAndSkipsAGoneLabel) {
    prefs().set_int("haveCoins", 700);
    fx.load(kMenu);
    label()->text = "700";
    holder()->ReductAmountM(300, label());
    // Four steps of 300 / 10 = 30 take the label from 700 to 580.
    fx.frames(3 * 4);
    EXPECT_EQ(label()->text, "580");
    host::remove(fx.find("/Label"));
    fx.frames(3 * 10);  // the rest of the steps run against a removed label
    // Four cues came before the removal and six after it, so the sequence ran to its end without a
    // label.
    EXPECT_EQ(host::audio().play_count("coin"), 10u);
    EXPECT_EQ(prefs().get_int("haveCoins"), 700);
}

TEST_F(MMStatsHolderTest, BalancesSaturateAndUnreadableLabelsCountAsZero) {
    // Only 5 below the limit, so adding 100 must stop at INT_MAX instead of wrapping. The label
    // still counts the full 100, in steps of 10 from the 0 that "lots" is read as.
    prefs().set_int("haveCoins", INT_MAX - 5);
    fx.load(kMenu);
    label()->text = "lots";
    holder()->start_sequence(holder()->AddTotalCoins(100, label()));
    EXPECT_EQ(prefs().get_int("haveCoins"), INT_MAX);
    fx.frames(3);
    EXPECT_EQ(label()->text, "10");

    EXPECT_EQ(game::AddCoins(INT_MIN + 1, -10), INT_MIN);
    EXPECT_EQ(game::ParseCoins(" 42 "), 42);
    // Spaces around a number are accepted, but one inside it makes the whole text count as 0, as
    // does a number too large for int.
    EXPECT_EQ(game::ParseCoins("4 2"), 0);
    EXPECT_EQ(game::ParseCoins("99999999999"), 0);
    EXPECT_EQ(game::ParseCoins(""), 0);
    EXPECT_EQ(game::ParseCoins("-15"), -15);
}

TEST_F(MMStatsHolderTest, CuesGoToTheLiveRouterAfterTheFirstSceneIsGone) {
    fx.load(kMenu);
    fx.load(kLater);
    fx.frames(1);
    host::audio().clear_plays();
    // With no label the steps still run, and their cues must reach Router2 because the first
    // router left with its scene.
    holder()->start_sequence(holder()->AddTotalCoins(20, nullptr));
    fx.frames(3 * 10);
    EXPECT_EQ(host::audio().play_count("coin"), 10u);
    EXPECT_TRUE(played("coin", "/Router2/Fx"));
}

TEST_F(MMStatsHolderTest, OutOfRangeLookupsAreRefused) {
    fx.load(kMenu);
    EXPECT_EQ(holder()->EnvScene(1), nullptr);
    EXPECT_EQ(holder()->EnvScene(-1), nullptr);
    ASSERT_NE(holder()->EnvScene(0), nullptr);
    // The scene gives the holder no levels, so even index 0 is out of range.
    EXPECT_EQ(holder()->Level(0), nullptr);
    EXPECT_TRUE(fx.logged("[game] MMStatsHolder: no arena scene 1"));
}

}  // namespace
