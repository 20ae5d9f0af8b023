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

// Nodes A → B → C under a parent that is itself moved off the origin; a car starting at A toward B.
const char* road_scene = R"({"name": "Road", "objects": [
  {"name": "Roads", "position": [10, 0, 0], "children": [
    {"name": "A", "position": [0, 0, 0], "components": [{"type": "RoadNode", "mode": "OneWay", "nextNode": "/Roads/B"}]},
    {"name": "B", "position": [0, 0, 50], "components": [{"type": "RoadNode", "mode": "OneWay", "previousNode": "/Roads/A", "nextNode": "/Roads/C"}]},
    {"name": "C", "position": [50, 0, 50], "components": [{"type": "RoadNode", "mode": "OneWay", "previousNode": "/Roads/B"}]}]},
  {"name": "Car", "position": [10, 0, 0], "components": [{"type": "TrafficCarDriver", "currentNode": "/Roads/A",
    "nextNode": "/Roads/B", "lane": "Right", "status": "NextPoint", "speed": 10}]}]})";

using TrafficCarTest = moxie::test::GameFixture;

TEST_F(TrafficCarTest, ACarKeepsToItsLaneFromNodeToNodeAndTurnsBackAtADeadEnd) {
    fx.load(road_scene);
    auto* car = get<pkg::traffic::TrafficCarDriver>("/Car");
    host::Transform& t = car->transform();
    fx.seconds(1);
    // Northward in the right lane (1.5 m east of the nodes' line), facing its aim.
    EXPECT_NEAR(car->aim().x, 11.5f, 1e-4f);
    EXPECT_GT(t.position().z, 5.0f);
    EXPECT_NEAR(host::dot(t.forward(), host::normalized(car->aim() - t.position())), 1.0f, 1e-3f);
    // A lane changed on the way is followed at once; a car turned by something else turns back.
    car->lane = pkg::traffic::Lane::Left;
    t.set_rotation(host::euler({0, 90, 0}));
    fx.seconds(2);
    EXPECT_NEAR(car->aim().x, 8.5f, 1e-4f);
    EXPECT_LT(t.position().x, 10.0f);
    EXPECT_NEAR(host::dot(t.forward(), host::normalized(car->aim() - t.position())), 1.0f, 1e-3f);
    car->lane = pkg::traffic::Lane::Right;
    // Past B toward C, then back from the dead end at C.
    for (int k = 0; k < 600 && car->nextNode.get() != get<pkg::traffic::RoadNode>("/Roads/C"); ++k)
        fx.frames(1);
    EXPECT_EQ(car->currentNode.get(), get<pkg::traffic::RoadNode>("/Roads/B"));
    for (int k = 0; k < 600 && car->currentNode.get() != get<pkg::traffic::RoadNode>("/Roads/C"); ++k)
        fx.frames(1);
    EXPECT_EQ(car->nextNode.get(), get<pkg::traffic::RoadNode>("/Roads/B"));
}

}  // namespace
