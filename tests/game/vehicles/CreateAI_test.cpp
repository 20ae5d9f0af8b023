/*
 * Loads small scenes written as JSON, steps the world by frames or seconds, and checks which cars,
 * people, fighters and police cars appear, where they stand and how the counts move. The spawner
 * places objects on road nodes and the counts in the settings component rise; when a spawned root
 * is removed, its count falls again. Templates are registered before a scene is loaded, since the
 * scenes refer to them by name. A spawning pass runs in the first frame, so a test that wants a
 * kind switched off clears its flag between the load and that frame.
 */
#include "game/vehicles/CreateAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "GameFixture.h"
#include "host/World.h"
#include "host/physics.h"
#include "packages/shooter/WaypointArea.h"
#include "packages/traffic/RoadNode.h"

namespace {

using game::AIContoller;
using game::CreateAI;

// The spawner at the origin under a camera looking north (+z). Road nodes: N (north, in view, 220 m),
// S (south, behind the camera, 220 m, two-way between SP and SN), E (east, 230 m, one way), Near (south,
// 100 m), Far (south, 260 m), Lone (west, 220 m, no neighbours). Police nodes P0..P2 lie 40-70 m south.
std::string scene(const std::string& caps = R"("maxVehicles": 5, "maxHumans": 3, "maxAggresiveHumans": 2)",
                  const std::string& areas = R"(["/Areas/A0", "/Areas/A1"])") {
    // Leaves the RoadNode entry open until extra is added, so extra must be empty or begin with a
    // comma. Every node sits on layer 4, bit value 16, which the spawner's nodeMask of 22 (16 + 4
    // + 2) includes.
    auto node = [](const std::string& name, float x, float z, const std::string& extra) {
        return R"({"name": ")" + name + R"(", "layer": 4, "position": [)" + std::to_string(x) + ", 1, " +
               std::to_string(z) + R"(], "components": [{"type": "SphereCollider", "isTrigger": true},
          {"type": "RoadNode")" +
               extra + "}]}";
    };
    // The caps text is pasted into the middle of the settings component, so it must be a list of
    // fields with no comma at either end; areas must be a whole JSON array.
    return R"({"name": "Spawn", "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [1000, 1, 1000], "center": [0, -0.5, 0]}]},
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, 0], "components": [{"type": "Camera", "farClip": 2000}]},
    {"name": "Areas", "children": [{"name": "A0", "components": [{"type": "WaypointArea"}]},
                                   {"name": "A1", "components": [{"type": "WaypointArea"}]}]},
    {"name": "Settings", "components": [{"type": "AIContoller", )" +
           caps + R"(, "AIVehicles": [{"template": "Car"}], "AIHumans": [{"template": "Walker"}],
      "AggresiveHumans": [{"template": "Brawler"}], "AggresiveHumansWaypointAreas": )" +
           areas + R"(}]},
    {"name": "Police", "components": [{"type": "ActivatePolice", "player": "/Cam", "policeCar": {"template": "Cop"}}]},
    {"name": "Roads", "children": [)" +
           node("N", 0, 220, R"(, "previousNode": "/Roads/S", "nextNode": "/Roads/E")") + "," +
           node("S", 0, -220, R"(, "previousNode": "/Roads/SP", "nextNode": "/Roads/SN")") + "," +
           node("SP", -40, -230, "") + "," + node("SN", 40, -230, "") + "," +
           node("E", 230, -10, R"(, "mode": "OneWay", "previousNode": "/Roads/S", "nextNode": "/Roads/N")") +
           "," + node("Near", 0, -100, R"(, "nextNode": "/Roads/S")") + "," +
           node("Far", 0, -262, R"(, "nextNode": "/Roads/S")") + "," + node("Lone", -220, 0, "") + "," +
           node("P0", 0, -40, "") + "," + node("P1", 10, -60, "") + "," + node("P2", -10, -70, "") + R"(]},
    {"name": "Spawner", "components": [{"type": "CreateAI", "nodeMask": 22, "createHumans": false, "createAggressiveHumans": false}]}
  ]})";
}

// Registers the templates that the scenes name and offers lookups for the spawner, the settings
// and the spawned roots. Spawned objects are looked up by name among the world's roots, because
// several of them share one name.
class CreateAITest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        // Speed 0 and a kinematic body without gravity keep each car where it was placed, so
        // positions can be compared exactly. The clear distance of 400 lies well beyond the outer
        // ring limit of 250, so a new car is not taken away at once.
        fx.add_template("Car", R"({"name": "Car", "tag": "Vehicle", "components": [
          {"type": "BoxCollider", "size": [2, 1.5, 4]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "TrafficCarDriver", "speed": 0}, {"type": "DestroyAIOnDistance", "clearDistance": 400}]})");
        fx.add_template("Walker",
                        R"({"name": "Walker", "tag": "Human", "components": [{"type": "CapsuleCollider"},
          {"type": "DestroyAIOnDistance", "clearDistance": 400}]})");
        fx.add_template("Brawler",
                        R"({"name": "Brawler", "tag": "Human", "components": [{"type": "CapsuleCollider"},
          {"type": "StreetFighterAI"}, {"type": "DestroyAIOnDistance", "clearDistance": 400}]})");
        // Speed 0 again, so the position and heading read later are those given at the spawn.
        fx.add_template("Cop", R"({"name": "Cop", "components": [{"type": "PursuitDriver", "speed": 0}]})");
    }
    CreateAI* spawner() { return get<CreateAI>("/Spawner"); }
    AIContoller* settings() { return get<AIContoller>("/Settings"); }
    // An object marked for removal can still be listed among the roots, so those are skipped;
    // otherwise a removed car would be counted or removed a second time.
    std::vector<host::Object*> roots_named(std::string_view name) {
        std::vector<host::Object*> out;
        for (host::Object* r : fx.world.roots())
            if (r->name() == name && !r->pending_removal()) out.push_back(r);
        return out;
    }
    // The 5 m tolerance leaves room for the sideways lane shift, which moves a car off the node's
    // exact position. Gives null when no car is that close.
    pkg::traffic::TrafficCarDriver* car_near(host::Vec3 p) {
        for (host::Object* c : roots_named("AIVehicle"))
            if (host::distance(c->transform().position(), p) < 5.0f)
                return c->get_component<pkg::traffic::TrafficCarDriver>();
        return nullptr;
    }
};

// Checks the choice of nodes in one scene that holds a node for each reason to refuse. SP and SN
// lie about 233 m away, inside the ring, but have no neighbours either, so the expected total
// stays at 2.
TEST_F(CreateAITest, CarsComeOnlyOnUnseenNodesOfTheRingThatLeadSomewhere) {
    fx.load(scene());
    fx.frames(1);
    // S (behind the camera) and E (beside it) get cars; N is in view, Near and Far outside the ring,
    // Lone leads nowhere; the police nodes are too near.
    EXPECT_EQ(settings()->currentVehicles, 2);
    EXPECT_EQ(roots_named("AIVehicle").size(), 2u);
    // Height 0.5 is the ground's top at 0 plus the half unit; the node itself is at height 1.
    EXPECT_NE(car_near({0, 0.5f, -220}), nullptr);
    EXPECT_EQ(car_near({0, 0.5f, 220}), nullptr);
    EXPECT_EQ(car_near({-220, 0.5f, 0}), nullptr);
    // On the ground below the node, half a unit up.
    EXPECT_EQ(spawner()->vehicleTimer, spawner()->InstantiateTime);
    // A node with a car within 25 m gets no second one, pass after pass.
    fx.seconds(2.1);
    // 2.1 s is long enough for another pass, and the cap of 5 still has room, so only the cars
    // already standing on S and E keep the count at 2.
    EXPECT_EQ(settings()->currentVehicles, 2);
}

// Calls InstantiateVehicle directly on one two-way and one one-way node and checks that lane,
// status, next node and position agree. The cap of 50 is above the 32 cars made in 16 rounds, so
// it cannot limit the test.
TEST_F(CreateAITest, TwoWayNodesDrawBothDirectionsAndOneWayNodesAlwaysTakeTheRightLane) {
    fx.load(scene(R"("maxVehicles": 50, "maxHumans": 3, "maxAggresiveHumans": 2)"));
    // Switched off before the first frame, so that the cars found below are just those the test
    // asks for.
    spawner()->createVehicles = false;
    fx.frames(1);
    auto* S = get<pkg::traffic::RoadNode>("/Roads/S");
    auto* E = get<pkg::traffic::RoadNode>("/Roads/E");
    std::set<std::string> two_way;
    for (int k = 0; k < 16; ++k) {
        // Clears the last round's cars before the next two are made, and the frame after it lets
        // the removal finish, so each round looks at fresh cars on empty nodes.
        for (host::Object* c : roots_named("AIVehicle")) host::remove(c);
        fx.frames(1);
        spawner()->InstantiateVehicle(S);
        spawner()->InstantiateVehicle(E);
        for (host::Object* c : roots_named("AIVehicle")) {
            auto* d = c->get_component<pkg::traffic::TrafficCarDriver>();
            if (d->currentNode.get() == S) {
                // The lane decides the rest: a left-lane car heads for nextNode (SN) with
                // randomWay 1, a right-lane car for previousNode (SP) with randomWay 2.
                const bool left = d->lane == pkg::traffic::Lane::Left;
                EXPECT_EQ(d->status, left ? "NextPoint" : "PreviousPoint");
                EXPECT_EQ(d->nextNode.get(), get<pkg::traffic::RoadNode>(left ? "/Roads/SN" : "/Roads/SP"));
                EXPECT_EQ(spawner()->randomWay, left ? 1 : 2);
                // Shifted a full lane width sideways.
                EXPECT_NEAR(host::distance(c->transform().position(), {0, 0.5f, -220}), S->laneWidth, 1e-3f);
                two_way.insert(d->status);
            } else {
                EXPECT_EQ(d->currentNode.get(), E);
                EXPECT_EQ(d->lane, pkg::traffic::Lane::Right);
                EXPECT_EQ(d->status, "PreviousPoint");
                EXPECT_EQ(d->nextNode.get(), get<pkg::traffic::RoadNode>("/Roads/N"));
                // A one-way node moves its car by at most half a lane, where the two-way node
                // above moves it by a whole one.
                EXPECT_LE(host::distance(c->transform().position(), {230, 0.5f, -10}),
                          E->laneWidth * 0.5f + 1e-3f);
            }
        }
    }
    // The direction is drawn at random, so 16 rounds are used to make it very unlikely that one of
    // the two never comes up.
    EXPECT_EQ(two_way.size(), 2u);
}

// Follows the count through a spawn, a despawn by distance, a new spawn and a direct removal. Both
// S and E could take a car, so a count of 1 shows that the cap held.
TEST_F(CreateAITest, TheCapHoldsUntilADespawnAndEveryRootLowersItsCountOnce) {
    fx.load(scene(R"("maxVehicles": 1, "maxHumans": 3, "maxAggresiveHumans": 2)"));
    fx.frames(1);
    ASSERT_EQ(settings()->currentVehicles, 1);
    host::Object* car = roots_named("AIVehicle").front();
    // Hidden by another path (a swap, a wreck): still far and unseen, so it goes, once.
    car->set_shown(false);
    // 600 m is past the template's clear distance of 400, and negative z is behind the camera, so
    // both conditions for a despawn are met.
    car->transform().set_position({0, 0, -600});
    fx.frames(2);
    EXPECT_EQ(settings()->currentVehicles, 0);
    EXPECT_EQ(settings()->tracked(), 0u);
    // Waits for the next pass, which may fill the place that the despawn gave back.
    fx.seconds(2.1);
    ASSERT_EQ(settings()->currentVehicles, 1);
    // Removed some other way (killed, blown up): the count falls once and never below 0.
    host::remove(roots_named("AIVehicle").front());
    fx.frames(2);
    EXPECT_EQ(settings()->currentVehicles, 0);
    // Starts from a known 0, so that a late second decrement for the same car would show as -1.
    settings()->currentVehicles = 0;
    fx.frames(2);
    EXPECT_GE(settings()->currentVehicles, 0);
}

// Moves one car to the same distance in front of the camera and then behind it, so that being seen
// is the only thing that differs between staying and going.
TEST_F(CreateAITest, ASeenOrNearRootStays) {
    fx.load(scene(R"("maxVehicles": 1, "maxHumans": 3, "maxAggresiveHumans": 2)"));
    fx.frames(1);
    host::Object* car = roots_named("AIVehicle").front();
    // With the template's 400 the car would count as near at 300 m in both places; 150 makes it
    // far in both.
    car->get_component<game::DestroyAIOnDistance>()->clearDistance = 150;
    // Far but in front of the camera.
    car->transform().set_position({0, 0.5f, 300});
    fx.frames(3);
    EXPECT_EQ(roots_named("AIVehicle").size(), 1u);
    car->transform().set_position({0, 0.5f, -300});
    // Three frames are enough for the despawn and too short for the next pass, so no new car takes
    // the free place before the check.
    fx.frames(3);
    EXPECT_EQ(roots_named("AIVehicle").size(), 0u);
}

// Runs people first and fighters second, each with the other kinds switched off, so each count can
// be compared with its own cap.
TEST_F(CreateAITest, PeopleAndFightersRespectCapsClearanceAndWaypointAreas) {
    fx.load(scene());
    spawner()->createVehicles = false;
    spawner()->createHumans = true;
    fx.frames(1);
    EXPECT_EQ(settings()->currentHumans, 1);
    // About 82 s in all, so that it is the cap of 3 and not the running time that bounds the
    // count.
    for (int k = 0; k < 40; ++k) fx.seconds(2.05);
    EXPECT_LE(settings()->currentHumans, 3);
    // The count must match the walkers really present, not just stay under the cap.
    EXPECT_EQ(static_cast<int>(roots_named("Walker").size()), settings()->currentHumans);

    spawner()->createHumans = false;
    spawner()->createAggressiveHumans = true;
    for (int k = 0; k < 20; ++k) fx.seconds(2.05);
    // Fails here if no fighter came, since the loop over the areas below would otherwise pass
    // without checking anything.
    ASSERT_GT(settings()->currentAggressiveHumans, 0);
    EXPECT_LE(settings()->currentAggressiveHumans, 2);
    // Only the second area is ever drawn.
    for (host::Object* b : roots_named("Brawler"))
        EXPECT_EQ(b->get_component<pkg::shooter::StreetFighterAI>()->waypointArea.get(),
                  get<pkg::shooter::WaypointArea>("/Areas/A1"));
}

// Covers two kinds of missing data. Fighters are given an area from the second entry on, so a list
// of one has none to give and no fighter is made.
TEST_F(CreateAITest, FewerThanTwoAreasOrNoTemplatesSpawnNothingAndCountNothing) {
    fx.load(scene(R"("maxVehicles": 5, "maxHumans": 3, "maxAggresiveHumans": 2)", R"(["/Areas/A0"])"));
    spawner()->createVehicles = false;
    spawner()->createAggressiveHumans = true;
    fx.seconds(5);
    EXPECT_EQ(settings()->currentAggressiveHumans, 0);
    EXPECT_TRUE(roots_named("Brawler").empty());
    // S and E would still take cars, so with the list emptied it is the missing template that
    // keeps the count at 0.
    settings()->AIVehicles.clear();
    spawner()->createVehicles = true;
    fx.seconds(3);
    EXPECT_EQ(settings()->currentVehicles, 0);
}

// Asks for police cars one at a time. P0, P1 and P2 are about 40, 61 and 71 m away, and a node
// already used in the round is not used again until the round is over.
TEST_F(CreateAITest, PoliceCarsUseDistinctNodesUntilAllAreUsedAndFaceThePlayer) {
    fx.load(scene());
    spawner()->createVehicles = false;
    fx.frames(1);
    std::vector<host::Vec3> spots;
    for (int k = 0; k < 3; ++k) spawner()->SpwanPoliceCar(1);
    EXPECT_EQ(spawner()->i, 3);
    auto cops = roots_named("Cop");
    ASSERT_EQ(cops.size(), 3u);
    std::set<std::pair<int, int>> places;
    for (host::Object* c : cops) {
        const host::Vec3 p = c->transform().position();
        // Whole metres are enough to tell the three nodes apart, and a set drops repeats, so a
        // node used twice would leave fewer than three places.
        places.insert({static_cast<int>(p.x), static_cast<int>(p.z)});
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
        // Facing the player (the camera at the origin).
        const host::Vec3 to = host::normalized(host::Vec3{-p.x, 0, -p.z});
        // The limit is tight enough to catch a car that simply faces north: at P1 (10, -60) that
        // would give 60 / 60.8 = 0.986, below 0.99.
        EXPECT_GT(host::dot(c->transform().forward(), to), 0.99f);
        EXPECT_EQ(c->get_component<pkg::traffic::PursuitDriver>()->target.get(), find("/Cam"));
    }
    EXPECT_EQ(places.size(), 3u);
    // The fourth starts a new round.
    spawner()->SpwanPoliceCar(1);
    // The buffer holds the nodes used in the current round. It was full after three cars, so it is
    // emptied and then takes the fourth car's node, which leaves 1.
    EXPECT_EQ(spawner()->buffer.size(), 1u);
    EXPECT_EQ(roots_named("Cop").size(), 4u);
}

// Checks the empty case: the candidate list is empty, the draw gives -1 instead of an index, and
// no car is made.
TEST_F(CreateAITest, NoNodeInThePoliceRingMakesNoPoliceCar) {
    fx.load(scene());
    // From z = 400 the nearest node is N, 180 m away, and P0 is 440 m away.
    find("/Spawner")->transform().set_position({0, 0, 400});
    fx.frames(1);
    spawner()->SpwanPoliceCar(1);
    EXPECT_TRUE(spawner()->Nodess.empty());
    EXPECT_EQ(spawner()->GetRandomValue(), -1);
    EXPECT_TRUE(roots_named("Cop").empty());
}

// Nodes all round the spawner, some on layers outside the mask, some high above it (farther than they look
// from above), one with its collider off, one with two colliders, one shown only after the load: the pass
// places its cars on the ring's nodes exactly as a sphere search of the colliders lists them.
TEST_F(CreateAITest, TheRingPassFindsTheNodesASphereSearchFindsInItsOrder) {
    std::string nodes;
    for (int k = 0; k < 72; ++k) {
        const float a = static_cast<float>(k) * 0.0872665f;  // 5 degrees
        // Every fifth node 180 m up and 120 m out: 216 m away, though nearer than 200 m seen from above.
        const bool high = k % 5 == 0;
        // Low nodes get radii from 190 to 259, so some fall short of the ring and some beyond it.
        // Neighbouring low nodes differ by 37 or 33 m, more than the 25 m kept clear around a car,
        // so one car does not block the next node.
        const float r = high ? 120.0f : 190.0f + static_cast<float>((k * 37) % 70);
        const float y = high ? 180.0f : 1.0f;
        // Layer 0 has bit value 1, which is not in the mask of 22; layers 4 and 1 have 16 and 2,
        // which are.
        const int layer = k % 3 == 0 ? 0 : (k % 3 == 1 ? 4 : 1);
        std::string extra = k == 9 ? R"(, {"type": "BoxCollider", "isTrigger": true})" : "";
        // Node 7 is on layer 4 at radius 190 + 259 % 70 = 239, so only its disabled collider keeps
        // it out.
        const std::string collider =
            k == 7 ? R"({"type": "SphereCollider", "isTrigger": true, "enabled": false})"
                   : R"({"type": "SphereCollider", "isTrigger": true})";
        nodes += std::string(k ? "," : "") + R"({"name": "R)" + std::to_string(k) + R"(", "layer": )" +
                 std::to_string(layer) + (k == 13 ? R"(, "shown": false)" : "") + R"(, "position": [)" +
                 std::to_string(r * std::cos(a)) + ", " + std::to_string(y) + ", " +
                 std::to_string(r * std::sin(a)) + R"(], "components": [)" + collider + extra +
                 R"(, {"type": "RoadNode", "mode": "OneWay", "nextNode": "/Roads/R)" +
                 std::to_string((k + 1) % 72) + R"("}]})";
    }
    fx.load(R"({"name": "Ring", "objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [1000, 1, 1000], "center": [0, -0.5, 0]}]},
      {"name": "Settings", "components": [{"type": "AIContoller", "maxVehicles": 1000, "AIVehicles": [{"template": "Car"}]}]},
      {"name": "Roads", "children": [)" +
            nodes + R"(]},
      {"name": "Spawner", "position": [3, 0, -2], "components": [{"type": "CreateAI", "nodeMask": 22, "offsetDistance": 0,
        "createVehicles": false, "createHumans": false, "createAggressiveHumans": false}]}]})");
    fx.frames(1);
    // Shown before the reference search, so that the search and the pass see the same nodes.
    find("/Roads/R13")->set_shown(true);
    std::vector<pkg::traffic::RoadNode*> expected;
    const host::Vec3 here = find("/Spawner")->transform().position();
    // The radius of 300 takes in the whole ring. The exact limits are applied below to the
    // distance of the object's position, since the search also reports colliders that merely touch
    // the sphere.
    for (host::Collider* c : host::physics().overlap_sphere(here, 300.0f, 22u)) {
        const float d = host::distance(c->object().transform().position(), here);
        auto* node = c->object().get_component<pkg::traffic::RoadNode>();
        if (d > 200.0f && d < 250.0f && node) expected.push_back(node);
    }
    // Guards against a layout where both lists are nearly empty and the comparison proves little.
    ASSERT_GT(expected.size(), 10u);
    spawner()->createVehicles = true;
    fx.frames(1);
    std::vector<pkg::traffic::RoadNode*> placed;
    for (host::Object* c : roots_named("AIVehicle"))
        placed.push_back(c->get_component<pkg::traffic::TrafficCarDriver>()->currentNode.get());
    // Comparing vectors checks the order as well as the set: the cars, in root order, must follow
    // the order in which the search listed their nodes.
    EXPECT_EQ(placed, expected);
}

}  // namespace
