#include "host/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/physics.h"

namespace navigation_test {

// Sends the agent on its object to `target` in its first frame call, then journals, in each frame call,
// what the agent reports.
class NavTestWatcher : public host::Component {
    HOST_COMPONENT(NavTestWatcher, host::Component)
public:
    host::Vec3 target;
    void on_frame() override {
        auto* agent = object().get_component<host::NavAgent>();
        if (!sent_) agent->set_destination(target);
        sent_ = true;
        moxie::test::journal().push_back(std::string(agent->path_pending() ? "pending" : "ready") +
                                         (agent->has_path() ? " path" : " none"));
    }

private:
    bool sent_ = false;
};

HOST_REGISTER(NavTestWatcher) {
    r.field<&NavTestWatcher::target>("target");
}

namespace {

using host::Vec3;
using moxie::test::Fixture;
using moxie::test::journal;

// A 10 x 10 surface of unit cells from -5 to 5.
constexpr const char* surface_scene = R"({"name": "S", "objects": [
    {"name": "Ground", "components": [{"type": "NavSurface", "cellSize": 1, "min": [-5, 0, -5], "max": [5, 0, 5],
        "blocked": [BLOCKED]}]},
    {"name": "Walker", "position": [-3.5, 0, 0.5],
     "components": [{"type": "NavAgent", "speed": 2, "acceleration": 1000, "autoBraking": false}]}]})";

std::string scene_with(const std::string& blocked) {
    std::string s = surface_scene;
    s.replace(s.find("BLOCKED"), 7, blocked);
    return s;
}

float path_length(const std::vector<Vec3>& c) {
    float d = 0.0f;
    for (std::size_t i = 1; i < c.size(); ++i) d += host::distance(c[i - 1], c[i]);
    return d;
}

// No point of the path lies in the blocked square [lo, hi] (x and z).
bool avoids(const std::vector<Vec3>& c, float lo, float hi) {
    for (std::size_t i = 1; i < c.size(); ++i)
        for (int k = 0; k <= 200; ++k) {
            Vec3 p = host::lerp(c[i - 1], c[i], static_cast<float>(k) / 200.0f);
            if (p.x > lo + 1e-4f && p.x < hi - 1e-4f && p.z > lo + 1e-4f && p.z < hi - 1e-4f) return false;
        }
    return true;
}

TEST(Navigation, APathGoesAroundABlockedCell) {
    Fixture f;
    f.load(scene_with(R"({"center": [0.5, 0, 0.5], "size": [1, 1, 1]})"));
    auto& nav = f.world.ensure_service<host::NavigationService>();
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.calculate_path(Vec3{-2.5f, 0, 0.5f}, Vec3{3.5f, 0, 0.5f}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_TRUE(host::approx_equal(corners.front(), Vec3{-2.5f, 0, 0.5f}));
    EXPECT_TRUE(host::approx_equal(corners.back(), Vec3{3.5f, 0, 0.5f}));
    EXPECT_TRUE(avoids(corners, 0.0f, 1.0f));
    // String-pulled: a short detour, not a walk from cell to cell.
    EXPECT_GT(path_length(corners), 6.0f);
    EXPECT_LT(path_length(corners), 6.6f);
    EXPECT_LE(corners.size(), 4u);
    // In the clear, the straight line.
    ASSERT_TRUE(nav.calculate_path(Vec3{-2.5f, 0, -2.5f}, Vec3{3.5f, 0, -2.5f}, corners));
    EXPECT_EQ(corners.size(), 2u);

    EXPECT_FALSE(nav.is_walkable(Vec3{0.5f, 0, 0.5f}));
    Vec3 out;
    ASSERT_TRUE(nav.sample_position(Vec3{0.5f, 0, 0.4f}, 1.0f, out));
    EXPECT_TRUE(host::approx_equal(out, Vec3{0.5f, 0, 0.0f}));
    EXPECT_FALSE(nav.sample_position(Vec3{0.5f, 0, 0.4f}, 0.3f, out));
    ASSERT_TRUE(nav.sample_position(Vec3{-9, 0, 0}, 5.0f, out));  // off the surface
    EXPECT_TRUE(host::approx_equal(out, Vec3{-5, 0, 0}));
}

TEST(Navigation, UnreachableGivesNoCorners) {
    Fixture f;
    // A wall across the whole surface, two cells thick.
    f.load(scene_with(R"({"center": [0, 0, 0], "size": [1, 1, 20]})"));
    auto& nav = f.world.ensure_service<host::NavigationService>();
    std::vector<Vec3> corners{Vec3{}};
    EXPECT_FALSE(nav.calculate_path(Vec3{-3, 0, 0}, Vec3{3, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(nav.calculate_path(Vec3{-3, 0, 0}, Vec3{0.2f, 0, 0}, corners));  // into the wall
    EXPECT_FALSE(nav.calculate_path(Vec3{-3, 0, 0}, Vec3{-30, 0, 0}, corners));   // off the surface
}

TEST(Navigation, WithoutASurfaceEverywhereIsWalkable) {
    Fixture f;
    f.load(R"({"name": "S", "objects": []})");
    auto& nav = f.world.ensure_service<host::NavigationService>();
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.calculate_path(Vec3{1, 2, 3}, Vec3{-40, 2, 7}, corners));
    EXPECT_EQ(corners, (std::vector<Vec3>{Vec3{1, 2, 3}, Vec3{-40, 2, 7}}));
    Vec3 out;
    ASSERT_TRUE(nav.sample_position(Vec3{9, 9, 9}, 0.0f, out));
    EXPECT_EQ(out, (Vec3{9, 9, 9}));
}

TEST(Navigation, AnAgentsPathIsPendingForAFrame) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Walker", "components": [
        {"type": "NavAgent"}, {"type": "NavTestWatcher", "target": [5, 0, 0]}]}]})");
    f.frames(3);
    // Asked for in a frame call; the next frame's call still finds it pending.
    EXPECT_EQ(journal(), (std::vector<std::string>{"pending none", "pending none", "ready path"}));
}

TEST(Navigation, AnAgentWalksItsPathAndArrives) {
    Fixture f;
    f.world.set_frame_delta_us(100000);
    f.load(scene_with(R"({"center": [0.5, 0, 0.5], "size": [1, 1, 1]})"));
    auto* agent = f.get<host::NavAgent>("/Walker");
    // What the runner reads through the registry agrees with the agent at each step.
    auto agree = [&](const char* when) {
        auto field = [&](const char* key) { return agent->class_info().find_field(key)->addr(agent); };
        EXPECT_EQ(*static_cast<Vec3*>(field("destination")), agent->destination()) << when;
        EXPECT_EQ(*static_cast<Vec3*>(field("velocity")), agent->velocity()) << when;
        EXPECT_EQ(*static_cast<float*>(field("remainingDistance")), agent->remaining_distance()) << when;
        EXPECT_EQ(*static_cast<bool*>(field("pathPending")), agent->path_pending()) << when;
        EXPECT_EQ(*static_cast<bool*>(field("hasPath")), agent->has_path()) << when;
        EXPECT_EQ(*static_cast<bool*>(field("isStopped")), agent->is_stopped()) << when;
    };
    agree("at the start");
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    agent->set_destination(Vec3{3.5f, 0, 0.5f});
    agree("sent");
    EXPECT_TRUE(agent->path_pending());
    EXPECT_FALSE(agent->has_path());
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    f.frames(1);
    // Asked for between frames: worked out after the next frame's calls, and walked at once.
    EXPECT_FALSE(agent->path_pending());
    ASSERT_TRUE(agent->has_path());
    EXPECT_NEAR(host::length(agent->velocity()), 2.0f, 1e-3f);
    EXPECT_GT(agent->remaining_distance() + 0.2f, 7.0f);  // around the block, longer than the straight line
    agree("walking");
    // Asking for the same place again keeps the path.
    agent->set_destination(Vec3{3.5f, 0, 0.5f});
    EXPECT_FALSE(agent->path_pending());
    for (int i = 0; i < 60; ++i) {
        f.frames(1);
        const Vec3 p = f.find("/Walker")->transform().position();
        EXPECT_FALSE(p.x > 0.01f && p.x < 0.99f && p.z > 0.01f && p.z < 0.99f) << "frame " << i;
    }
    EXPECT_TRUE(host::approx_equal(f.find("/Walker")->transform().position(), Vec3{3.5f, 0, 0.5f}));
    EXPECT_TRUE(agent->has_path());  // arrived: keeps its path, standing still
    EXPECT_EQ(agent->velocity(), Vec3{});
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    agree("arrived");
    agent->set_is_stopped(true);
    agree("stopped");
    agent->reset_path();
    EXPECT_FALSE(agent->has_path());
    agree("reset");
    EXPECT_FALSE(f.try_load(R"({"name": "T", "objects": [{"name": "A", "components": [
        {"type": "NavAgent", "hasPath": true}]}]})")
                     .empty());
}

TEST(Navigation, AnAgentStopsWithinItsStoppingDistanceAndWhenStopped) {
    Fixture f;
    f.world.set_frame_delta_us(100000);
    f.load(scene_with(""));
    auto* agent = f.get<host::NavAgent>("/Walker");
    agent->stopping_distance = 1.5f;
    agent->set_destination(Vec3{3.5f, 0, 0.5f});
    f.frames(2);
    agent->set_is_stopped(true);
    const Vec3 held = f.find("/Walker")->transform().position();
    f.frames(5);
    EXPECT_EQ(f.find("/Walker")->transform().position(), held);
    EXPECT_EQ(agent->velocity(), Vec3{});
    EXPECT_TRUE(agent->has_path());
    agent->set_is_stopped(false);
    f.frames(50);
    EXPECT_NEAR(agent->remaining_distance(), 1.5f, 1e-3f);
    EXPECT_NEAR(f.find("/Walker")->transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(agent->velocity(), Vec3{});
}

TEST(Navigation, RaysFindAnAgentWhereItWalkedTo) {
    // The agent's collider has no body, so physics counts it as static; the agent tells it of each move.
    Fixture f;
    f.world.set_frame_delta_us(100000);
    f.load(R"({"name": "S", "objects": [{"name": "Walker", "components": [
        {"type": "NavAgent", "speed": 2, "acceleration": 1000, "autoBraking": false},
        {"type": "SphereCollider"}]}]})");
    f.get<host::NavAgent>("/Walker")->set_destination(Vec3{6, 0, 0});
    f.frames(40);
    auto& physics = f.world.ensure_service<host::PhysicsService>();
    host::RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3{6, 5, 0}, Vec3{0, -1, 0}, 10.0f, host::all_layers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(physics.raycast(Vec3{0, 5, 0}, Vec3{0, -1, 0}, 10.0f, host::all_layers, hit));
}

}  // namespace
}  // namespace navigation_test
