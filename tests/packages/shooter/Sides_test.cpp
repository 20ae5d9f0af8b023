// Sides in the shooter stand-in: bots hunt every tag they are given, their shots carry the identity the
// rules give as they fire and hurt only the sides they hunt; the player's kills are reported; the HUD
// health hook.
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/ui.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/HealthBar.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"
#include "packages/shooter/Rules.h"

namespace {

using pkg::shooter::AIShooter;
using pkg::shooter::HealthController;

// A bot at the origin facing +z; a mate of its own side 4 m ahead, in the line of fire; a companion of
// the player's 8 m ahead and the player 20 m ahead; an untagged crate off to the side.
constexpr const char* kLine = R"({"name": "Line", "objects": [
  {"name": "Bot", "tag": "Enemy", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "AIShooter", "targetTags": ["Player", "CompanionAI"], "canMove": false, "fireInterval": 0.5,
      "firstShotDelay": 0, "damage": 10, "attackRange": 30, "shootByID": 1, "shooterID": 3,
      "reactionTime": 0, "accuracy": 100}]},
  {"name": "Mate", "tag": "Enemy", "position": [0, 0, 4], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100}]},
  {"name": "Buddy", "tag": "CompanionAI", "position": [0, 0, 8], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, 20], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100}]},
  {"name": "Crate", "position": [6, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})";

TEST(Sides, ABotHuntsTheNearestOfEveryTagItIsGivenAndShootsThroughItsOwnSide) {
    moxie::test::Fixture f;
    f.load(kLine);
    f.seconds(1.1);
    auto* ai = f.get<AIShooter>("/Bot");
    EXPECT_EQ(ai->target(), f.find("/Buddy"));
    EXPECT_GT(ai->shots(), 1);
    EXPECT_EQ(f.get<HealthController>("/Mate")->health(), 100);
    EXPECT_EQ(f.get<HealthController>("/Buddy")->health(), 100 - 10 * ai->shots());
    EXPECT_EQ(f.get<HealthController>("/Buddy")->shooterID, 3);
    // With the companion gone, the player is next.
    f.find("/Buddy")->set_shown(false);
    f.seconds(0.6);
    EXPECT_EQ(ai->target(), f.find("/Hero"));
    EXPECT_LT(f.get<HealthController>("/Hero")->health(), 100);
    EXPECT_EQ(f.get<HealthController>("/Mate")->health(), 100);
}

TEST(Sides, AShotThatHurtsSomeTagsIsStillStoppedByWhatIsNoCharacter) {
    moxie::test::Fixture f;
    f.load(kLine);
    host::Object* bot = f.find("/Bot");
    const std::string hurts[] = {"Player"};
    // Through the mate and the companion (not hunted), on to the player.
    host::Collider* hit =
        pkg::shooter::Projectile::fire(*bot, {0, 1, 0.5f}, {0, 0, 1}, 5, 1, 0, 50.0f, hurts);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), f.find("/Hero"));
    EXPECT_EQ(f.get<HealthController>("/Buddy")->health(), 100);
    // The crate stops a shot whatever it hurts.
    hit = pkg::shooter::Projectile::fire(*bot, {0, 0.5f, 0}, {1, 0, 0}, 5, 1, 0, 50.0f, hurts);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), f.find("/Crate"));
    // A shot that names nothing hurts the first character on its line, as before.
    hit = pkg::shooter::Projectile::fire(*bot, {0, 1, 0.5f}, {0, 0, 1}, 5, 1, 0);
    EXPECT_EQ(&hit->object(), f.find("/Mate"));
    EXPECT_EQ(f.get<HealthController>("/Mate")->health(), 95);
}

// Rules that number the bot's shots as the test says, at each shot.
struct Numbering : pkg::shooter::CombatRules {
    int by = 2, id = 0;
    void on_bot_fire(AIShooter&, int& shoot_by_id, int& shooter_id) override {
        shoot_by_id = by;
        shooter_id = id;
    }
};

struct RulesScope {
    explicit RulesScope(pkg::shooter::CombatRules& r) : before(&pkg::shooter::rules()) {
        pkg::shooter::install_rules(&r);
    }
    ~RulesScope() { pkg::shooter::install_rules(before); }
    pkg::shooter::CombatRules* before;
};

TEST(Sides, ABotsShotCarriesTheIdentityTheRulesGiveWhenItFires) {
    Numbering rule;
    RulesScope scope(rule);
    moxie::test::Fixture f;
    f.load(kLine);
    rule.id = 5;
    f.frames(2);
    auto* buddy = f.get<HealthController>("/Buddy");
    EXPECT_EQ(buddy->shootByID, 2);
    EXPECT_EQ(buddy->shooterID, 5);
    rule.id = 7;  // renumbered after it was made: its next shot says so
    f.seconds(0.55);
    EXPECT_EQ(buddy->shooterID, 7);
    // The bot's own fields are left as they were.
    EXPECT_EQ(f.get<AIShooter>("/Bot")->shooterID, 3);
}

TEST(Sides, ThePlayersKillsAreReportedOnceEach) {
    moxie::test::Fixture f;
    f.load(R"({"name": "Range", "objects": [
      {"name": "Hero", "tag": "Player", "components": [
         {"type": "HealthController", "maxHealth": 100},
         {"type": "CharacterMotor", "fireInterval": 0.1, "damage": 60, "onKill": [
            {"target": "/Tally", "component": "Object", "op": "SetShown", "args": [true]}]}]},
      {"name": "Mate", "tag": "CompanionAI", "position": [0, 0, 3], "components": [
         {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "HealthController", "maxHealth": 100}]},
      {"name": "Bot", "tag": "Enemy", "position": [0, 0, 10], "components": [
         {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "HealthController", "maxHealth": 100}]},
      {"name": "Tally", "shown": false}]})");
    auto* motor = f.get<pkg::shooter::CharacterMotor>("/Hero");
    int kills = 0;
    host::Object* victim = nullptr;
    motor->onKill.subscribe([&](host::Object* o) {
        ++kills;
        victim = o;
    });
    motor->aim_at(*f.find("/Bot"));
    ASSERT_TRUE(motor->fire());
    EXPECT_EQ(kills, 0);
    f.seconds(0.15);
    ASSERT_TRUE(motor->fire());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(victim, f.find("/Bot"));
    EXPECT_TRUE(f.find("/Tally")->shown());
    f.seconds(0.15);
    motor->fire();  // into the body: no second kill
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(f.get<HealthController>("/Mate")->health(), 100);  // the player's own side is shot through
}

// A HUD hook that shows health out of 400 and notes the lowest health it saw.
struct Hud : pkg::shooter::CombatRules {
    int lowest = 1000;
    void on_hud_health(pkg::shooter::HealthBar&, HealthController& h, float& fill) override {
        fill = static_cast<float>(h.health()) / 400.0f;
        lowest = std::min(lowest, h.health());
    }
};

TEST(Sides, TheHudHealthHookDecidesTheFillTheBarShows) {
    constexpr const char* kHud = R"({"name": "Hud", "objects": [
      {"name": "Hero", "components": [{"type": "HealthController", "maxHealth": 100}]},
      {"name": "Bar", "components": [{"type": "Image"}, {"type": "Text"},
         {"type": "HealthBar", "health": "/Hero", "bar": "/Bar", "label": "/Bar"}]}]})";
    {
        moxie::test::Fixture f;
        f.load(kHud);
        f.get<HealthController>("/Hero")->set_health(50);
        f.frames(1);
        EXPECT_FLOAT_EQ(f.get<host::Image>("/Bar")->fill_amount(), 0.5f);
        EXPECT_EQ(f.get<host::Text>("/Bar")->text, "50%");
    }
    Hud rule;
    RulesScope scope(rule);
    moxie::test::Fixture f;
    f.load(kHud);
    f.get<HealthController>("/Hero")->set_health(200);
    f.frames(1);
    EXPECT_FLOAT_EQ(f.get<host::Image>("/Bar")->fill_amount(), 0.5f);
    f.get<HealthController>("/Hero")->set_health(600);
    f.frames(1);
    EXPECT_FLOAT_EQ(f.get<host::Image>("/Bar")->fill_amount(), 1.0f);  // clamped after the hook
    f.get<HealthController>("/Hero")->set_health(3);
    f.frames(1);
    EXPECT_EQ(rule.lowest, 3);
}

}  // namespace
