/*
 * Checks how the host picks the main camera, converts between viewport and world, and decides
 * whether a box is in view. The selection test builds its own scene of competing cameras. The
 * geometric tests share CameraFixture, whose single camera sits at z = -10 and looks along +Z, so
 * the world origin is 10 units ahead and expected values can be worked out by hand.
 */
#include "host/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace camera_test {
namespace {

using host::Camera;
using host::Vec2;
using host::Vec3;
using moxie::test::Fixture;

TEST(Camera, MainIsTheFirstEnabledCameraOnAShownObjectTaggedMainCamera) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Side", "components": [{"type": "Camera"}]},
        {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Hidden", "tag": "MainCamera", "shown": false, "components": [{"type": "Camera"}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Second", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    // Side has no tag, Off is disabled and Hidden is not shown, which leaves Main as the first
    // match in scene order.
    EXPECT_EQ(Camera::main(), f.get<Camera>("/Main"));
    f.get<Camera>("/Main")->set_enabled(false);
    EXPECT_EQ(Camera::main(), f.get<Camera>("/Second"));
    f.get<Camera>("/Off")->set_enabled(true);
    // Off comes before Second in the scene, so enabling it makes it the main camera at once.
    EXPECT_EQ(Camera::main(), f.get<Camera>("/Off"));
    f.find("/Off")->set_shown(false);
    f.find("/Second")->set_tag("Untagged");
    // Main is still disabled and Hidden still hidden, so with Off hidden and Second untagged no
    // candidate is left.
    EXPECT_EQ(Camera::main(), nullptr);
}

struct CameraFixture : Fixture {
    Camera* cam = nullptr;
    CameraFixture() {
        load(R"({"name": "S", "objects": [
            {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
        cam = get<Camera>("/Cam");
    }
};

TEST(Camera, ViewportRaysAndPointsAgree) {
    CameraFixture f;
    const host::Ray centre = f.cam->viewport_point_to_ray(Vec2{0.5f, 0.5f});
    EXPECT_TRUE(host::approx_equal(centre.direction, Vec3{0, 0, 1}));
    // Rays start on the near plane, not at the camera position.
    EXPECT_TRUE(host::approx_equal(centre.origin, Vec3{0, 0, -10 + f.cam->near_clip}));
    // The z of a viewport point is the distance ahead of the camera, here 10; behind the camera it
    // is negative.
    EXPECT_TRUE(host::approx_equal(f.cam->world_to_viewport(Vec3{}), Vec3{0.5f, 0.5f, 10}));
    // The top-right corner lies on the edge of the 60 degree vertical, 16:9 view.
    const host::Ray corner = f.cam->viewport_point_to_ray(Vec2{1, 1});
    // Half of 60 degrees. At depth 1 the view reaches t upwards and t * 16 / 9 sideways, which
    // gives the corner direction before normalising.
    const float t = std::tan(30.0f * host::deg2rad);
    EXPECT_TRUE(host::approx_equal(corner.direction, host::normalized(Vec3{t * 16.0f / 9.0f, t, 1})));
    const Vec3 back = f.cam->world_to_viewport(corner.point(25.0f));
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_LT(f.cam->world_to_viewport(Vec3{0, 0, -20}).z, 0.0f);  // behind
    // The pose counts: turned right, the camera looks along +X.
    f.find("/Cam")->transform().set_euler_angles(Vec3{0, 90, 0});
    EXPECT_TRUE(host::approx_equal(f.cam->viewport_point_to_ray(Vec2{0.5f, 0.5f}).direction, Vec3{1, 0, 0}));
}

TEST(Camera, VisibilityIsTheViewVolumeAgainstTheBox) {
    CameraFixture f;
    // The half-width of the view at depth 10 is 10 tan(30°) 16/9, about 10.26.
    struct Case {
        Vec3 centre;
        Vec3 size;
        bool visible;
    };
    // The edge cases straddle or clear a plane by their half size. At x = 10.5 the box spans 10 to
    // 11 and crosses 10.26; at 11.5 it starts at 11, outside even at its far face (depth 10.5,
    // half-width about 10.78). The last box covers depths 0.1 to 0.2.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, true},
        {{0, 0, -20}, {1, 1, 1}, false},       // behind
        {{0, 0, 2000}, {1, 1, 1}, false},      // beyond the far plane
        {{0, 0, 980}, {100, 100, 100}, true},  // across the far plane
        {{10.5f, 0, 0}, {1, 1, 1}, true},      // across the right edge
        {{11.5f, 0, 0}, {1, 1, 1}, false},
        {{0, 7, 0}, {1, 1, 1}, false},                // above the top edge (5.77)
        {{0, 0, -9.85f}, {0.1f, 0.1f, 0.1f}, false},  // nearer than the near plane
    };
    for (const Case& c : cases) {
        // Bounds holds a centre and half extents, so the full size in the table is halved.
        host::Bounds b{c.centre, c.size * 0.5f};
        EXPECT_EQ(f.cam->is_visible(b), c.visible) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
}

}  // namespace
}  // namespace camera_test
