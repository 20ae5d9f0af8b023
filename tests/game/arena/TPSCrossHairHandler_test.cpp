/*
 * Checks what the player sees and does while aiming: the crosshair that changes with what lies
 * under it, the swap between the normal and the scope camera, and the character turning towards
 * the camera's target. Every test loads a small scene written as JSON, steps frames and then reads
 * the state of the components. Keys are set on the shared host input and stay down until they are
 * released, so a held key carries over from one frame to the next within a test.
 */
#include "game/arena/TPSCrossHairHandler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "host/camera.h"
#include "host/input.h"
#include "packages/tpkit/ThirdPersonCharacter.h"

namespace {

using game::TPSCrossHairHandler;
using moxie::test::Fixture;

// An aim point at eye height looking along +Z at a box 10 m away, which is an enemy (layer 9) or a wall.
constexpr const char* kCrossHairScene = R"({"name": "S",
  "assets": {"pictures": {"idle": {}, "enemy": {}}},
  "objects": [
  {"name": "UI", "children": [
    {"name": "X0", "shown": false, "children": [
      {"name": "Idle", "components": [{"type": "Image"},
         {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1, "loop": true}},
          "bools": {"isRun": false}}]},
      {"name": "Fire", "shown": false, "components": [{"type": "Image"}]}]},
    {"name": "Lone", "shown": false}]},
  {"name": "Aim", "position": [0, 1, 0], "components": [{"type": "TPSCrossHairHandler",
     "crossHairs": ["/UI/X0", "/UI/Lone"], "weaponsIdleCrossHairStates": ["idle"],
     "weaponsEnemyCrossHairStates": ["enemy"], "mask": 513, "range": 100}]},
  {"name": "Target", "layer": 9, "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]}]})";

// SetUp runs one frame, so the handler has already looked at the target when a test body starts:
// the crosshair is up and shows the enemy picture.
class CrossHairTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.load(kCrossHairScene);
        f.frames(1);
    }
    host::Image& idle() { return *f.get<host::Image>("/UI/X0/Idle"); }
    bool firing_shown() { return f.find("/UI/X0/Fire")->shown(); }
    Fixture f;
};

TEST_F(CrossHairTest, RedOverAnEnemyWithTheFiringCrosshairWhileFireIsHeld) {
    EXPECT_TRUE(f.find("/UI/X0")->shown());
    // Fatal when no picture is set, since the next line reads its name.
    ASSERT_TRUE(idle().picture);
    EXPECT_EQ(idle().picture->name, "enemy");
    EXPECT_EQ(idle().color, host::Color::red());
    EXPECT_FALSE(firing_shown());

    // Q is the fire key here; the firing crosshair must follow it both down and up.
    host::input().set_key("Q", true);
    f.frames(1);
    EXPECT_TRUE(firing_shown());
    host::input().set_key("Q", false);
    f.frames(1);
    EXPECT_FALSE(firing_shown());

    host::input().set_key("CrossHairRun", true);
    f.frames(1);
    // The run input reaches the idle crosshair's animator as its isRun flag.
    EXPECT_TRUE(f.get<host::Animator>("/UI/X0/Idle")->get_bool("isRun"));
}

TEST_F(CrossHairTest, WhiteOverAnythingElseAndUnchangedWithoutAHit) {
    // The mask 513 is 512 + 1, layers 9 and 0, so the box is still hit on layer 0 but no longer
    // counts as an enemy.
    f.find("/Target")->set_layer(0);
    host::input().set_key("Q", true);
    f.frames(1);
    EXPECT_EQ(idle().picture->name, "idle");
    EXPECT_EQ(idle().color, host::Color::white());
    // Fire is held, yet the firing crosshair stays away because the target is not an enemy.
    EXPECT_FALSE(firing_shown());

    f.find("/Target")->set_layer(9);
    f.frames(1);
    EXPECT_EQ(idle().color, host::Color::red());
    // Hiding the box takes away the one collider in the scene, so the aim hits nothing while Q is
    // still down.
    f.find("/Target")->set_shown(false);
    f.frames(1);
    EXPECT_EQ(idle().color, host::Color::red()) << "no hit changes nothing";
    EXPECT_TRUE(firing_shown());
}

TEST_F(CrossHairTest, AWeaponWithoutACrosshairOrWithAnIncompleteOneIsRefused) {
    auto* h = f.get<TPSCrossHairHandler>("/Aim");
    // The list has two crosshairs, so 5 lies past its end.
    h->ChangeWeaponByID(5);
    EXPECT_TRUE(f.logged("[game] TPSCrossHairHandler: no crosshair for weapon 5"));
    // Entry 1 is Lone, which has no children to serve as the idle and the firing crosshair; it
    // must be refused and stay hidden.
    h->ChangeWeaponByID(1);
    EXPECT_TRUE(
        f.logged("[game] TPSCrossHairHandler: crosshair /UI/Lone needs an idle and a firing crosshair"));
    EXPECT_FALSE(f.find("/UI/Lone")->shown_self());
    // The pictures of a weapon id past their lists leave the picture as it was.
    h->weaponID = 3;
    f.frames(1);
    EXPECT_EQ(idle().picture->name, "enemy");
}

TEST(CrossHairGuards, NoCrosshairAtAllIsNoFault) {
    Fixture f;
    // The handler has neither crosshairs nor pictures, and fire is held to take the firing path as
    // well: two frames must pass with just the log line.
    f.load(R"({"name": "S", "objects": [{"name": "Aim", "components": [{"type": "TPSCrossHairHandler"}]}]})");
    host::input().set_key("Q", true);
    f.frames(2);
    EXPECT_TRUE(f.logged("[game] TPSCrossHairHandler: no crosshair for weapon 0"));
}

TEST(SniperScope, SwapsToTheScopeCameraAndBackAndRestoresTheNormalOneWithoutIt) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
      {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Scope", "tag": "SniperCam", "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Sniper", "shown": false, "components": [{"type": "SniperScopeHandler", "TPSCamera": "/Main"}]}]})");
    auto* main = f.get<host::Camera>("/Main");
    auto* scope = f.get<host::Camera>("/Scope");
    // The cameras swap as the object is shown or hidden; no frame is stepped in between.
    f.find("/Sniper")->set_shown(true);
    EXPECT_FALSE(main->enabled());
    EXPECT_TRUE(scope->enabled());
    f.find("/Sniper")->set_shown(false);
    EXPECT_TRUE(main->enabled());
    EXPECT_FALSE(scope->enabled());

    // The scope camera was found a moment ago. That its absence is now logged shows that the tag
    // is looked up again at each showing.
    f.find("/Scope")->set_tag("Untagged");
    f.find("/Sniper")->set_shown(true);
    EXPECT_TRUE(f.logged("[game] SniperScopeHandler: no camera on an object tagged \"SniperCam\""));
    f.find("/Sniper")->set_shown(false);
    // Without a scope camera, putting the rifle away must still leave the player with a working
    // view.
    EXPECT_TRUE(main->enabled());
}

// The character at the origin; the camera 1 m up, looking along +X at a wall.
constexpr const char* kAimScene = R"({"name": "S", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 0], "rotation": [0, 90, 0], "components": [{"type": "Camera"}]},
  {"name": "Wall", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
  {"name": "Hero", "components": [{"type": "ThirdPersonInput"}, {"type": "ThirdPersonCharacter"},
     {"type": "ThirdPersonShooterController", "character": "/Hero", "input": "/Hero"}]}]})";

TEST(ThirdPersonShooterController, WhileAimingTurnsTowardsTheCameraTargetInsteadOfTheWalk) {
    Fixture f;
    f.load(kAimScene);
    auto* c = f.get<game::ThirdPersonShooterController>("/Hero");
    auto* ch = f.get<pkg::tpkit::ThirdPersonCharacter>("/Hero");
    f.frames(1);
    // Until it aims, the character is free to turn the way it walks.
    EXPECT_TRUE(ch->rotate_on_move());
    c->SetAim(true);
    f.frames(1);
    EXPECT_FALSE(ch->rotate_on_move());
    // The wall is 1 m thick and centred at x = 10, so the ray meets its near face at 9.5.
    EXPECT_NEAR(c->target().x, 9.5f, 1e-3);
    // A third of the way a frame at 60 frames a second.
    const host::Vec3 first = f.find("/Hero")->transform().forward();
    // The character starts facing +Z and has to end facing +X. After one frame both parts must be
    // clearly above zero: it has begun to turn but has not snapped round.
    EXPECT_GT(first.x, 0.2f);
    EXPECT_GT(first.z, 0.5f);
    f.frames(60);
    EXPECT_NEAR(f.find("/Hero")->transform().forward().x, 1.0f, 1e-3);
    c->SetAim(false);
    f.frames(1);
    EXPECT_TRUE(ch->rotate_on_move());
}

TEST(ThirdPersonShooterController, ATargetStraightAboveOrNoCameraLeavesTheFacingAlone) {
    Fixture f;
    f.load(kAimScene);
    f.find("/Wall")->set_shown(false);  // nothing hit: the target is the world origin, where the character is
    auto* c = f.get<game::ThirdPersonShooterController>("/Hero");
    // The direction to the target has no length on the ground, and normalising such a vector could
    // give NaN; the facing must stay at +Z instead.
    c->SetAim(true);
    f.frames(3);
    const host::Vec3 fwd = f.find("/Hero")->transform().forward();
    EXPECT_FALSE(std::isnan(fwd.x) || std::isnan(fwd.z));
    EXPECT_NEAR(fwd.z, 1.0f, 1e-5);

    // With the camera object hidden there is nothing to aim from, and aiming is still on.
    f.find("/Cam")->set_shown(false);
    f.frames(2);
    EXPECT_NEAR(f.find("/Hero")->transform().forward().z, 1.0f, 1e-5);
}

}  // namespace
