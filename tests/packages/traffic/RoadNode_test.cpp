#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameFixture.h"
#include "host/World.h"
#include "packages/traffic/RoadNode.h"

namespace {

using pkg::traffic::PursuitDriver;

// A block (20 × 20, cut out of the walkable surface) stands between the car and its target; `surface`
// says whether the scene has the surface at all. The car may start off the surface.
std::string chase_scene(bool surface, float car_x, float car_z) {
    const std::string nav =
        surface ? R"({"type": "NavSurface", "cellSize": 2, "min": [-40, 0, -40], "max": [40, 0, 40],
        "blocked": [{"center": [0, 0, 0], "size": [20, 2, 20]}]},)"
                : "";
    return R"({"name": "Chase", "objects": [
      {"name": "Ground", "components": [)" +
           nav + R"({"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]},
      {"name": "Target", "position": [0, 0, 25]},
      {"name": "Car", "position": [)" +
           std::to_string(car_x) + ", 0, " + std::to_string(car_z) + R"(], "components": [
        {"type": "PursuitDriver", "target": "/Target", "speed": 10, "stopDistance": 3}]}]})";
}

bool inside_block(host::Vec3 p) {
    return std::fabs(p.x) < 9.0f && std::fabs(p.z) < 9.0f;
}

using PursuitTest = moxie::test::GameFixture;

TEST_F(PursuitTest, OnASurfaceTheCarDrivesRoundTheBlocksToItsTargetAndWaitsThere) {
    struct Case {
        bool surface;
        float x, z;
        bool crosses_block;
    };
    // Straight through without a surface; round the block with one, also from a start off the surface.
    const Case cases[] = {{false, 0, -25, true}, {true, 0, -25, false}, {true, 2, -70, false}};
    for (const Case& c : cases) {
        fx.load(chase_scene(c.surface, c.x, c.z));
        auto* car = get<PursuitDriver>("/Car");
        ASSERT_NE(car, nullptr);
        bool crossed = false;
        for (int k = 0; k < 600; ++k) {
            fx.frames(1);
            crossed = crossed || inside_block(car->transform().position());
        }
        const host::Vec3 at = car->transform().position();
        EXPECT_EQ(crossed, c.crosses_block) << c.surface << " " << c.z;
        EXPECT_NEAR(std::hypot(at.x, at.z - 25.0f), 3.0f, 0.5f) << c.surface << " " << c.z;
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    }
}

}  // namespace
