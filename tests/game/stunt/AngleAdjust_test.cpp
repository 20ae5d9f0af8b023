#include "game/stunt/AngleAdjust.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "host/physics.h"

namespace {

using game::AngleAdjust;

// A car body in the air (no gravity, so only the stabiliser turns it), and a floor far below.
std::string scene(float pitch, float height) {
    return R"({"name": "StabiliserTest", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"name": "Car", "position": [0, )" +
           std::to_string(height) + R"(, 0], "rotation": [)" + std::to_string(pitch) + R"(, 0, 0],
       "components": [{"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
                      {"type": "Rigidbody", "useGravity": false}, {"type": "AngleAdjust"}]}]})";
}

// With the host's Euler angles: the pitch reads 0..90 nose down and 270..360 nose up.
TEST(AngleAdjust, InTheAirItHoldsYawAndRollAndPushesThePitchBackTowardsLevel) {
    struct Case {
        float pitch;
        float height;
        int constraints;
        int spin;  // sign of the pitch rate after one step
    };
    const int yz = host::freeze_rotation_y | host::freeze_rotation_z;
    for (const Case& c :
         {Case{-60, 10, yz, 1}, Case{-3, 10, yz, 0}, Case{0, 10, yz, 0}, Case{5, 10, yz, 0},
          Case{12, 10, yz, -1}, Case{20, 10, host::freeze_rotation, 0}, Case{0, 0.05f, 0, 0}}) {
        SCOPED_TRACE(c.pitch);
        moxie::test::Fixture fx;
        fx.load(scene(c.pitch, c.height));
        fx.seconds(0.02);  // one physics step: the push is strong enough to swing past level in a few
        auto* rb = fx.get<host::Rigidbody>("/Car");
        auto* aa = fx.get<AngleAdjust>("/Car");
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->constraints, c.constraints);
        const float w = rb->angular_velocity.x;
        EXPECT_EQ(w > 1e-4f ? 1 : (w < -1e-4f ? -1 : 0), c.spin) << w;
        if (c.height < 1) {
            EXPECT_EQ(aa->individual_jump_time, 0.0f);
        }
    }
}

}  // namespace
