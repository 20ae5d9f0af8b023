// The stand-in's fights: cover, the hit table, reaction times, falling back, and the autopilot's skill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/Cover.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"

namespace {

using pkg::shooter::AIShooter;
using pkg::shooter::CharacterMotor;
using pkg::shooter::HealthController;

// A 40 x 40 surface with two cut-out pieces standing on it as solid boxes: a 4 x 2 one at (0, 0) (PIECE0:
// without it, only its cut-out) and a 2 x 2 one at (10, 10). The hero stands at z = -12; the bot at BOT.
constexpr const char* kYard = R"({"name": "Yard", "objects": [
  {"name": "Ground", "components": [
     {"type": "NavSurface", "cellSize": 0.5, "min": [-20, 0, -20], "max": [20, 0, 20],
      "blocked": [CUT0 {"center": [10, 0, 10], "size": [2, 2, 2]}]}],
   "children": [
     PIECE0
     {"name": "Cover1", "position": [10, 1, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, -12], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100000}]},
  {"name": "Bot", "tag": "Enemy", "position": BOT, "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "NavAgent", "acceleration": 1000, "radius": 0.4},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "AIShooter", "moveSpeed": 3, "stopDistance": 14, "attackRange": 30, "fireInterval": 0.5,
      "firstShotDelay": 0, "reactionTime": 0.6, "damage": 1}]}]})";

std::string yard(const std::string& bot, bool cut0 = true, bool piece0 = true) {
    std::string s = kYard;
    const auto put = [&s](const std::string& key, const std::string& with) {
        s.replace(s.find(key), key.size(), with);
    };
    put("BOT", bot);
    put("CUT0", cut0 ? R"({"center": [0, 0, 0], "size": [4, 2, 2]},)" : "");
    put("PIECE0", piece0 ? R"({"name": "Cover0", "position": [0, 1, 0],
                               "components": [{"type": "BoxCollider", "size": [4, 2, 2]}]},)"
                         : "");
    return s;
}

TEST(Cover, TheSpotChosenIsBehindAPieceFromTheThreatsLineOfSight) {
    moxie::test::Fixture f;
    f.load(yard("[3, 0, 3]"));
    std::vector<host::RaycastHit> hits;
    pkg::shooter::CoverSpot spot;
    const host::Vec3 threat{0.0f, 1.5f, -12.0f};
    ASSERT_TRUE(pkg::shooter::find_cover({host::Vec3{3.0f, 0.0f, 3.0f}, threat, 12.0f}, hits, spot));
    // Behind the near piece, on the side away from the threat, and hidden from it.
    EXPECT_NEAR(spot.position.x, 0.0f, 0.3f);
    EXPECT_GT(spot.position.z, 1.0f);
    EXPECT_LT(spot.position.z, 2.5f);
    EXPECT_TRUE(host::navigation().is_walkable(spot.position));
    EXPECT_TRUE(pkg::shooter::blocked_by_scenery(threat, spot.position + host::Vec3{0.0f, 1.0f, 0.0f}, hits));
    EXPECT_NEAR(spot.half_width, 2.0f, 0.05f);

    // Seen from the other side the same piece hides the spot in front of it.
    const host::Vec3 behind{0.0f, 1.5f, 12.0f};
    ASSERT_TRUE(pkg::shooter::find_cover({host::Vec3{0.0f, 0.0f, -3.0f}, behind, 12.0f}, hits, spot));
    EXPECT_LT(spot.position.z, -1.0f);

    // Out of reach of every piece: none.
    EXPECT_FALSE(pkg::shooter::find_cover({host::Vec3{-18.0f, 0.0f, 18.0f}, threat, 5.0f}, hits, spot));
}

TEST(Cover, APieceWithoutASolidColliderHidesNobody) {
    moxie::test::Fixture f;
    f.load(yard("[3, 0, 3]", true, false));
    std::vector<host::RaycastHit> hits;
    pkg::shooter::CoverSpot spot;
    // Only the far piece (which still stands) qualifies, once it is within reach.
    EXPECT_FALSE(
        pkg::shooter::find_cover({host::Vec3{0.0f, 0.0f, 3.0f}, {0.0f, 1.5f, -12.0f}, 6.0f}, hits, spot));
    ASSERT_TRUE(
        pkg::shooter::find_cover({host::Vec3{0.0f, 0.0f, 3.0f}, {0.0f, 1.5f, -12.0f}, 20.0f}, hits, spot));
    EXPECT_GT(spot.position.x, 9.0f);
}

TEST(AIShooter, HitChanceFallsWithDistanceAndMovementFromTheTable) {
    const struct {
        float distance;
        bool shooter_moving, target_moving;
        float chance;
    } cases[] = {
        {0.0f, false, false, 0.95f},  {5.0f, false, false, 0.9f},  {10.0f, false, false, 0.85f},
        {20.0f, false, false, 0.7f},  {30.0f, false, false, 0.5f}, {100.0f, false, false, 0.2f},
        {-1.0f, false, false, 0.95f}, {10.0f, true, false, 0.68f}, {10.0f, false, true, 0.51f},
        {10.0f, true, true, 0.408f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AIShooter::hit_chance(c.distance, c.shooter_moving, c.target_moving), c.chance, 1e-4f)
            << c.distance << " " << c.shooter_moving << c.target_moving;
    for (float d = 0.0f; d < 70.0f; d += 1.0f)
        EXPECT_GE(AIShooter::hit_chance(d, false, false) + 1e-6f,
                  AIShooter::hit_chance(d + 1.0f, false, false))
            << d;
}

// A bot standing in the open at a fixed distance: the share of its shots that hit follows the table, and
// the same seed gives the same shots.
TEST(AIShooter, ShotsHitAsOftenAsTheTableSaysAndTheSeedDecidesWhich) {
    const auto hits_at = [](float z, std::uint64_t seed) {
        moxie::test::Fixture f(seed);
        f.load(yard("[0, 0, " + std::to_string(z) + "]", false, false));
        auto* ai = f.get<AIShooter>("/Bot");
        ai->can_move = false;
        f.seconds(60.0);
        return std::pair{ai->shots(), ai->hits()};
    };
    const auto [near_shots, near_hits] = hits_at(-7.0f, 3);  // 5 m: 0.9
    const auto [far_shots, far_hits] = hits_at(18.0f, 3);    // 30 m: 0.5
    ASSERT_GT(near_shots, 100);
    EXPECT_NEAR(static_cast<double>(near_hits) / near_shots, 0.9, 0.06);
    EXPECT_NEAR(static_cast<double>(far_hits) / far_shots, 0.5, 0.08);
    EXPECT_EQ(hits_at(18.0f, 3), hits_at(18.0f, 3));
    EXPECT_NE(hits_at(18.0f, 3).second, hits_at(18.0f, 4).second);
}

TEST(AIShooter, WaitsItsReactionTimeBeforeTheFirstShotAtATargetThatCameIntoSight) {
    moxie::test::Fixture f;
    // Behind the near piece the hero is out of the bot's sight.
    f.load(yard("[0, 0, 4]"));
    auto* ai = f.get<AIShooter>("/Bot");
    ai->can_move = false;
    host::Object* hero = f.find("/Hero");
    hero->transform().set_position(host::Vec3{0.0f, 0.0f, -3.0f});
    f.seconds(1.0);
    EXPECT_FALSE(ai->sees_target());
    EXPECT_EQ(ai->shots(), 0);
    // It steps out: seen at once, first shot only after the reaction time.
    hero->transform().set_position(host::Vec3{8.0f, 0.0f, -3.0f});
    f.frames(2);
    EXPECT_TRUE(ai->sees_target());
    f.seconds(0.5);
    EXPECT_EQ(ai->shots(), 0);
    f.seconds(0.2);
    EXPECT_EQ(ai->shots(), 1);
    // In sight all along, the fire interval alone paces the shots.
    f.seconds(1.0);
    EXPECT_EQ(ai->shots(), 3);
}

TEST(AIShooter, TakesCoverNearItAndStrafesAcrossItsFaceWhileFiring) {
    moxie::test::Fixture f;
    // Hidden behind the near piece at first: it comes round it, and once in range and in sight goes back
    // to cover behind it.
    f.load(yard("[2, 0, 5]"));
    auto* ai = f.get<AIShooter>("/Bot");
    for (int i = 0; i < 600 && ai->stance() != AIShooter::Stance::cover; ++i) f.frames(1);
    EXPECT_EQ(ai->stance(), AIShooter::Stance::cover);
    ASSERT_TRUE(ai->has_cover());
    EXPECT_NEAR(ai->cover_position().x, 0.0f, 0.3f);
    EXPECT_GT(ai->cover_position().z, 1.0f);
    // Across the piece: out past one edge, then the other, firing when it peeks out.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 240; ++i) {
        f.frames(1);
        const float x = f.find("/Bot")->transform().position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_LT(lo, -2.0f);
    EXPECT_GT(hi, 2.0f);
    EXPECT_GT(ai->shots(), 0);
}

TEST(AIShooter, FallsBackToCoverAtLowHealth) {
    moxie::test::Fixture f;
    // In the open, 12 m from the hero, no piece within its ordinary reach.
    f.load(yard("[-10, 0, 0]"));
    auto* ai = f.get<AIShooter>("/Bot");
    ai->cover_reach = 6.0f;  // the spot behind the near piece is 9 m away: in reach only to fall back
    f.seconds(1.0);
    EXPECT_EQ(ai->stance(), AIShooter::Stance::fight);
    f.get<HealthController>("/Bot")->set_health(20);
    f.seconds(1.0);
    EXPECT_EQ(ai->stance(), AIShooter::Stance::fall_back);
    EXPECT_TRUE(ai->has_cover());
    f.seconds(6.0);
    const host::Vec3 p = f.find("/Bot")->transform().position();
    EXPECT_LT(host::distance(p, ai->cover_position()), 3.5f);
}

// The autopilot's skill: reaction and aiming error shrink and head aims grow as it rises; at skill 1 every
// shot goes where it aims, and with a head to aim at some of them at the head.
TEST(CharacterMotor, AutoplaySkillSetsReactionAimAndHeadshots) {
    CharacterMotor m;
    m.skill = 0.0f;
    const float slow = m.reaction_time(), wide = m.aim_error(20.0f), heads = m.head_chance();
    m.skill = 1.0f;
    EXPECT_LT(m.reaction_time(), slow);
    EXPECT_EQ(m.aim_error(20.0f), 0.0f);
    EXPECT_GT(wide, m.aim_error(5.0f) + 0.5f);
    EXPECT_GT(m.head_chance(), heads);
    m.set_autoplay(true, 7.0f);
    EXPECT_EQ(m.skill, 1.0f);

    const auto duel = [](float skill) {
        moxie::test::Fixture f(5);
        f.load(R"({"name": "Duel", "objects": [
          {"name": "Hero", "tag": "Player", "components": [
             {"type": "CapsuleCollider", "center": [0, 1, 0]},
             {"type": "HealthController", "maxHealth": 100},
             {"type": "CharacterMotor", "fireInterval": 0.25, "damage": 1}]},
          {"name": "Bot", "tag": "Enemy", "position": [0, 0, 25], "components": [
             {"type": "CapsuleCollider", "center": [0, 1, 0]},
             {"type": "HealthController", "maxHealth": 1000000},
             {"type": "AIShooter", "canShoot": false, "canMove": false}],
           "children": [{"name": "Head", "position": [0, 2.25, 0],
                         "components": [{"type": "SphereCollider", "radius": 0.25}]}]}]})");
        f.get<CharacterMotor>("/Hero")->set_autoplay(true, skill);
        f.seconds(20.0);
        const auto& log = pkg::shooter::shot_log();
        int body = 0, head = 0;
        for (const auto& s : log.shots) {
            body += s.hit == "/Bot";
            head += s.hit == "/Bot/Head";
        }
        return std::tuple{static_cast<int>(log.shots.size()), body, head};
    };
    const auto [shots1, body1, head1] = duel(1.0f);
    EXPECT_GT(shots1, 50);
    EXPECT_EQ(body1 + head1, shots1);
    EXPECT_GT(head1, shots1 / 3);
    const auto [shots0, body0, head0] = duel(0.2f);
    EXPECT_LT(body0 + head0, shots0);
    EXPECT_LT(head0, head1);
}

}  // namespace

namespace {

// Two enemies ahead of the hero and a piece of cover between: a practised autopilot fights from behind
// it, peeking past its edges; a novice stays out in the open where it stands.
TEST(CharacterMotor, APractisedAutopilotOutnumberedFightsFromCover) {
    const auto distance_to_cover = [](float skill) {
        moxie::test::Fixture f(3);
        f.load(R"({"name": "Yard", "objects": [
          {"name": "Ground", "components": [
             {"type": "NavSurface", "cellSize": 0.5, "min": [-20, 0, -20], "max": [20, 0, 20],
              "blocked": [{"center": [0, 0, 0], "size": [2, 2, 2]}]}],
           "children": [{"name": "Cover0", "position": [0, 1, 0],
                         "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]},
          {"name": "Hero", "tag": "Player", "position": [0, 0, -7], "components": [
             {"type": "CapsuleCollider", "center": [0, 1, 0]},
             {"type": "HealthController", "maxHealth": 100},
             {"type": "CharacterMotor", "damage": 1}]},
          {"name": "A", "tag": "Enemy", "position": [-5, 0, 9], "components": [
             {"type": "CapsuleCollider", "center": [0, 1, 0]},
             {"type": "HealthController", "maxHealth": 1000000},
             {"type": "AIShooter", "canShoot": false, "canMove": false}]},
          {"name": "B", "tag": "Enemy", "position": [5, 0, 9], "components": [
             {"type": "CapsuleCollider", "center": [0, 1, 0]},
             {"type": "HealthController", "maxHealth": 1000000},
             {"type": "AIShooter", "canShoot": false, "canMove": false}]}]})");
        f.get<CharacterMotor>("/Hero")->set_autoplay(true, skill);
        float nearest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            f.frames();
            host::Vec3 d = f.find("/Hero")->transform().position();
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
        }
        EXPECT_GT(f.get<CharacterMotor>("/Hero")->shots(), 0) << skill;
        return nearest;
    };
    EXPECT_LT(distance_to_cover(0.9f), 3.5f);
    EXPECT_GT(distance_to_cover(0.5f), 5.0f);
}

}  // namespace
