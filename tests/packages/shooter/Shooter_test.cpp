/*
 * Runs short scripted fights to pin down how the hero's motor, the enemy bot, projectiles and
 * health work together. The tests load a small JSON scene into a fixture, change a few fields,
 * drive it through host input or direct calls, and let simulated time pass with seconds() or
 * frames(). A shot goes from a motor or bot through Projectile::fire to the collider it meets,
 * then to that object's health, and leaves an entry in a shared shot log. Input and the installed
 * combat rules are also reached through global accessors, so a rule object must be uninstalled
 * before it dies.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/Event.h"
#include "host/input.h"
#include "host/physics.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/EquipSlots.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"
#include "packages/shooter/Rules.h"

namespace {

using pkg::shooter::AIShooter;
using pkg::shooter::CharacterMotor;
using pkg::shooter::HealthController;

// Many expected numbers below follow from these: three hits of 30 use up the bot's 90 health, and
// it stands 20 m straight ahead along +Z. It can neither shoot nor move unless a test switches
// that on.
constexpr const char* kDuel = R"({"name": "Duel", "objects": [
  {"name": "Hero", "tag": "Player", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "CharacterMotor", "fireInterval": 0.25, "damage": 30}]},
  {"name": "Bot", "tag": "Enemy", "position": [0, 0, 20], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 90},
     {"type": "AIShooter", "canShoot": false, "canMove": false}]}]})";

// Turned 90 degrees, the hero must take a forward push as +X: x grows while z stays at 0. The
// scene sets no walking speed, so the 5 m covered in one second come from the motor's default.
TEST(CharacterMotor, WalksWithTheJoystickRelativeToItsFacing) {
    moxie::test::Fixture f;
    f.load(kDuel);
    host::Object* hero = f.find("/Hero");
    hero->transform().set_rotation(host::euler(0, 90, 0));  // facing +X
    host::input().set_axis("Joystick", host::Vec2{0.0f, 1.0f});
    f.seconds(1.0);
    host::input().set_axis("Joystick", host::Vec2{0.0f, 0.0f});
    f.frames(2);
    const host::Vec3 p = hero->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 0.2f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST(CharacterMotor, FiresWhileTheKeyIsHeldAndStopsWhenDead) {
    moxie::test::Fixture f;
    f.load(kDuel);
    auto* motor = f.get<CharacterMotor>("/Hero");
    auto* bot = f.get<HealthController>("/Bot");
    // The bot stays put in this scene, so aiming once before the key goes down serves all three
    // shots.
    motor->aim_at(*f.find("/Bot"));
    host::input().set_key("Q", true);
    f.seconds(0.6);
    host::input().set_key("Q", false);
    f.frames(2);
    // One shot at once, then one every 0.25 s: three in 0.6 s, 30 damage each, the third kills.
    EXPECT_EQ(motor->shots(), 3);
    EXPECT_TRUE(bot->is_dead());
    EXPECT_EQ(bot->damage_taken(), 90);
    EXPECT_EQ(pkg::shooter::shot_log().hits_on("/Bot"), 3u);

    f.get<HealthController>("/Hero")->set_health(0);
    motor->fire();
    EXPECT_EQ(motor->shots(), 3);
}

// The HUD's Fire button calls the motor's operation by name: taps faster than the weapon's interval are
// refused, or five taps in one frame would kill a 120-health bot at 25 damage a shot.
TEST(CharacterMotor, EveryShotWaitsForTheFireIntervalAlsoFromTheFireButton) {
    moxie::test::Fixture f;
    f.load(kDuel);
    auto* motor = f.get<CharacterMotor>("/Hero");
    auto* bot = f.get<HealthController>("/Bot");
    bot->set_max_health(120);
    motor->damage = 25;
    motor->aim_at(*f.find("/Bot"));
    // Taps go through the operation's name, as the button's do. No frame runs between the taps of
    // one call, so they all fall at the same simulated moment and at most one can fire.
    auto tap = [&](int times) {
        for (int i = 0; i < times; ++i) host::call_op(*motor, "Fire", {});
    };
    tap(5);
    EXPECT_EQ(motor->shots(), 1);
    EXPECT_EQ(bot->health(), 95);
    f.seconds(0.2);
    tap(1);
    EXPECT_EQ(motor->shots(), 1) << "0.2 s is inside the 0.25 s interval";
    // 0.2 s and 0.07 s make 0.27 s since the first shot, just past the interval. One of the three
    // taps fires and the others are refused, so health goes from 120 to 95 to 70.
    f.seconds(0.07);
    tap(3);
    EXPECT_EQ(motor->shots(), 2);
    EXPECT_FALSE(motor->fire()) << "the package's own call waits too";
    // Holding the key does not add a shot to one the button has just fired.
    host::input().set_key("Q", true);
    f.frames(1);
    EXPECT_EQ(motor->shots(), 2);
    host::input().set_key("Q", false);
    EXPECT_EQ(bot->health(), 70);
    EXPECT_FALSE(bot->is_dead());
}

// At 4 m/s the bot has covered about 8 m after 2 s and is still 12 m away. It enters the 10 m
// range at about 2.5 s and reaches its 6 m stop at about 3.5 s, well inside the 4.5 s run.
TEST(AIShooter, ClosesInAndShootsTheNearestLiveOpponentForAFixedDamage) {
    moxie::test::Fixture f;
    f.load(kDuel);
    auto* ai = f.get<AIShooter>("/Bot");
    ai->can_move = true;
    ai->can_shoot = true;
    ai->move_speed = 4.0f;
    ai->stop_distance = 6.0f;
    ai->attack_range = 10.0f;
    ai->fire_interval = 1.0f;
    ai->damage = 7;
    ai->accuracy = 100.0f;  // every shot hits: the damage per shot is what is checked
    // Without strafing the bot has no sideways movement, which lets the final distance be checked
    // to a centimetre.
    ai->strafe_width = 0.0f;
    auto* hero = f.get<HealthController>("/Hero");
    f.seconds(2.0);
    EXPECT_EQ(hero->health(), 100);  // still closing in: 20 m away, 10 m range
    f.seconds(2.5);
    const float d =
        host::distance(f.find("/Bot")->transform().position(), f.find("/Hero")->transform().position());
    EXPECT_NEAR(d, 6.0f, 0.01f);
    EXPECT_GT(ai->shots(), 0);
    EXPECT_EQ(hero->health(), 100 - 7 * ai->shots());
    // The count is taken before the hero dies. Three seconds are three fire intervals, so a bot
    // that went on shooting at a dead target would raise it.
    const int shots = ai->shots();
    hero->set_health(0);
    f.seconds(3.0);
    EXPECT_EQ(ai->shots(), shots);
}

TEST(Projectile, SkipsTheShootersOwnCollidersAndReportsMisses) {
    moxie::test::Fixture f;
    f.load(kDuel);
    host::Object* hero = f.find("/Hero");
    // From inside the hero's own capsule, straight up: nothing to hit.
    EXPECT_EQ(pkg::shooter::Projectile::fire(*hero, {0, 1, 0}, {0, 1, 0}, 10, 1, 1), nullptr);
    // This ray starts behind the hero's centre and runs forward through its own capsule, so it
    // reaches the bot only if the shooter's colliders are passed over.
    host::Collider* hit = pkg::shooter::Projectile::fire(*hero, {0, 1, -0.9f}, {0, 0, 1}, 10, 1, 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), f.find("/Bot"));
    EXPECT_EQ(f.get<HealthController>("/Bot")->health(), 80);
    const auto& shots = pkg::shooter::shot_log().shots;
    // The miss is logged too, with an empty hit name, so the shot at the bot is the second entry.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].hit, "");
    EXPECT_EQ(shots[1].shooter, "/Hero");
}

// Shots reuse one projectile; a shot fired from inside a hit rule must not overwrite the one being resolved.
TEST(Projectile, AShotFiredFromAHitRuleKeepsTheOuterShotIntact) {
    struct ReturnFire : pkg::shooter::CombatRules {
        host::Object* hero = nullptr;
        host::Object* bot = nullptr;
        int outer_damage_after = 0;
        void on_projectile_hit(pkg::shooter::Projectile& p, host::Collider& hit) override {
            // The return shot lands on the hero and is ignored here. Without this check the rule
            // would answer its own shots without end.
            if (&hit.object() != bot) return;
            pkg::shooter::Projectile::fire(*bot, {0, 1, 19.1f}, {0, 0, -1}, 3, 1, 0);
            // Read after the nested shot, which carries 3 damage: 10 means the outer projectile
            // kept its own values, 3 that it was overwritten.
            outer_damage_after = p.damage;
        }
    } rule;
    pkg::shooter::CombatRules* before = &pkg::shooter::rules();
    pkg::shooter::install_rules(&rule);
    moxie::test::Fixture f;
    f.load(kDuel);
    rule.hero = f.find("/Hero");
    rule.bot = f.find("/Bot");
    pkg::shooter::Projectile::fire(*rule.hero, {0, 1, 0.9f}, {0, 0, 1}, 10, 1, 1);
    // The rules are held by pointer and this one is a local, so the former rules go back before
    // any assertion can leave the test early.
    pkg::shooter::install_rules(before);
    EXPECT_EQ(rule.outer_damage_after, 10);
    EXPECT_EQ(f.get<HealthController>("/Bot")->health(), 80);
    EXPECT_EQ(f.get<HealthController>("/Hero")->health(), 97);
    const auto& shots = pkg::shooter::shot_log().shots;
    // The outer shot comes first in the log although the return shot was fired and resolved while
    // its hit was still being handled.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].hit, "/Bot");
    EXPECT_EQ(shots[1].shooter, "/Bot");
    EXPECT_EQ(shots[1].hit, "/Hero");
}

// Three shots at 0.25 s intervals need half a second from first to last, which leaves the other
// half of the second for the autopilot to react and aim.
TEST(CharacterMotor, AutoplayAimsAtTheNearestLiveEnemy) {
    moxie::test::Fixture f;
    f.load(kDuel);
    f.get<CharacterMotor>("/Hero")->autoplay = true;
    f.seconds(1.0);
    EXPECT_TRUE(f.get<HealthController>("/Bot")->is_dead());
}

// A bot with a head: a child named "Head" with a collider of its own, and a gun that is not a head.
constexpr const char* kHeads = R"({"name": "Heads", "objects": [
  {"name": "Hero", "tag": "Player", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "CharacterMotor", "skill": 1}]},
  {"name": "Bot", "tag": "Enemy", "position": [0, 0, 10], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 1000}],
   "children": [
     {"name": "Head", "position": [0, 2.25, 0], "components": [{"type": "SphereCollider", "radius": 0.25}]},
     {"name": "Gun", "position": [0.6, 1.2, 0], "components": [{"type": "BoxCollider", "size": [0.1, 0.2, 0.6]}]}]},
  {"name": "Near", "tag": "Enemy", "position": [0, 0, 30], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 1000},
     {"type": "AIShooter", "canShoot": false, "canMove": false}]}]})";

TEST(Projectile, AHitOnTheHeadDoesTwiceTheDamageAndAnyOtherPartOnce) {
    moxie::test::Fixture f;
    f.load(kHeads);
    host::Object* hero = f.find("/Hero");
    auto* bot = f.get<HealthController>("/Bot");
    const struct {
        host::Vec3 from, dir;
        int taken;
    } shots[] = {
        {{0, 2.25f, 0}, {0, 0, 1}, 20},    // the head
        {{0, 1, 0}, {0, 0, 1}, 10},        // the body
        {{0.6f, 1.2f, 0}, {0, 0, 1}, 10},  // the gun
    };
    // Damage is taken as the difference around each shot, so the rows do not depend on one another
    // or on their order.
    for (const auto& s : shots) {
        const int before = bot->health();
        ASSERT_NE(pkg::shooter::Projectile::fire(*hero, s.from, s.dir, 10, 1, 1), nullptr);
        EXPECT_EQ(before - bot->health(), s.taken) << s.from.y << " " << s.from.x;
    }
}

TEST(CharacterMotor, AutoplayFinishesItsTargetWhileInSightThoughAnotherComesNearer) {
    moxie::test::Fixture f;
    f.load(kHeads);
    f.get<CharacterMotor>("/Hero")->set_autoplay(true, 1.0f);
    f.seconds(1.0);
    auto* first = f.get<HealthController>("/Bot");
    auto* other = f.get<HealthController>("/Near");
    // The first bot must already be under fire before the other moves, or the test would show
    // nothing about keeping a target.
    ASSERT_LT(first->health(), 1000);
    // From 30 m away to about 5.8 m, nearer than the first bot at 10 m, and off to the side so
    // that it does not block the line to it.
    f.find("/Near")->transform().set_position({3, 0, 5});
    // The frame limit makes a motor that never finishes its target fail the check below instead of
    // looping forever.
    for (int i = 0; i < 1800 && !first->is_dead(); ++i) f.frames();
    EXPECT_TRUE(first->is_dead());
    EXPECT_EQ(other->health(), 1000);
    f.seconds(1.0);
    EXPECT_LT(other->health(), 1000);
}

// Two bodies that overlap: a ray from inside the other's capsule must not leave either of them blind.
TEST(Sight, CharactersStandingInsideEachOtherStillSeeAndShootEachOther) {
    moxie::test::Fixture f;
    f.load(kDuel);
    // About 0.42 m from the hero's centre, close enough for the two capsules to overlap.
    f.find("/Bot")->transform().set_position({0.3f, 0, 0.3f});
    auto* ai = f.get<AIShooter>("/Bot");
    ai->can_shoot = true;
    ai->first_shot_delay = 0.0f;
    f.get<CharacterMotor>("/Hero")->set_autoplay(true, 1.0f);
    f.seconds(2.0);
    EXPECT_TRUE(ai->sees_target());
    EXPECT_GT(f.get<CharacterMotor>("/Hero")->shots(), 0);
    EXPECT_GT(ai->shots(), 0);
}

// Slot 0 is shown right after loading, with no call to equip(). Index 2 is past the two slots: it
// is refused and the weapon equipped before stays in place.
TEST(EquipSlots, ShowsOneWeaponAndRefusesMissingSlots) {
    moxie::test::Fixture f;
    f.load(
        R"({"name": "E", "objects": [{"name": "Hands", "components": [{"type": "EquipSlots", "slots": ["./A", "./B"]}],
      "children": [{"name": "A"}, {"name": "B"}]}]})");
    auto* slots = f.get<pkg::shooter::EquipSlots>("/Hands");
    EXPECT_TRUE(f.find("/Hands/A")->shown_self());
    EXPECT_FALSE(f.find("/Hands/B")->shown_self());
    EXPECT_TRUE(slots->equip(1));
    EXPECT_FALSE(f.find("/Hands/A")->shown_self());
    EXPECT_FALSE(slots->equip(2));
    EXPECT_EQ(slots->equipped(), f.find("/Hands/B"));
}

}  // namespace

namespace {

// The shot log's names: one view per path, the same view every time, still valid after the table grew.
TEST(ShotNames, EachPathIsKeptOnceAndItsViewOutlivesTheTablesGrowth) {
    moxie::test::Fixture f;
    f.load(kDuel);
    pkg::shooter::ShotNames names;
    const std::string_view hero = names.of(*f.find("/Hero"));
    EXPECT_EQ(hero, "/Hero");
    std::vector<host::Object*> made;
    for (int i = 0; i < 3000; ++i) {
        // Odd numbers become children of the bot and even ones roots, so both nested paths such as
        // /Bot/N1 and plain ones such as /N2998 are covered.
        made.push_back(host::create_object("N" + std::to_string(i), i % 2 ? f.find("/Bot") : nullptr));
    }
    std::vector<std::string_view> views;
    for (host::Object* o : made) views.push_back(names.of(*o));
    // The 3000 new objects and the hero.
    EXPECT_EQ(names.size(), 3001u);
    EXPECT_EQ(names.of(*f.find("/Hero")).data(), hero.data());
    EXPECT_EQ(views[1], "/Bot/N1");
    EXPECT_EQ(views[2998], "/N2998");
    // Comparing data() checks that the very same storage comes back, which equal text alone would
    // not show.
    for (std::size_t i = 0; i < made.size(); ++i) ASSERT_EQ(names.of(*made[i]).data(), views[i].data()) << i;
}

}  // namespace
