/*
 * Checks three things around the player's vehicle and map: radar icons, the route line to an
 * objective, and the damage that cars and fires deal or take. Each test loads a small scene from
 * text, changes positions, visibility or velocity, and steps frames so that the components can
 * react before it reads the result. The radar tests share a scene builder and a fixture that moves
 * the tracked object, while the others use the plain game fixture. Objects expected to vanish are
 * held through references, which read as empty after removal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameFixture.h"
#include "game/vehicles/Mapline.h"
#include "game/vehicles/VechicleHit.h"
#include "host/World.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/shooter/HealthController.h"
#include "packages/traffic/RoadNode.h"

namespace {

using game::MapCanvasController;
using game::MapMarker;

// A radar of inner radius 50 (a 100 x 120 rectangle) around the player at the origin, one tracked object.
std::string radar(const std::string& settings, const std::string& children = R"(
      {"name": "Inner", "components": [{"type": "InnerMap"}, {"type": "ScreenRect", "size": [100, 120]}],
       "children": [{"name": "Group", "components": [{"type": "MarkerGroup"}]}]},
      {"name": "Arrow", "components": [{"type": "MapArrow"}]})") {
    // The settings text lands directly behind the player entry, so a non-empty one must begin with
    // a comma. The children text replaces the whole list between the brackets, which lets a test
    // leave out the parts the radar looks for.
    return R"({"name": "Radar", "assets": {"pictures": {"dot": {}}}, "objects": [
    {"name": "Player", "rotation": [0, 30, 0]},
    {"name": "Map", "components": [{"type": "ScreenRect"}, {"type": "MapCanvasController", "player": "/Player")" +
           settings + R"(}], "children": [)" + children + R"(]},
    {"name": "Thing", "components": [{"type": "MapMarker", "markerSprite": "dot", "markerSize": 10}]}]})";
}

class RadarTest : public moxie::test::GameFixture {
protected:
    MapMarker* marker() { return get<MapMarker>("/Thing"); }
    // Null means that the marker has no icon at all, which differs from an icon that exists but is
    // hidden.
    host::Object* icon() { return marker()->markerImage ? &marker()->markerImage->object() : nullptr; }
    // Steps one frame after the move, because the radar places its icons during a frame.
    void put(host::Vec3 p) {
        find("/Thing")->transform().set_position(p);
        fx.frames(1);
    }
};

// Within range the icon's radius is distance / (radarDistance * scale) * 45, with a radar distance
// of 10 by default. At 5 this gives 22.5, and at 15 with scale 2 it gives 15 / 20 * 45 = 33.75.
// Beyond the range, icons that are not hidden stay on the edge and fade toward maxRadarDistance:
// 15 lies halfway between 10 and 20 and gives 0.5, while 19 would give 0.1 and is held at 0.3.
TEST_F(RadarTest, MarkersSitAtTheirDistanceOnTheEdgeOrFadeOrHide) {
    struct Case {
        const char* settings;
        host::Vec3 at;
        bool shown;
        float radius;  // distance of the icon from the centre
        float alpha;
    };
    // Inner radius 50, marker size 10: the edge is 45 from the centre.
    const Case cases[] = {
        {"", {0, 0, 5}, true, 22.5f, 1.0f},
        {"", {10, 0, 0}, true, 45.0f, 1.0f},  // exactly at the radar distance: on the edge
        {"", {10.01f, 0, 0}, false, 0, 0},    // just beyond: hidden by default
        {R"(, "hideOutOfRadius": false, "maxRadarDistance": 20)", {15, 0, 0}, true, 45.0f, 0.5f},
        {R"(, "hideOutOfRadius": false, "maxRadarDistance": 20)",
         {19, 0, 0},
         true,
         45.0f,
         0.3f},  // not below 0.3
        {R"(, "hideOutOfRadius": false, "maxRadarDistance": 20)", {21, 0, 0}, false, 0, 0},
        {R"(, "hideOutOfRadius": false, "maxRadarDistance": 20, "useOpacity": false)",
         {15, 0, 0},
         true,
         45.0f,
         1.0f},
        {R"(, "scale": 2)", {15, 0, 0}, true, 33.75f, 1.0f},
        {R"(, "radarDistance": 0)", {0, 0, 0}, false, 0, 0},  // no range: nothing shows, no division
        {"", {0, 3, 0}, true, 0.0f, 1.0f},                    // straight above: the centre, no NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " at x " + std::to_string(c.at.x));
        // Loading anew for every row keeps the settings and icon of one case from reaching the
        // next.
        fx.load(radar(c.settings));
        fx.frames(1);
        put(c.at);
        fx.frames(1);
        // The icon must exist even in the rows where it is hidden; those test visibility, not
        // creation.
        ASSERT_NE(icon(), nullptr);
        EXPECT_EQ(icon()->shown(), c.shown);
        // Rows for hidden icons hold zeros for radius and alpha, which are not compared.
        if (!c.shown) continue;
        const host::Vec3 p = icon()->transform().local_position();
        // An object straight above the player has no horizontal direction, so normalising that
        // offset would divide zero by zero.
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        // Comparing the length alone keeps the player's 30 degree turn out of the expected values.
        EXPECT_NEAR(host::length(p), c.radius, 1e-3f);
        EXPECT_NEAR(marker()->markerImage->color.a, c.alpha, 1e-3f);
    }
}

TEST_F(RadarTest, TheArrowTurnsAgainstThePlayerAndIconsStayUpright) {
    fx.load(radar(""));
    put({0, 0, 5});
    // The player is turned by 30 degrees, and the opposite turn reads as 360 - 30 = 330.
    EXPECT_NEAR(find("/Map/Arrow")->transform().local_euler().z, 330.0f, 1e-2f);
    EXPECT_TRUE(host::approx_equal(icon()->transform().local_rotation(), host::Quat{}));
}

// Covers both ways a tracked object can go away: hiding keeps the icon for later use, removal
// takes it along.
TEST_F(RadarTest, AHiddenTrackedObjectHidesItsIconAndARemovedOneRemovesIt) {
    fx.load(radar(""));
    put({0, 0, 5});
    ASSERT_TRUE(icon()->shown());
    host::Ref<host::Object> ic(icon());
    find("/Thing")->set_shown(false);
    // No frame is stepped in between, so the icon has to disappear together with its object and
    // not at the next radar update.
    EXPECT_FALSE(ic->shown());
    find("/Thing")->set_shown(true);
    fx.frames(1);
    EXPECT_TRUE(ic->shown());
    host::remove(find("/Thing"));
    // Removal is carried out at the end of a frame, so the icon can be gone only after this step.
    fx.frames(1);
    EXPECT_FALSE(ic);
}

// The only child is an empty object, so the radar finds none of its parts and has to keep running
// without them.
TEST_F(RadarTest, MissingChildrenAreReportedAndNoMinimapRemovesOnlyTheIcon) {
    fx.load(radar("", R"({"name": "Empty"})"));
    EXPECT_TRUE(fx.logged("InnerMap component is missing from children"));
    EXPECT_TRUE(fx.logged("MapArrow component is missing from children"));
    // The expected text must match the logged message letter for letter, including its spelling.
    EXPECT_TRUE(fx.logged("MerkerGroup component is missing. It must be a child of InnerMap"));
    put({0, 0, 5});
    fx.frames(2);
    // The tracked object stays; it has no icon to show.
    ASSERT_NE(find("/Thing"), nullptr);
    EXPECT_TRUE(find("/Thing")->shown());
    EXPECT_EQ(icon(), nullptr);
}

using VehicleWorld = moxie::test::GameFixture;

// The route line over a walkable square with a wall across its middle that leaves a gap at one end.
const char* route_scene = R"({"name": "Route", "objects": [
    {"name": "Ground", "components": [{"type": "NavSurface", "cellSize": 1, "min": [-20, 0, -20], "max": [20, 0, 20],
      "blocked": [{"center": [-5, 0, 0], "size": [30, 1, 2]}, {"center": [0, 0, 15], "size": [2, 1, 2]}]}]},
    {"name": "Walker", "components": [{"type": "activePlayer", "mapLinePoint": "./Anchor", "mapLine": "/Line"}],
     "position": [-10, 0, -10], "children": [{"name": "Anchor", "shown": false}]},
    {"name": "Car", "shown": false, "components": [{"type": "activePlayer", "mapLinePoint": "./Anchor", "mapLine": "/Line"}],
     "position": [5, 0, -10], "children": [{"name": "Anchor", "shown": false}]},
    {"name": "Line", "components": [{"type": "LineDrawer"}, {"type": "Mapline"}]},
    {"name": "GoalA", "position": [-10, 0, 10], "shown": false,
     "components": [{"type": "mapLineHandler", "Target": "./", "mapLineObject": "/Line"}]},
    {"name": "GoalB", "position": [10, 0, 10], "shown": false,
     "components": [{"type": "mapLineHandler", "Target": "./", "mapLineObject": "/Line"}]},
    {"name": "Walled", "position": [0, 0, 15], "shown": false,
     "components": [{"type": "mapLineHandler", "Target": "./", "mapLineObject": "/Line"}]}]})";

// The wall covers x from -20 to 10 on a surface that ends at x 20, so each route across the middle
// must pass through the gap on the right.
TEST_F(VehicleWorld, TheRouteLineFollowsTheObjectiveAndStartsAtTheActiveBody) {
    fx.load(route_scene);
    fx.frames(2);
    // The line object starts as a root and is moved under the anchor of the active body, so its
    // path shows whose line it is.
    auto* line = get<host::LineDrawer>("/Walker/Anchor/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(shown("/Walker/Anchor"));
    EXPECT_EQ(line->point_count(), 0);
    find("/GoalA")->set_shown(true);
    fx.frames(2);
    // A straight line would have two points; the detour needs more. Stopping here on failure also
    // keeps the next line from asking for a point of an empty line.
    ASSERT_GT(line->point_count(), 2);  // round the wall
    // The surface has cells of size 1, so an end point may lie about half a cell from the exact
    // goal.
    EXPECT_TRUE(host::approx_equal(line->point(line->point_count() - 1), {-10, 0, 10}, 0.6f));
    // Another objective redraws toward it; disabling it clears the line.
    find("/GoalA")->set_shown(false);
    fx.frames(1);
    EXPECT_EQ(line->point_count(), 0);
    find("/GoalB")->set_shown(true);
    fx.frames(1);
    // The route ends near GoalB, which shows that nothing of the cleared route to GoalA is left at
    // its end.
    EXPECT_TRUE(host::approx_equal(line->point(line->point_count() - 1), {10, 0, 10}, 0.6f));
    // Getting into the car moves the line's start to the car's anchor.
    find("/Car")->set_shown(true);
    fx.frames(1);
    // The line is looked up again under the car's anchor. Finding it there proves that it was
    // moved away from the walker.
    line = get<host::LineDrawer>("/Car/Anchor/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(host::approx_equal(line->point(0), {5, 0, -10}, 0.6f));
    // An objective that cannot be reached draws nothing.
    find("/GoalB")->set_shown(false);
    // This goal stands in the middle of a blocked square of side 2, so no walkable cell leads to
    // it.
    find("/Walled")->set_shown(true);
    fx.frames(1);
    EXPECT_EQ(line->point_count(), 0);
}

// ---- car damage -----------------------------------------------------------------------------------------

TEST_F(VehicleWorld, CarsHurtWhatTheyHitHardEnoughAndPedestriansStaggerOnce) {
    fx.load(R"({"name": "Hit", "objects": [
      {"name": "Car", "tag": "PlayerCar", "position": [0, 0, -5], "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]},
        {"type": "Rigidbody", "useGravity": false},
        {"type": "VechicleHit", "collisionMethod": "collision", "tags": ["Human"], "damage": {"damage": 40}}]},
      {"name": "Walker", "tag": "Human", "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "HealthController"},
        {"type": "PedestrianController"}, {"type": "HitDetection"}]}]})");
    auto* body = get<host::Rigidbody>("/Car");
    auto* health = get<pkg::shooter::HealthController>("/Walker");
    auto* bump = get<game::HitDetection>("/Walker");
    auto* walker = get<pkg::traffic::PedestrianController>("/Walker");
    // Runs the car into the walker at the given speed. The loop also ends after 60 frames, because
    // the kinematic walker can stop the car before it reaches z -1. Moving the car far away and
    // stepping three frames ends the contact, so that the next call makes a new collision.
    auto hit_at = [&](float speed) {
        find("/Car")->transform().set_position({0, 0, -5});
        body->velocity = {0, 0, speed};
        for (int k = 0; k < 60 && find("/Car")->transform().position().z < -1; ++k) fx.frames(1);
        fx.frames(2);
        body->velocity = {};
        find("/Car")->transform().set_position({0, 0, -30});
        fx.frames(3);
    };
    // At 5 m/s: no damage (6 or less), a stagger (3 or more).
    hit_at(5);
    EXPECT_EQ(health->health(), 100);
    EXPECT_EQ(bump->civilianHealth, 50);
    EXPECT_TRUE(walker->slow);
    EXPECT_TRUE(fx.logged("relativeVelocity5"));
    // The stagger lasts about five seconds, after which the walker runs.
    fx.seconds(5.1);
    EXPECT_TRUE(walker->run);
    // By now the run is over too, and the walker is back to normal before the second bump.
    fx.seconds(20);
    EXPECT_FALSE(walker->run);
    EXPECT_FALSE(walker->slow);
    // A second bump: no stagger; at 10 m/s it hurts.
    hit_at(10);
    EXPECT_EQ(bump->civilianHealth, 50);
    EXPECT_FALSE(walker->slow);
    // The speed of 10 is above the damage limit of 6, so the full 40 points come off: 100 - 40 =
    // 60.
    EXPECT_EQ(health->health(), 60);
}

TEST_F(VehicleWorld, ContinuousDamageHitsEveryHalfSecondAndDropsGoneTargets) {
    fx.load(R"({"name": "Burn", "objects": [
      {"name": "Fire", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "VechicleHit", "continuousDamage": true, "tags": ["Human"], "damage": {"damage": 5}}]},
      {"name": "A", "tag": "Human", "components": [{"type": "CapsuleCollider"}, {"type": "HealthController"}]},
      {"name": "B", "tag": "Human", "components": [{"type": "CapsuleCollider"}, {"type": "HealthController"}]}]})");
    // The fire learns of its targets through trigger contacts, which need some frames to arrive.
    fx.frames(3);
    auto* hit = get<game::VechicleHit>("/Fire");
    ASSERT_EQ(hit->targets.size(), 2u);
    fx.seconds(1.0);
    const int after_one = get<pkg::shooter::HealthController>("/A")->health();
    // Two hits of 5 points each leave 90.
    EXPECT_EQ(after_one, 90);  // at 0 and 0.5 s
    // Neither target walks out of the fire: one is removed and the other loses its collider. The
    // list has to drop both all the same.
    host::remove(find("/B"));
    get<host::Collider>("/A")->set_enabled(false);
    // Longer than the half second between hits, so another one falls due in this time. Health
    // staying at 90 shows that A was dropped before it.
    fx.seconds(0.6);
    EXPECT_TRUE(hit->targets.empty());
    EXPECT_EQ(get<pkg::shooter::HealthController>("/A")->health(), 90);
}

// The car's own count starts at 50 and falls by a tenth of each hit: 400 takes 40 and leaves 10,
// and the following 100 is enough to wreck it.
TEST_F(VehicleWorld, ACarCountedDownToOneLeavesAWreckForTwoSeconds) {
    fx.add_template("Wreck", R"({"name": "Wreck"})");
    fx.load(R"({"name": "Wreck", "objects": [{"name": "Car", "position": [4, 0, 2], "components": [
      {"type": "CarDamageScripts", "DamageCar": {"template": "Wreck"}, "mainParent": "/Car"}]}]})");
    auto* car = get<game::CarDamageScripts>("/Car");
    EXPECT_EQ(car->Damage, 50);
    pkg::shooter::DamageInfo hit;
    hit.damage = 400;
    pkg::shooter::apply_damage(*find("/Car"), hit);
    EXPECT_EQ(car->Damage, 10);
    hit.damage = 100;
    pkg::shooter::apply_damage(*find("/Car"), hit);
    fx.frames(1);
    EXPECT_FALSE(shown("/Car"));
    host::Object* wreck = nullptr;
    // The scene is called Wreck as well, but only objects are searched here, so a match must come
    // from the template.
    for (host::Object* r : fx.world.roots())
        if (r->name() == "Wreck") wreck = r;
    ASSERT_NE(wreck, nullptr);
    EXPECT_TRUE(host::approx_equal(wreck->transform().position(), {4, 0, 2}));
    host::Ref<host::Object> w(wreck);
    // Slightly more than the wreck's two seconds; the reference then reads as empty, while the raw
    // pointer would dangle.
    fx.seconds(2.1);
    EXPECT_FALSE(w);
}

}  // namespace
