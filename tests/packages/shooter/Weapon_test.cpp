/*
 * Loads one shooting range and checks damage by reading each target's HealthController after
 * shots, blasts and throws have run through real frames. Shots start from the hero's
 * CharacterMotor, either by a held key, by a direct fire() or by autoplay, and EquipSlots decides
 * which Weapon supplies the numbers. GrenadeThrower hurts by its own timer and radius, without the
 * weapon in hand. Damage adds up over a test, so later checks compare against an earlier total. A
 * test that moves the Dummy and then calls fire() itself has to aim again first.
 */
#include "packages/shooter/Weapon.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/input.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/EquipSlots.h"
#include "packages/shooter/GrenadeThrower.h"
#include "packages/shooter/HealthController.h"

namespace {

using pkg::shooter::CharacterMotor;
using pkg::shooter::EquipSlots;
using pkg::shooter::GrenadeThrower;
using pkg::shooter::HealthController;

// The hero carries a weak gun, a strong one and a shotgun; a dummy stands 15 m ahead, a second one close
// behind it to the side.
constexpr const char* kRange = R"({"name": "Range", "objects": [
  {"name": "Hero", "tag": "Player", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "CharacterMotor", "damage": 1, "fireInterval": 5},
     {"type": "EquipSlots", "slots": ["./Weak", "./Strong", "./Shotgun", "./Launcher"]},
     {"type": "GrenadeThrower", "damage": 40, "radius": 3, "fuse": 1, "throwDistance": 20}],
   "children": [
     {"name": "Weak", "components": [{"type": "Weapon", "damage": 10, "fireInterval": 0.5, "range": 100}]},
     {"name": "Strong", "shown": false, "components": [{"type": "Weapon", "damage": 40, "fireInterval": 0.1, "range": 100}]},
     {"name": "Shotgun", "shown": false, "components": [{"type": "Weapon", "damage": 5, "fireInterval": 1, "range": 10,
        "pellets": 6, "grip": 0.5}]},
     {"name": "Launcher", "shown": false, "components": [{"type": "Weapon", "damage": 30, "fireInterval": 1, "range": 100,
        "splashRadius": 4}]}]},
  {"name": "Dummy", "tag": "Enemy", "position": [0, 0, 15], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "HealthController", "maxHealth": 10000}]},
  {"name": "Near", "tag": "Enemy", "position": [2, 0, 16], "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "HealthController", "maxHealth": 10000}]}]})";

class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.load(kRange);
        f.frames(1);
        motor().aim_at(*f.find("/Dummy"));
    }
    CharacterMotor& motor() { return *f.get<CharacterMotor>("/Hero"); }
    int taken(const char* who) { return f.get<HealthController>(who)->damage_taken(); }
    // Returns the Dummy's total damage since the scene was loaded, not what this call added, so
    // callers subtract what came before. The key is let go and one more frame run, so the time a
    // test spends afterwards adds no further shots.
    int fire_for(double seconds) {
        host::input().set_key("Q", true);
        f.seconds(seconds);
        host::input().set_key("Q", false);
        f.frames(1);
        return taken("/Dummy");
    }
    moxie::test::Fixture f;
};

TEST_F(WeaponTest, TheWeaponInHandDecidesDamageRateAndReach) {
    const int weak = fire_for(1.0);
    EXPECT_EQ(weak, 20);  // two shots of 10 a second
    f.get<EquipSlots>("/Hero")->equip(1);
    // At 0.1 s between shots, one second gives ten shots of 40, hence 400 once the weak gun's 20
    // is taken off.
    const int strong = fire_for(1.0) - weak;
    EXPECT_EQ(strong, 400);
    // Out of the shotgun's reach nothing is hit.
    f.get<EquipSlots>("/Hero")->equip(2);
    // The total must stay at 420: the shotgun reaches 10 m and the Dummy stands at 15 m.
    EXPECT_EQ(fire_for(1.0), weak + strong);
}

TEST_F(WeaponTest, PelletsSpreadWithALooseGripAndABlastHurtsTheNeighbours) {
    f.find("/Dummy")->transform().set_position({0, 0, 5});
    motor().aim_at(*f.find("/Dummy"));
    f.get<EquipSlots>("/Hero")->equip(2);
    EXPECT_TRUE(motor().fire());
    // Six pellets of 5 at 5 m with up to 4 degrees off the aim: most of them reach.
    EXPECT_GE(taken("/Dummy"), 15);
    // Each pellet deals a whole 5, so the total is a multiple of 5 however the spread falls; the
    // 15 above asks for three of the six.
    EXPECT_EQ(taken("/Dummy") % 5, 0);

    f.find("/Dummy")->transform().set_position({0, 0, 15});
    motor().aim_at(*f.find("/Dummy"));
    f.get<EquipSlots>("/Hero")->equip(3);
    const int before = taken("/Dummy");
    // Waits out the 1 s fire interval since the shotgun's shot, so that the launcher may fire.
    f.seconds(1.1);
    EXPECT_TRUE(motor().fire());
    EXPECT_EQ(taken("/Dummy") - before, 30);
    // Near stands about 2.2 m from the Dummy, inside the splash radius of 4, and takes the full 30
    // with no falloff. The Dummy also takes 30 and not 60, so the blast does not come on top of
    // the direct hit.
    EXPECT_EQ(taken("/Near"), 30);
    EXPECT_EQ(taken("/Hero"), 0);
}

// The motor's own damage of 1 differs from every weapon's, so a single point on the Dummy shows
// whose numbers were used. A second unequip() has nothing to put away and returns false.
TEST_F(WeaponTest, PuttingTheWeaponAwayFallsBackOnTheMotorsOwnNumbers) {
    auto* slots = f.get<EquipSlots>("/Hero");
    EXPECT_TRUE(slots->unequip());
    EXPECT_EQ(slots->current, -1);
    EXPECT_FALSE(f.find("/Hero/Weak")->shown_self());
    EXPECT_EQ(motor().weapon(), nullptr);
    EXPECT_TRUE(motor().fire());
    EXPECT_EQ(taken("/Dummy"), 1);
    EXPECT_FALSE(slots->unequip());
}

TEST_F(WeaponTest, AutoplayShootsTheNearestEnemyInSightRatherThanOneBehindCover) {
    f.find("/Near")->transform().set_position({0, 0, 6});
    f.find("/Dummy")->transform().set_position({8, 0, 15});
    host::Object* wall = f.world.create_object("Wall", nullptr);
    wall->transform().set_position({0, 1, 4});
    // The wall spans x from -1.5 to 1.5 and hides Near straight behind it. The line to the Dummy
    // at (8, 0, 15) passes z = 4 at x of about 2.1, just clear of the edge.
    wall->add_component<host::BoxCollider>()->size = {3, 3, 0.5f};
    motor().autoplay = true;
    f.seconds(1.0);
    EXPECT_EQ(taken("/Near"), 0);
    EXPECT_GT(taken("/Dummy"), 0) << "the far enemy is in sight";
    // nearest_enemy() goes by distance alone and still names Near, 6 m away; cover only changes
    // whom autoplay shoots.
    EXPECT_EQ(motor().nearest_enemy(), f.find("/Near"));
}

TEST_F(WeaponTest, TheDamageHookHearsEveryHitAndAFallKillsOnce) {
    auto* hc = f.get<HealthController>("/Hero");
    std::vector<int> hits;
    const auto sub = hc->onDamage.subscribe([&](int amount) { hits.push_back(amount); });
    hc->take_damage(7);
    hc->take_damage(0);
    // The zero before this one raises no event, so the hook hears 7 and 5 only.
    hc->take_damage(5);
    EXPECT_EQ(hits, (std::vector<int>{7, 5}));
    motor().DeadPlayerOnFall();
    motor().DeadPlayerOnFall();
    EXPECT_TRUE(hc->is_dead());
    EXPECT_EQ(hc->deaths(), 1);
    EXPECT_TRUE(motor().fell_to_death());
    // The handler refers to the local vector, while the fixture's scene outlives the test body, so
    // it is removed before the vector goes.
    hc->onDamage.unsubscribe(sub);
}

TEST_F(WeaponTest, GrenadesAreCountedLandWithinReachAndHurtAroundWhereTheyLand) {
    auto* g = f.get<GrenadeThrower>("/Hero");
    int refused = 0;
    const auto sub = g->onCannotThrow.subscribe([&] { ++refused; });
    EXPECT_EQ(g->amount, 3);
    EXPECT_TRUE(g->throw_at({0, 0, 15}));
    EXPECT_EQ(g->amount, 2);
    // With a fuse of 1 s nothing has gone off at 0.9 s; the next 0.2 s carries it past the blast.
    f.seconds(0.9);
    EXPECT_EQ(taken("/Dummy"), 0);
    f.seconds(0.2);
    EXPECT_EQ(taken("/Dummy"), 40);
    EXPECT_EQ(taken("/Near"), 40);
    EXPECT_EQ(taken("/Hero"), 0);
    EXPECT_TRUE(g->throw_at({0, 0, 100}));  // no further than its reach
    f.seconds(1.1);
    EXPECT_NEAR(g->last_blast().z, 20.0f, 1e-3);
    EXPECT_TRUE(g->throw_at({0, 0, 15}));
    // Three throws have used up the three grenades, so this one is refused, raises onCannotThrow
    // and leaves thrown() at 3.
    EXPECT_FALSE(g->throw_at({0, 0, 15}));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(g->thrown(), 3);
    g->onCannotThrow.unsubscribe(sub);
}

TEST_F(WeaponTest, TheRunControlSpeedsTheWalk) {
    host::input().set_axis("Joystick", host::Vec2{0.0f, 1.0f});
    f.seconds(1.0);
    const float walked = f.find("/Hero")->transform().position().z;
    host::input().set_key("CrossHairRun", true);
    f.seconds(1.0);
    // Only the second second's distance counts here: about 8 m running against 5 m walking.
    const float ran = f.find("/Hero")->transform().position().z - walked;
    host::input().set_axis("Joystick", host::Vec2{0.0f, 0.0f});
    host::input().set_key("CrossHairRun", false);
    EXPECT_NEAR(walked, 5.0f, 0.1f);
    EXPECT_NEAR(ran, 8.0f, 0.1f);
}

}  // namespace
