/*
 * Plays small JSON scenes frame by frame, with simulated touches, to check how cameras and turning
 * objects move. Poses and fields are read between frames and compared with values worked out from
 * speeds, pixels and frame time, so the order of touch, frame and read matters: a touch reaches
 * the behaviours when the next frame runs. The two orbit cameras share one scene template and one
 * set of expectations, while the drag, follow and spin behaviours have scenes of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "game/settings/CameraRotate.h"
#include "game/settings/PlayerCamera.h"
#include "game/settings/Rotate.h"
#include "game/settings/Rotate1.h"
#include "game/settings/ViewDrag.h"
#include "host/camera.h"
#include "host/input.h"

namespace moxie::test {
namespace {

// The camera's bearing around the pivot at the origin, degrees.
float bearing(const host::Object& cam) {
    // Measured from +z towards +x, so the starting place (0, 2, -8) lies at 180 degrees, right on
    // the seam where atan2 jumps between 180 and -180.
    const host::Vec3 p = cam.transform().position();
    return std::atan2(p.x, p.z) * 180.0f / 3.14159265f;
}

// Signed shortest turn, so crossing the seam does not read as nearly a full circle: from 179 to
// -179 gives -358 + 540 = 182, and 182 - 180 = 2. Bearings within ±180 keep the fmod argument
// positive.
float turned(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

// The field of view starts at 55, between the idle goal of 60 and the touch goal of 50, so a move
// either way shows.
constexpr const char* kOrbit = R"({"name": "Garage", "objects": [
  {"name": "Car"},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -8],
   "components": [{"type": "Camera", "fieldOfView": 55}, {"type": "%s", "vehicleRoot": "/Car"}]}]})";

// The scene text is itself the format string, so a literal percent sign added to it would have to
// be doubled.
std::string orbit_scene(const char* cls) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, kOrbit, cls);
    return buf;
}

TEST(OrbitCameraTest, IdleSpinSettlesAtSpeedTimesAFiftiethAndKeepsItsDistance) {
    for (const char* cls : {"CameraRotate", "weaponRotate"}) {
        Fixture f;
        f.load(orbit_scene(cls));
        host::Object* cam = f.find("/Cam");
        // Long enough for both the spin and the field of view to settle before one frame is
        // measured.
        f.seconds(5);
        const float before = bearing(*cam);
        f.frames(1);
        // speed 5 × 0.02 = 0.1 degrees per frame once settled.
        EXPECT_NEAR(std::abs(turned(before, bearing(*cam))), 0.1f, 0.002f) << cls;
        // The pivot is taken at the camera's own height of 2, which makes this the horizontal
        // radius, 8 as in the scene.
        EXPECT_NEAR(host::length(cam->transform().position() - host::Vec3{0, 2, 0}), 8.0f, 1e-3f) << cls;
        EXPECT_NEAR(cam->get_component<host::Camera>()->field_of_view, 60.0f, 0.5f) << cls;
    }
}

TEST(OrbitCameraTest, OneMovingFingerDrivesTheTurnClampedAndTheWeaponOrbitFollowsFaster) {
    const struct {
        const char* cls;
        float blend;
    } cases[] = {{"CameraRotate", 1.0f}, {"weaponRotate", 3.0f}};
    for (const auto& c : cases) {
        Fixture f;
        f.load(orbit_scene(c.cls));
        host::input().touch_begin(0, {100, 100});
        // The finger rests for one frame first, so the next frame sees a move of exactly 40 pixels
        // and x0 already holds whatever the idle spin added.
        f.frames(1);
        const float x0 = c.cls == std::string("CameraRotate") ? f.get<game::CameraRotate>("/Cam")->x
                                                              : f.get<game::weaponRotate>("/Cam")->x;
        host::input().touch_move(0, {140, 100});  // 40 pixels: clamped to 2
        f.frames(1);
        const float x1 = c.cls == std::string("CameraRotate") ? f.get<game::CameraRotate>("/Cam")->x
                                                              : f.get<game::weaponRotate>("/Cam")->x;
        const float dt = static_cast<float>(host::time::delta());
        // x moves a fraction dt × blend of the way to 2 × 5 = 10. From x0 = 0 with a frame of 1/60
        // s that would be about 0.17 for CameraRotate and 0.5 for weaponRotate.
        EXPECT_NEAR(x1, x0 + (2.0f * 5.0f - x0) * dt * c.blend, 1e-4f) << c.cls;
        // The field of view heads for 50.
        EXPECT_LT(f.find("/Cam")->get_component<host::Camera>()->field_of_view, 55.0f) << c.cls;
    }
}

// Without the orbited object, the main camera or a target, the cameras stay where they are.
TEST(OrbitCameraTest, NothingToOrbitOrFollowNoMove) {
    Fixture f;
    f.load(R"({"name": "G", "objects": [{"name": "Cam", "position": [0, 2, -8],
      "components": [{"type": "CameraRotate"}]},
      {"name": "Follow", "position": [1, 2, 3], "components": [{"type": "PlayerCamera"}]}]})");
    f.seconds(2);
    EXPECT_EQ(f.find("/Cam")->transform().position(), (host::Vec3{0, 2, -8}));
    EXPECT_EQ(f.find("/Follow")->transform().position(), (host::Vec3{1, 2, 3}));
}

// A top-down menu camera at height 10 that drags along x, to at most 5 to the right.
constexpr const char* kDrag = R"({"name": "Menu", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [90, 0, 0],
   "components": [{"type": "Camera"},
                  {"type": "ViewDrag", "posOffset": [0, 10, -10], "minLimit": -5}]}]})";

TEST(ViewDragTest, DragLimitsAroundTheOffset) {
    // Built directly, without a scene, so the limits in force are the ones a new ViewDrag starts
    // with, not the -5 of the menu scene.
    game::ViewDrag d;
    d.posOffset = {5, 10, -10};
    d.cameraStart = {0, 10, -10};
    host::Vec3 t;
    // The new x is the start plus the finger's shift: 0 + (4 - 1) = 3.
    ASSERT_TRUE(d.DragTarget(1.0f, 4.0f, t));
    EXPECT_EQ(t, (host::Vec3{3, 10, -10}));
    // new x must keep 5 strictly inside (x - 30, x + 50).
    EXPECT_TRUE(d.DragTarget(0.0f, 34.9f, t));
    // At x = 35 the lower end is 35 - 30 = 5, equal to the offset and so refused; 34.9 puts it at
    // 4.9 and passes.
    EXPECT_FALSE(d.DragTarget(0.0f, 35.0f, t));
    EXPECT_TRUE(d.DragTarget(0.0f, -44.9f, t));
    // The upper end behaves alike: -45 + 50 = 5 is refused, while -44.9 gives 5.1.
    EXPECT_FALSE(d.DragTarget(0.0f, -45.0f, t));
}

TEST(ViewDragTest, TheCameraSmoothDampsToTheDraggedPlaceAndPastTheLimitsStays) {
    Fixture f;
    f.load(kDrag);
    host::Object* cam = f.find("/Cam");
    host::input().touch_begin(0, {960, 540});
    f.frames(1);
    host::input().touch_move(0, {1160, 540});
    f.frames(1);
    const host::Camera* c = cam->get_component<host::Camera>();
    // The goal is the difference of two world points at depth 10, the camera's height, so the
    // camera's own position cancels out.
    const float want = c->viewport_to_world({1160.0f / 1920, 0.5f, 10}).x -
                       c->viewport_to_world({960.0f / 1920, 0.5f, 10}).x;
    // Guards the test itself: with a goal near 0 a camera that did not move would pass.
    ASSERT_GT(std::abs(want), 0.5f);
    float gap = std::abs(cam->transform().position().x - want);
    for (int i = 0; i < 60; ++i) {
        f.frames(3);
        const float g = std::abs(cam->transform().position().x - want);
        // The gap may not grow between samples, which would expose an overshoot as well as a
        // drift.
        EXPECT_LE(g, gap + 1e-5f);
        gap = g;
    }
    EXPECT_NEAR(cam->transform().position().x, want, 0.01f);
    EXPECT_FLOAT_EQ(cam->transform().position().y, 10.0f);
    host::input().touch_end(0);
    f.frames(1);
    // A new drag far past the limit: the camera stays.
    host::input().touch_begin(0, {0, 540});
    f.frames(1);
    const host::Vec3 at = cam->transform().position();
    // The drag is 9.6 times as wide as the first, whose shift was over 0.5, so it asks for an x
    // beyond the limit of 5.
    host::input().touch_move(0, {1920, 540});
    f.seconds(1);
    EXPECT_EQ(cam->transform().position(), at);
}

TEST(PlayerCameraTest, ConvergesOnTheTargetsPoseWithoutOvershoot) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "position": [10, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Cam", "components": [{"type": "PlayerCamera", "target": "/T"}]}]})");
    host::Object* cam = f.find("/Cam");
    float last = 10.0f;
    for (int i = 0; i < 10; ++i) {
        f.seconds(1);
        const float d = host::length(cam->transform().position() - host::Vec3{10, 0, 0});
        EXPECT_LE(d, last + 1e-4f);
        last = d;
    }
    // Position and rotation close at different rates. After 10 s the place is reached, but a turn
    // of 0.1 per second has covered only about 63% of the 90 degrees, leaving some 33.
    EXPECT_LT(last, 0.05f);
    EXPECT_GT(host::angle(cam->transform().rotation(), f.find("/T")->transform().rotation()), 1.0f)
        << "turns only 0.1 × frame time of the way each frame";
    // After 130 s in all, about 90 × e^-13 degrees remain, far below the tolerance.
    f.seconds(120);
    EXPECT_LT(host::angle(cam->transform().rotation(), f.find("/T")->transform().rotation()), 1.0f);
}

TEST(RotateTest, SpinsAHundredDegreesASecondAboutYAndRotateObjectAboutZ) {
    Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "A", "rotation": [0, 30, 0], "components": [{"type": "Rotate"}]},
      {"name": "B", "components": [{"type": "RotateObject", "RotateValue": 45}]}]})");
    // The baseline is read after the first frame, so the 60 frames that follow are one full second
    // of turning.
    f.frames(1);
    const float y0 = f.find("/A")->transform().euler_angles().y;
    f.frames(60);
    EXPECT_NEAR(f.find("/A")->transform().euler_angles().y, y0 + 100.0f, 0.1f);
    // B has turned since the first frame, so 61 frames count: 61 × 45 / 60 = 45.75 degrees.
    EXPECT_NEAR(f.find("/B")->transform().euler_angles().z, 61 * 45.0f / 60, 1.0f);
}

TEST(Rotate1Test, SwipesOfFivePixelsOrMoreTurnFifteenDegreesAgainstTheSwipe) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Car", "components": [{"type": "Rotate1"}]}]})");
    host::Object* car = f.find("/Car");
    const auto yaw = [&] { return car->transform().euler_angles().y; };
    host::input().touch_begin(0, {100, 0});
    f.frames(1);
    EXPECT_TRUE(f.logged("TouchHere"));
    host::input().touch_move(0, {104, 0});  // 4 pixels: no turn
    f.frames(1);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    host::input().touch_move(0, {90, 0});  // d = 104 - 90 = 14 > 0: +15
    f.frames(1);
    EXPECT_NEAR(yaw(), 15.0f, 1e-3f);
    // The swipe is measured from 104, not from the first touch at 100: the 4 pixel move turned
    // nothing but still became the new reference. From 100 the logged value would be 10.
    EXPECT_TRUE(f.logged("14"));
    host::input().touch_move(0, {110, 0});  // d = -20: -15
    f.frames(1);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    f.frames(3);  // a finger held still turns nothing more
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace moxie::test
