/*
 * Checks the grappling hook from shot to return, together with the rope drawn behind it, the
 * spring that shakes the rope, the stretching arm and the aiming dot. A shot casts from the aim
 * camera: a wall makes the hook carry the player there, while a pullable object is drawn toward
 * the player instead. The flight then advances frame by frame until the hook is back under the
 * hand, and the rope follows the same hook's state. The scenes are assembled from JSON pieces, so
 * the tests share one player and differ in the target ahead. Flags, transforms, animator values
 * and line points are read between frames.
 */
#include "game/street/GrapplingHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameFixture.h"
#include "game/street/ArmStretching.h"
#include "game/street/ControllerReference.h"
#include "game/street/GrapplingRope.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/tpkit/ThirdPersonInput.h"
#include "packages/vehicle/ControlHub.h"

namespace {

using game::GrapplingHook;
using game::GrapplingRope;

// Builds one arm: x is the sideways place of the hand and quality the number of rope segments. The
// layer values are bit masks, 256 = 1 << 8 for walls and 512 = 1 << 9 for pullable things, and
// must match the layers of the targets below. The fist and the stretched arm start hidden so that
// a shot can be seen to show them.
std::string arm(const std::string& name, float x, int quality) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "GrapplingHook", "camera": "../AimCam", "lineRenderer": "./", "rb": "/Player", "grapplingHook": "./Hand/Hook",
         "arm": "./Stretch", "hand": "./Hand/Hook/Fist", "handPos": "./Hand", "playerBody": "/Player",
         "grappleLayer": 256, "pullLayer": 512, "maxGrappleDistance": 50, "hookSpeed": 10, "offset": [0, 1.6, 0.6],
         "hit": "./Impact"},
        {"type": "LineDrawer"},
        {"type": "GrapplingRope", "lr": "./", "grapplingHook": "./", "quality": )" +
           std::to_string(quality) + R"(, "damper": 14, "strength": 800, "velocity": 15,
         "waveCount": 3, "waveHeight": 1, "affectCurve": {"keys": [[0, 1], [1, 1]]}}],
      "children": [{"name": "Hand", "position": [)" +
           std::to_string(x) +
           R"(, 1.4, 0.3], "children": [{"name": "Hook", "position": [0, 0, 0.1], "children": [{"name": "Fist", "shown": false}]}]},
                   {"name": "Stretch", "shown": false},
                   {"name": "Impact", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
}

// The player at the origin looking north; a grapple wall 10 m ahead (layer 8) or a pullable crate (layer 9).
std::string hook_scene(const std::string& target, int quality = 8) {
    // The camera sits at height 1.6 and looks along +z, so an unturned shot travels level at y =
    // 1.6. The player's body is dynamic so that the switch to kinematic can be seen, and without
    // gravity so that it does not sink before or after a flight.
    return R"({"name": "Hook", "objects": [
    {"name": "Hub", "components": [{"type": "ControlHub", "playerAnimator": "/Player"}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]},
       {"type": "Rigidbody", "isKinematic": false, "useGravity": false},
       {"type": "ThirdPersonInput", "leftHook": "./Left", "rightHook": "./Right"},
       {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1, "loop": true}, "Stretch": {"length": 0.5}},
        "bools": {"IsFlying": false, "IsPulling": false, "IsStretching": false}}],
     "children": [{"name": "AimCam", "position": [0, 1.6, 0], "components": [{"type": "Camera", "enabled": false}]},
                  )" +
           arm("Left", -0.4f, quality) + "," + arm("Right", 0.4f, quality) + R"(]},
    )" + target +
           "]}";
}

// The box is 0.2 thick around z = 10, so its near face, where the shot lands, is at z = 9.9.
const char* wall = R"({"name": "Wall", "layer": 8, "position": [0, 0, 10],
    "components": [{"type": "BoxCollider", "size": [8, 6, 0.2], "center": [0, 3, 0]}]})";
// Four metres tall from the ground, so a shot at height 1.6 hits it. Its body is dynamic and can
// take the pull.
const char* crate = R"({"name": "Crate", "layer": 9, "position": [0, 0, 10],
    "components": [{"type": "BoxCollider", "size": [1, 4, 1], "center": [0, 2, 0]}, {"type": "Rigidbody", "useGravity": false}]})";
// The same box as the crate but without a rigid body, for the case where there is nothing to push.
const char* post = R"({"name": "Post", "layer": 9, "position": [0, 0, 10],
    "components": [{"type": "BoxCollider", "size": [1, 4, 1], "center": [0, 2, 0]}]})";

class HookTest : public moxie::test::GameFixture {
protected:
    // The frame after loading lets the components start before a test shoots.
    void load(const std::string& target, int quality = 8) {
        fx.load(hook_scene(target, quality));
        fx.frames(1);
    }
    GrapplingHook* hook(const char* side = "Right") {
        return get<GrapplingHook>(std::string("/Player/") + side);
    }
    host::Object* hook_object() { return hook()->grapplingHook.get(); }
    host::Animator* anim() { return get<host::Animator>("/Player"); }
    host::LineDrawer* line() { return get<host::LineDrawer>("/Player/Right"); }
    // Gives up quietly after 600 frames, about ten seconds at 60 a second, so that a hook which
    // never arrives cannot hang the run. A caller has to check the state again afterwards, as
    // reaching the limit looks the same as success.
    template <typename F>
    void until(F done, int frames = 600) {
        for (int k = 0; k < frames && !done(); ++k) fx.frames(1);
    }
};

TEST_F(HookTest, AShotAtAWallFliesThePlayerThereAndTheHookComesBackToTheHand) {
    load(wall);
    GrapplingHook* h = hook();
    // Remembered before the shot, because the hook leaves its parent and has to come back to
    // exactly this place under the hand.
    const host::Vec3 rest = hook_object()->transform().local_position();
    h->ShootHook();
    ASSERT_TRUE(h->isGrappling);
    EXPECT_FALSE(h->isPulling);
    EXPECT_FALSE(h->isShooting);
    EXPECT_NEAR(h->hookPoint.z, 9.9f, 1e-3f);
    EXPECT_NEAR(h->hookPoint.y, 1.6f, 1e-3f);
    // In flight the hook hangs under no parent, so the moving player does not drag it along.
    EXPECT_EQ(hook_object()->parent(), nullptr);
    EXPECT_TRUE(find("/Player/Right/Stretch")->shown());
    EXPECT_TRUE(hook_object()->find("Fist")->shown());

    // A shot while one runs is refused.
    const host::Vec3 point = h->hookPoint;
    // Three metres to the side the camera still faces the wall, which reaches from x = -4 to 4. An
    // accepted second shot would therefore move the hook point to x = 3.
    find("/Player/AimCam")->transform().set_position({3, 1.6f, 0});
    h->ShootHook();
    EXPECT_TRUE(host::approx_equal(h->hookPoint, point));

    fx.frames(1);
    EXPECT_TRUE(anim()->get_bool("IsFlying"));
    // The flag once turns true when the hook reaches its point. From then on the body is carried,
    // which is why it has become kinematic.
    until([&] { return h->once; });
    EXPECT_TRUE(get<host::Rigidbody>("/Player")->is_kinematic) << "carried by the hook";
    EXPECT_EQ(get<host::ParticleSystem>("/Player/Right/Impact")->play_count(), 1);
    until([&] { return !h->isGrappling; });
    ASSERT_FALSE(h->isGrappling);
    // The body aims for the hook point less the offset: (0, 1.6, 9.9) - (0, 1.6, 0.6) = (0, 0,
    // 9.3). It may stop anywhere closer to that than the arrival distance.
    const host::Vec3 stop = point - h->offset;
    EXPECT_LT(host::distance(find("/Player")->transform().position(), stop), GrapplingHook::arrive_distance);
    // The body has to be made dynamic again at the end, or physics would no longer move the
    // player.
    EXPECT_FALSE(get<host::Rigidbody>("/Player")->is_kinematic);
    EXPECT_EQ(hook_object()->parent(), find("/Player/Right/Hand"));
    EXPECT_TRUE(host::approx_equal(hook_object()->transform().local_position(), rest));
    EXPECT_FALSE(find("/Player/Right/Stretch")->shown());
    EXPECT_FALSE(anim()->get_bool("IsFlying"));
    EXPECT_FALSE(anim()->get_bool("IsStretching"));
    EXPECT_EQ(get<host::ParticleSystem>("/Player/Right/Impact")->play_count(), 1) << "once per shot";
}

TEST_F(HookTest, ArrivalIsCloserThanThreeQuartersOfAMetre) {
    load(wall);
    host::time::set_scale(0.0f);  // the hook does not move: only the distance counts
    // One distance on each side of the limit: 0.74 counts as arrived and 0.75 does not, so the
    // comparison is strict.
    for (const auto& [d, arrived] : {std::pair{0.74f, true}, std::pair{0.75f, false}}) {
        GrapplingHook* h = hook();
        h->ShootHook();
        ASSERT_TRUE(h->isGrappling);
        // Places the hook by hand, d metres short of the point along the line of the shot.
        hook_object()->transform().set_position(h->hookPoint - host::Vec3{0, 0, d});
        fx.frames(2);
        EXPECT_EQ(h->once, arrived) << d;
        EXPECT_EQ(get<host::Rigidbody>("/Player")->is_kinematic, arrived) << d;
        // The shot is still running in both rounds, as time stands still. The flag, the body and
        // the hook's parent are put back by hand, since a new shot is refused while one is under
        // way.
        h->isGrappling = false;
        get<host::Rigidbody>("/Player")->is_kinematic = false;
        hook_object()->set_parent(find("/Player/Right/Hand"), false);
    }
}

TEST_F(HookTest, AtFullSpeedTheHookAndTheBodyArriveInOneFrame) {
    load(wall);
    GrapplingHook* h = hook();
    // At 60 frames a second this gives a step of about 16.7, more than the whole way to the wall.
    // The hook and then the body must both finish within the frame, and the body must land on the
    // stop point instead of beyond it.
    h->hookSpeed = 1000.0f;
    h->ShootHook();
    const host::Vec3 stop = h->hookPoint - h->offset;
    fx.frames(1);
    EXPECT_FALSE(h->isGrappling);
    EXPECT_TRUE(host::approx_equal(find("/Player")->transform().position(), stop));
}

TEST_F(HookTest, AShotAtAPullableObjectPullsItToThePlayer) {
    load(crate);
    GrapplingHook* h = hook();
    h->ShootHook();
    ASSERT_TRUE(h->isPulling);
    EXPECT_FALSE(h->isGrappling);
    EXPECT_EQ(h->pullObj.get(), find("/Crate"));
    fx.frames(1);
    EXPECT_TRUE(anim()->get_bool("IsPulling"));
    until([&] { return !h->isPulling; });
    ASSERT_FALSE(h->isPulling);
    EXPECT_EQ(hook_object()->parent(), find("/Player/Right/Hand"));
    EXPECT_FALSE(anim()->get_bool("IsPulling"));
    // The push shows in the velocity once physics has stepped. The crate stands at z = 10 with the
    // player at the origin, so toward the player means a negative z.
    fx.seconds(0.05);
    EXPECT_LT(get<host::Rigidbody>("/Crate")->velocity.z, -1.0f);
}

TEST_F(HookTest, MissesAndMissingPartsLeaveTheHookAtRest) {
    load(post);
    GrapplingHook* h = hook();
    // An object without a body, and no impact effect, arm or hand: the hook goes and comes back, nothing
    // is pushed.
    h->hit = {};
    h->arm = {};
    h->hand = {};
    h->ShootHook();
    ASSERT_TRUE(h->isPulling);
    until([&] { return !h->isPulling; });
    // Arrival is still recorded although there is no effect to play and no body to push.
    EXPECT_TRUE(h->once);
    EXPECT_EQ(hook_object()->parent(), find("/Player/Right/Hand"));
    // Nothing ahead.
    find("/Post")->set_shown(false);
    // The post is hidden now, so the ray finds nothing and no state may be left raised; a flag
    // left on would block the next shot.
    h->ShootHook();
    EXPECT_FALSE(h->isGrappling || h->isPulling || h->isShooting);
    // No camera: refused.
    find("/Post")->set_shown(true);
    // The post is visible again, so the refusal can come from the missing camera alone and not
    // from a miss.
    h->camera = {};
    h->ShootHook();
    EXPECT_FALSE(h->isPulling);
    EXPECT_TRUE(fx.logged("[game] GrapplingHook: no camera or hook on /Player/Right"));
}

TEST_F(HookTest, TheHubsStretchRequestShootsBothHooksOnce) {
    load(wall);
    auto* hub = get<pkg::vehicle::ControlHub>("/Hub");
    // The request and the animation come at once, while the hooks are shot in the next frame, when
    // the player's input component takes up the request.
    hub->Stretching();
    EXPECT_TRUE(anim()->get_bool("IsStretching"));
    EXPECT_EQ(anim()->current_state(), "Stretch");
    fx.frames(1);
    EXPECT_FALSE(hub->stretch_requested());
    EXPECT_TRUE(hook("Left")->isGrappling);
    EXPECT_TRUE(hook("Right")->isGrappling);
    EXPECT_EQ(get<pkg::tpkit::ThirdPersonInput>("/Player")->stretches(), 1);
    // The request was cleared when it was taken up, so a further frame must not shoot again.
    fx.frames(1);
    EXPECT_EQ(get<pkg::tpkit::ThirdPersonInput>("/Player")->stretches(), 1);
}

TEST(HookRange, AHookSpeedOfZeroIsClampedWithAWarning) {
    moxie::test::Fixture f;
    // An empty result means that the scene was accepted: the bad value is corrected during loading
    // and does not stop it.
    EXPECT_TRUE(
        f.try_load(
             R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "GrapplingHook", "hookSpeed": 0}]}]})")
            .empty());
    EXPECT_GT(f.get<GrapplingHook>("/A")->hookSpeed, 0.0f);
    bool warned = false;
    // Searches for the field's name alone, so the warning can be reworded without breaking the
    // test.
    for (const auto& e : host::the_log().entries()) warned |= e.text.find("hookSpeed") != std::string::npos;
    EXPECT_TRUE(warned);
}

// ---- the rope -------------------------------------------------------------------------------------------

bool finite(host::Vec3 v) {
    // Finds NaN and infinity, which arise from dividing by zero segments or normalizing a vector
    // of length zero.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(HookTest, TheRopeRunsFromTheHandToWhereItHasGotWavingUpAndCollapsesAfterTheFlight) {
    load(wall);
    auto* rope = get<GrapplingRope>("/Player/Right");
    EXPECT_EQ(line()->point_count(), 0);
    const host::Vec3 hand = find("/Player/Right/Hand")->transform().position();
    // At rest the rope's end waits at the hand, so a shot draws outward from there.
    EXPECT_TRUE(host::approx_equal(rope->currentGrapplePosition, hand));
    hook()->ShootHook();
    const host::Vec3 point = hook()->hookPoint;
    fx.frames(1);
    // Eight segments need nine points, counting both ends.
    ASSERT_EQ(line()->point_count(), 9);
    // Kept to compare with the next shot, which has to start with the same kick.
    const float first_velocity = rope->spring.velocity;
    EXPECT_GT(rope->spring.value, 0.0f);
    const host::Vec3 from = find("/Player/Right/Hand")->transform().position();
    EXPECT_TRUE(host::approx_equal(line()->point(0), from));
    // waveCount 3: the wave is 0 at both ends.
    EXPECT_TRUE(host::approx_equal(line()->point(8), rope->currentGrapplePosition, 1e-4f));
    // A fifth of the way from the hand toward the point in the first frame (12 × 1/60).
    EXPECT_NEAR(host::distance(from, rope->currentGrapplePosition), host::distance(from, point) * 0.2f,
                0.05f);
    // Mid points wave off the straight line, square to the way to the point and upward.
    const host::Vec3 straight = from + (rope->currentGrapplePosition - from) * 0.125f;
    // What is left after taking away the straight line is the wave alone. Point 1 of 8 lies 1/8 =
    // 0.125 of the way along, and a dot product of zero with the shot's direction means that the
    // wave adds no length along it.
    const host::Vec3 wave = line()->point(1) - straight;
    EXPECT_GT(wave.y, 1e-3f);
    EXPECT_NEAR(host::dot(wave, host::normalized(point - from)), 0.0f, 1e-4f);

    for (int k = 0; k < 600 && hook()->isGrappling; ++k) fx.frames(1);
    ASSERT_FALSE(hook()->isGrappling);
    // No extra frame is run after the loop, so the line must be cleared in the very frame in which
    // the flight ends.
    EXPECT_EQ(line()->point_count(), 0) << "the first frame after the flight";
    EXPECT_FLOAT_EQ(rope->spring.value, 0.0f);

    // The next shot springs back from the start kick.
    find("/Player")->transform().set_position({0, 0, 0});
    fx.frames(1);
    hook()->ShootHook();
    ASSERT_TRUE(hook()->isGrappling);
    fx.frames(1);
    EXPECT_EQ(line()->point_count(), 9);
    // An equal velocity after one frame proves that the spring was reset between the shots.
    // Anything left over from the first flight would change it.
    EXPECT_FLOAT_EQ(rope->spring.velocity, first_velocity);
}

TEST_F(HookTest, ARopeOfNoSegmentsIsOneAndAHookAtTheHandWavesStraightUp) {
    load(wall, 0);
    auto* rope = get<GrapplingRope>("/Player/Right");
    hook()->ShootHook();
    fx.frames(1);
    // With quality 0, a point's share of the way would be a division by zero. It is treated as one
    // segment, which gives two points.
    ASSERT_EQ(line()->point_count(), 2);
    for (const host::Vec3& p : line()->points) EXPECT_TRUE(finite(p));
    // Nothing between the hand and the point: the look rotation is the identity.
    rope->quality = 4;
    // The hook point and the rope's end are both put on the hand, leaving no direction to look
    // along. Time is stopped so that nothing moves away before the line is drawn; x and z then
    // have to stay at the hand, and the wave can go up or down alone.
    hook()->hookPoint = find("/Player/Right/Hand")->transform().position();
    rope->currentGrapplePosition = hook()->hookPoint;
    host::time::set_scale(0.0f);
    fx.frames(1);
    ASSERT_EQ(line()->point_count(), 5);
    for (const host::Vec3& p : line()->points) {
        EXPECT_TRUE(finite(p));
        EXPECT_NEAR(p.x, hook()->hookPoint.x, 1e-4f);
        EXPECT_NEAR(p.z, hook()->hookPoint.z, 1e-4f);
    }
}

// Starts one unit from the target with no damping, so the value should keep swinging between 1 and
// -1.
TEST(SpringTest, WithoutDampingItOscillatesAroundItsTargetKeepingItsSwing) {
    game::Spring s;
    s.SetStrength(100.0f);
    s.SetDamper(0.0f);
    s.SetTarget(0.0f);
    s.SetValue(1.0f);
    float low = 1.0f;
    float high_late = 0.0f;
    for (int k = 0; k < 10000; ++k) {
        s.Advance(0.001f);
        low = std::min(low, s.Value());
        // Records the last second alone. That is longer than one period of 0.63 s, so it must
        // contain a peak, and a peak still near 1 shows that the stepping neither adds nor loses
        // swing over time.
        if (k > 9000) high_late = std::max(high_late, s.Value());
    }
    // Period 2π/10 ≈ 0.63 s: ten seconds are about sixteen swings.
    EXPECT_NEAR(low, -1.0f, 0.02f);
    EXPECT_NEAR(high_late, 1.0f, 0.02f);
    // The swing is still at full strength here, so settling at 0 is the work of the damping.
    s.SetDamper(5.0f);
    for (int k = 0; k < 10000; ++k) s.Advance(0.001f);
    EXPECT_NEAR(s.Value(), 0.0f, 0.01f);
    // Both value and velocity have to be cleared; a leftover velocity would alter the next kick of
    // the rope.
    s.Reset();
    EXPECT_EQ(s.Value(), 0.0f);
    EXPECT_EQ(s.velocity, 0.0f);
}

// ---- the arm and the aiming aid -------------------------------------------------------------------------

TEST(ArmStretchingTest, TheArmPointsAtItsHandAndGrowsToReachIt) {
    moxie::test::Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "Arm", "components": [{"type": "ArmStretching", "hand": "/Hand"}]},
        {"name": "Hand", "position": [0, 0, 4]}]})");
    f.frames(1);
    // The hand is 4 m away and the arm's length scale becomes 20, which is five for each metre.
    EXPECT_NEAR(f.find("/Arm")->transform().local_scale().z, 20.0f, 1e-4f);
    f.find("/Hand")->transform().set_position({3, 0, 0});
    f.frames(1);
    // With the hand moved onto the x axis, the arm has to turn by a quarter as well as shorten.
    EXPECT_NEAR(f.find("/Arm")->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.get<game::ArmStretching>("/Arm")->distance, 3.0f, 1e-4f);
}

const char* aim_scene = R"({"name": "Aim", "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
    {"name": "Hub", "components": [{"type": "ControlHub", "getInButton": "/GetIn"}]},
    {"name": "GetIn", "shown": false},
    {"name": "Dot", "shown": false, "components": [{"type": "Image"}]},
    {"name": "Player", "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true},
      {"type": "ControllerReference", "camera": "/Cam", "dot": "/Dot"}]},
    {"name": "Target", "layer": 1, "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
    {"name": "Handle", "tag": "HandleTrigger", "position": [0, 0, -30], "components": [{"type": "BoxCollider", "isTrigger": true}]}
  ]})";

TEST(ControllerReferenceTest, TheDotShowsOnTargetsAStretchTurnsOnlyOnAHitAndHandlesShowTheGetInButton) {
    moxie::test::Fixture f;
    f.load(aim_scene);
    f.frames(1);
    EXPECT_TRUE(f.find("/Dot")->shown());
    f.find("/Target")->set_layer(0);
    // Physics is told of the change explicitly so that the next ray sees the target on its new
    // layer. The dot goes out because layer 0 does not count as a target for it.
    host::physics().object_moved(*f.find("/Target"));
    f.frames(1);
    EXPECT_FALSE(f.find("/Dot")->shown());

    auto* cr = f.get<game::ControllerReference>("/Player");
    // Missed: the player keeps facing north (not toward the origin of a missed ray).
    f.find("/Target")->set_shown(false);
    // The camera now looks along +x while the target is hidden, so the ray has nothing to hit.
    f.find("/Cam")->transform().set_euler_angles({0, 90, 0});
    cr->Stretching();
    EXPECT_NEAR(f.find("/Player")->transform().forward().z, 1.0f, 1e-4f);
    f.find("/Target")->set_shown(true);
    // The box now covers x = 18 to 22 and y = -2 to 2, across the camera's ray at height 1. It is
    // still on layer 0, so the stretch accepts a hit that the dot ignores.
    f.find("/Target")->transform().set_position({20, 0, 0});
    host::physics().object_moved(*f.find("/Target"));
    cr->Stretching();
    EXPECT_NEAR(f.find("/Player")->transform().forward().x, 1.0f, 1e-3f);

    auto& ph = host::physics();
    // The handle is recognized by its tag. The contact stands in for walking up to it, and the
    // button has to follow both entry and exit.
    ph.inject_contact(*f.get<host::BoxCollider>("/Handle"), *f.get<host::CapsuleCollider>("/Player"));
    f.frames(2);
    EXPECT_TRUE(f.find("/GetIn")->shown());
    ph.inject_exit(*f.get<host::BoxCollider>("/Handle"), *f.get<host::CapsuleCollider>("/Player"));
    f.frames(2);
    EXPECT_FALSE(f.find("/GetIn")->shown());
}

}  // namespace
