#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fixture.h"
#include "host/navigation.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/HealthController.h"

namespace {

using pkg::shooter::AIShooter;
using pkg::shooter::HealthController;

// A 20 x 20 surface of unit cells with a wall of blocked cells, x in [-4, 4) and z in [-1, 1), between a
// bot at z = -8 and its target at z = 8. GROUND is the surface and AGENT the bot's agent, or nothing. The
// bot stands to fire and takes no cover, so that only its walk is seen.
constexpr const char* kWalled = R"({"name": "Walled", "objects": [
  GROUND
  {"name": "Hero", "tag": "Player", "position": [0, 0, 8], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 1000}]},
  {"name": "Bot", "tag": "Enemy", "position": [0, 0, -8], "components": [
     AGENT
     {"type": "HealthController", "maxHealth": 100},
     {"type": "AIShooter", "moveSpeed": 4, "stopDistance": 3, "attackRange": 4, "fireInterval": 0.5,
      "firstShotDelay": 0, "damage": 5, "strafeWidth": 0, "coverReach": 0}]}]})";

std::string walled(bool agent, bool surface = true) {
    std::string s = kWalled;
    s.replace(s.find("GROUND"), 6,
              surface ? R"({"name": "Ground", "components": [{"type": "NavSurface", "cellSize": 1,
                           "min": [-10, 0, -10], "max": [10, 0, 10],
                           "blocked": [{"center": [0, 0, 0], "size": [8, 1, 1]}]}]},)"
                      : "");
    s.replace(s.find("AGENT"), 5, agent ? R"({"type": "NavAgent", "acceleration": 1000},)" : "");
    return s;
}

bool inside_wall(host::Vec3 p) {
    constexpr float e = 1e-3f;
    return p.x > -4.0f + e && p.x < 4.0f - e && p.z > -1.0f + e && p.z < 1.0f - e;
}

struct Walk {
    float widest = 0.0f;  // furthest the bot went from the straight line x = 0
    bool crossed_wall = false;
    float end_distance = 0.0f;
    int shots = 0;
};

Walk walk_to_the_hero(moxie::test::Fixture& f, double seconds) {
    Walk w;
    host::Object* bot = f.find("/Bot");
    const std::int64_t until = f.world.unscaled_now_us() + static_cast<std::int64_t>(seconds * 1e6);
    while (f.world.unscaled_now_us() < until) {
        f.frames(1);
        const host::Vec3 p = bot->transform().position();
        w.widest = std::max(w.widest, std::fabs(p.x));
        w.crossed_wall = w.crossed_wall || inside_wall(p);
    }
    w.end_distance = host::distance(bot->transform().position(), f.find("/Hero")->transform().position());
    w.shots = f.get<AIShooter>("/Bot")->shots();
    return w;
}

TEST(AIShooter, WithANavigationAgentWalksRoundBlockedCellsIntoRange) {
    moxie::test::Fixture f;
    f.load(walled(true));
    const Walk w = walk_to_the_hero(f, 8.0);
    EXPECT_FALSE(w.crossed_wall);
    EXPECT_GE(w.widest, 3.9f);  // round an end of the wall
    EXPECT_LE(w.end_distance, 3.1f);
    EXPECT_GT(w.shots, 0);
    EXPECT_LT(f.get<HealthController>("/Hero")->health(), 1000);
}

TEST(AIShooter, WithoutAnAgentWalksStraightThroughWhatTheSurfaceBlocks) {
    moxie::test::Fixture f;
    f.load(walled(false));
    const Walk w = walk_to_the_hero(f, 8.0);
    EXPECT_TRUE(w.crossed_wall);
    EXPECT_LT(w.widest, 1e-3f);
    EXPECT_NEAR(w.end_distance, 3.0f, 0.01f);
    EXPECT_GT(w.shots, 0);
}

TEST(AIShooter, AnAgentWithoutASurfaceInTheSceneLeavesTheBotWalkingStraight) {
    moxie::test::Fixture f;
    f.load(walled(true, false));
    const Walk w = walk_to_the_hero(f, 8.0);
    EXPECT_LT(w.widest, 1e-3f);
    EXPECT_NEAR(w.end_distance, 3.0f, 0.01f);
    EXPECT_EQ(f.get<AIShooter>("/Bot")->path_requests(), 0);
}

TEST(AIShooter, AsksForANewPathOnlyWhenTheTargetMovedAMetreAndNotTwiceInHalfASecond) {
    moxie::test::Fixture f;
    f.load(walled(true));
    auto* ai = f.get<AIShooter>("/Bot");
    auto* agent = f.get<host::NavAgent>("/Bot");
    ai->can_move = true;
    host::Object* hero = f.find("/Hero");
    f.frames(2);
    EXPECT_EQ(ai->path_requests(), 1);
    EXPECT_TRUE(agent->has_path());

    hero->transform().set_position({0.5f, 0.0f, 8.0f});  // less than a metre: the path still does
    f.seconds(1.0);
    EXPECT_EQ(ai->path_requests(), 1);

    hero->transform().set_position({-3.0f, 0.0f, 8.0f});
    f.frames(2);
    EXPECT_EQ(ai->path_requests(), 2);
    EXPECT_NEAR(agent->destination().x, -3.0f, 1e-3f);

    // A target on the run every frame: at most one path per half second.
    for (int i = 0; i < 60; ++i) {
        hero->transform().set_position({-3.0f + 0.1f * static_cast<float>(i), 0.0f, 8.0f});
        f.frames(1);
    }
    EXPECT_GE(ai->path_requests(), 3);
    EXPECT_LE(ai->path_requests(), 4);
}

}  // namespace
