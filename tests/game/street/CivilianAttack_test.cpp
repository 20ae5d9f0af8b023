#include "game/street/CivilianAttack.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/navigation.h"

namespace {

using game::CivilianAttack;

// A fighter at the origin and the player 10 m east; no walkable surface, so paths are straight lines.
const char* fight_scene = R"({"name": "Fight", "objects": [
    {"name": "Player", "tag": "Player", "position": [10, 0, 0]},
    {"name": "Fighter", "components": [
      {"type": "NavAgent", "speed": 5, "stoppingDistance": 1.5},
      {"type": "CivilianAttack", "agent": "./"},
      {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1, "loop": true}},
       "bools": {"Run": false, "Fight": false}}]}
  ]})";

class FighterTest : public moxie::test::GameFixture {
protected:
    void SetUp() override { fx.load(fight_scene); }
    host::Animator* anim() { return get<host::Animator>("/Fighter"); }
    host::NavAgent* agent() { return get<host::NavAgent>("/Fighter"); }
    bool run() { return anim()->get_bool("Run"); }
    bool fight() { return anim()->get_bool("Fight"); }
};

TEST_F(FighterTest, RunsWhileItsPathIsPendingThenFightsFacingThePlayerWhereItStops) {
    fx.frames(1);
    ASSERT_EQ(get<CivilianAttack>("/Fighter")->player(), find("/Player"));
    EXPECT_TRUE(agent()->path_pending());
    EXPECT_TRUE(run());
    EXPECT_FALSE(fight());
    fx.seconds(0.5);
    EXPECT_TRUE(run()) << "on its way";
    EXPECT_FALSE(fight());
    // 8.5 m at 5 m/s, with braking.
    for (int k = 0; k < 300 && !fight(); ++k) fx.frames(1);
    ASSERT_TRUE(fight());
    EXPECT_FALSE(run());
    EXPECT_LE(agent()->remaining_distance(), 1.5f);
    // Still moving into its stopping distance: it fights, but turns and stops only once it stands still.
    for (int k = 0; k < 120 && !agent()->is_stopped(); ++k) fx.frames(1);
    EXPECT_TRUE(agent()->is_stopped());
    EXPECT_NEAR(find("/Fighter")->transform().forward().x, 1.0f, 1e-3f);
}

TEST_F(FighterTest, AWalkingPlayerIsChasedAndFoughtOnceReached) {
    // The player walks away at 1 m/s, slower than the fighter: it catches up and fights on the move.
    host::Object* player = find("/Player");
    bool fought = false;
    for (int k = 0; k < 600 && !fought; ++k) {
        player->transform().set_position(player->transform().position() + host::Vec3{1.0f / 60.0f, 0, 0});
        fx.frames(1);
        fought = fight();
    }
    ASSERT_TRUE(fought) << "a moving player is never fought";
    EXPECT_FALSE(run());
    EXPECT_LE(host::distance(find("/Fighter")->transform().position(), player->transform().position()), 2.1f);
}

TEST_F(FighterTest, AFighterWithinReachWithNoMotionFacesThePlayerAndStops) {
    // Standing 1 m from the player: once the path is worked out it has arrived, velocity 0.
    find("/Player")->transform().set_position({0, 0, -1});
    fx.frames(3);
    EXPECT_TRUE(fight());
    EXPECT_FALSE(run());
    EXPECT_TRUE(agent()->is_stopped());
    EXPECT_NEAR(find("/Fighter")->transform().forward().z, -1.0f, 1e-3f);
}

TEST_F(FighterTest, DoesNothingWhenNotFightingOrOnceItsAgentIsGone) {
    auto* ca = get<CivilianAttack>("/Fighter");
    ca->isStartFighting = false;
    fx.frames(3);
    EXPECT_FALSE(run());
    EXPECT_FALSE(agent()->has_path());
    // A dead fighter's agent is removed: skipped, no crash.
    host::remove(agent());
    fx.frames(1);
    ca->isStartFighting = true;
    fx.frames(3);
    EXPECT_FALSE(run());
}

TEST_F(FighterTest, ResetDropsThePathAndLeavesTheAgentFree) {
    fx.seconds(0.5);
    ASSERT_TRUE(agent()->has_path());
    get<CivilianAttack>("/Fighter")->resetPlayerAI();
    EXPECT_FALSE(agent()->has_path());
    EXPECT_FALSE(agent()->is_stopped());
}

}  // namespace
