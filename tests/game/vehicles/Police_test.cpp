/*
 * Drives the wanted level from single deaths up to a firefight with police who have left their
 * car. The table test checks the step function by itself. The WantedTest cases then send deaths
 * from health controllers through the death events to the director, and read the results from the
 * star pictures and the root objects of the world. The PoliceCarTest cases load a car with seated
 * officers, let its stop sensor meet a volume tagged carStop, and follow the officers' status from
 * Sit to Idle. Scenes refer to templates by name, so the fixture registers those before it loads
 * the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/city/GameManager.h"
#include "game/vehicles/BlastCarAndKillCivilians.h"
#include "game/vehicles/CreateAI.h"
#include "game/vehicles/DriveVehicleForAI.h"
#include "host/World.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/OfficerParts.h"
#include "packages/traffic/RoadNode.h"

namespace {

using game::BlastCarAndKillCivilians;
using game::DriveVehicleForAI;
using game::PlayerCarStatus;

// The steps fall at kills 1, 3, 7 and 9, and the kills between them change nothing. From the tenth
// kill on, each one keeps the last star and sends a single car, which the row for 50 checks far
// beyond the table.
TEST(WantedLevel, TheTableLightsStarsAndSendsCarsAtTheSetKills) {
    struct Row {
        // A star is a zero-based index into the director's four stars, so 3 is the last one, and
        // -1 means that no star is lit at this kill. The police number is the cars sent at this
        // kill, not a running total.
        int kills, star, police;
    };
    const Row rows[] = {{1, 0, 1}, {2, -1, 0}, {3, 1, 2}, {4, -1, 0}, {5, -1, 0}, {6, -1, 0},
                        {7, 2, 3}, {8, -1, 0}, {9, 3, 4}, {10, 3, 1}, {11, 3, 1}, {50, 3, 1}};
    for (const Row& r : rows) {
        const game::WantedStep s = game::wanted_step(r.kills);
        EXPECT_EQ(s.star, r.star) << r.kills;
        EXPECT_EQ(s.police, r.police) << r.kills;
    }
}

// A director with four stars, the spawner with six police nodes 40-70 m away, and people who die.
const char* scene = R"({"name": "Wanted", "assets": {"pictures": {"off": {}, "lit": {}}},
  "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [1000, 1, 1000], "center": [0, -0.5, 0]}]},
    {"name": "Stars", "children": [{"name": "S0", "components": [{"type": "Image", "picture": "off"}]},
      {"name": "S1", "components": [{"type": "Image", "picture": "off"}]},
      {"name": "S2", "components": [{"type": "Image", "picture": "off"}]},
      {"name": "S3", "components": [{"type": "Image", "picture": "off"}]}]},
    {"name": "Director", "components": [{"type": "GameManager", "policeAlertStarBlinked": "lit",
      "policeAlertStar": ["/Stars/S0", "/Stars/S1", "/Stars/S2", "/Stars/S3"]}]},
    {"name": "Target"},
    {"name": "Police", "components": [{"type": "ActivatePolice", "player": "/Target", "policeCar": {"template": "Cop"}}]},
    {"name": "Settings", "components": [{"type": "AIContoller"}]},
    {"name": "Roads", "children": [
      {"name": "P0", "position": [40, 1, 0], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]},
      {"name": "P1", "position": [-40, 1, 0], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]},
      {"name": "P2", "position": [0, 1, 50], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]},
      {"name": "P3", "position": [0, 1, -50], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]},
      {"name": "P4", "position": [60, 1, 0], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]},
      {"name": "P5", "position": [-60, 1, 0], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]}]},
    {"name": "Spawner", "components": [{"type": "CreateAI", "createVehicles": false, "createHumans": false,
      "createAggressiveHumans": false}]}
  ]})";

// Each test starts from a fresh scene with no kills, all stars showing "off" and no car. Deaths go
// through the templates' own onDead events, so the wiring is tested together with the counting.
class WantedTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        // The car is an empty object, because the tests count cars by name and need no driving or
        // officers from it.
        fx.add_template("Cop", R"({"name": "Cop"})");
        // Health reaching zero calls killCivilian through onDead, and the same component then
        // reports the death to the director.
        fx.add_template("Person", R"({"name": "Person", "components": [
          {"type": "HealthController", "onDead": [{"component": "BlastCarAndKillCivilians", "op": "killCivilian"}]},
          {"type": "BlastCarAndKillCivilians", "isHuman": true}]})");
        // It differs from Person in two places that belong together: the event calls killPolice,
        // and isPolice is set.
        fx.add_template("Officer", R"({"name": "Officer", "components": [
          {"type": "HealthController", "onDead": [{"component": "BlastCarAndKillCivilians", "op": "killPolice"}]},
          {"type": "BlastCarAndKillCivilians", "isHuman": true, "isPolice": true}]})");
        fx.load(scene);
        // One frame lets the components have their first-frame calls before any test kills
        // somebody.
        fx.frames(1);
    }
    // Looks at root objects only, so a car placed under a parent would be missed. As long as no
    // car is removed, the result is the sum of all cars sent so far.
    int cops() {
        int n = 0;
        for (host::Object* r : fx.world.roots())
            if (r->name() == "Cop") ++n;
        return n;
    }
    // Makes a fresh victim at the origin for every call, since one victim counts for one death
    // however often it is handled.
    void kill(const char* tmpl) {
        host::Object* p = host::instantiate(*fx.world.load_template(tmpl), host::Vec3{}, host::Quat{});
        // The death event runs inside this call. The tests rely on that: they read the kill count,
        // stars and cars straight afterwards without stepping a frame.
        p->get_component<pkg::shooter::HealthController>()->set_health(0);
    }
    // Gives the name of the picture the star shows now, or an empty string when it has none. The
    // index must be 0 to 3, because the image is used without a null check.
    std::string star(int k) {
        auto* i = get<host::Image>("/Stars/S" + std::to_string(k));
        return i->picture ? i->picture->name : "";
    }
    game::GameManager* director() { return get<game::GameManager>("/Director"); }
};

// Walks through eleven kills in order, so each expected car count builds on the ones before it: 1
// after the first kill, 3 after the third, 7 after the ninth and 9 after the eleventh.
TEST_F(WantedTest, KillsLightStarsAndSendPoliceOnlyAtTheSteps) {
    kill("Person");
    EXPECT_EQ(director()->totalKilledCivilian, 1);
    EXPECT_EQ(star(0), "lit");
    EXPECT_EQ(cops(), 1);
    kill("Person");
    EXPECT_EQ(cops(), 1);
    kill("Person");
    EXPECT_EQ(star(1), "lit");
    EXPECT_EQ(cops(), 3);
    // The star step cleared the nodes, so the next car gathers them afresh.
    EXPECT_EQ(get<game::CreateAI>("/Spawner")->i, 6);
    // An officer's death lights stars like any kill but sends no car.
    for (int k = 0; k < 3; ++k) kill("Person");
    // This is the seventh kill, for which the table gives star 2 and three cars. The star lights,
    // but the count of cars stays at 3 because the victim is an officer.
    kill("Officer");
    EXPECT_EQ(director()->totalKilledCivilian, 7);
    EXPECT_EQ(star(2), "lit");
    EXPECT_EQ(cops(), 3);
    kill("Person");
    kill("Person");
    EXPECT_EQ(star(3), "lit");
    // Kill eight adds nothing and kill nine adds four cars to the three already there.
    EXPECT_EQ(cops(), 7);
    kill("Person");
    kill("Person");
    EXPECT_EQ(cops(), 9);
}

// Reaches the same death by three calls, two direct ones and one through the health controller,
// and expects one kill, one car and one body from them.
TEST_F(WantedTest, ADeathHandledTwiceCountsOnceAndLeavesABodyAfterTenSeconds) {
    fx.add_template("Body", R"({"name": "Body"})");
    host::Object* p = host::instantiate(*fx.world.load_template("Person"), host::Vec3{3, 0, 4}, host::Quat{});
    auto* h = p->get_component<BlastCarAndKillCivilians>();
    // The Person template lists no body, so this victim gets one before dying. Added after the
    // death, it could come too late to be used.
    h->civilianKillObject.push_back(
        host::TemplateRef{"Body", host::Ref<host::Object>(fx.world.load_template("Body"))});
    h->killCivilian();
    h->killCivilian();
    // Zero health fires onDead, which calls killCivilian a third time on a victim already counted.
    p->get_component<pkg::shooter::HealthController>()->set_health(0);
    EXPECT_EQ(director()->totalKilledCivilian, 1);
    EXPECT_EQ(cops(), 1);
    // The victim is hidden at once but still exists until the ten seconds are over.
    EXPECT_FALSE(p->shown_self());
    // A Ref reads as empty once its object is gone, whereas the raw pointer p must not be touched
    // after the wait below.
    host::Ref<host::Object> person(p);
    fx.seconds(10.1);
    EXPECT_FALSE(person);
    int bodies = 0;
    for (host::Object* r : fx.world.roots())
        if (r->name() == "Body") {
            ++bodies;
            EXPECT_TRUE(host::approx_equal(r->transform().position(), {3, 0, 4}));
        }
    EXPECT_EQ(bodies, 1);
}

// A police car with a driver and a passenger officer, whose stop sensor stops it at a volume tagged
// "carStop".
const char* police_scene = R"({"name": "Arrival", "objects": [
    {"name": "Stop", "tag": "carStop", "position": [0, 0, 30], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 5}]},
    {"name": "Car", "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PursuitDriver", "target": "/Stop", "speed": 10, "stopDistance": 0},
      {"type": "PoliceAIEnterExit", "exitPos_1": "./ExitL", "exitPos_2": "./ExitR", "sitPosForDriver": "./SeatL",
       "sittPosForPassenger": "./SeatR", "doorLeftDriver": "./DoorL", "doorRightPassenger": "./DoorR",
       "AiVehicle": ["./Driver", "./Passenger"]}],
     "children": [{"name": "StopSensor", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "RaycastDetection", "policeCar": ".."}]},
       {"name": "SeatL", "position": [-0.4, 0.5, 0]}, {"name": "SeatR", "position": [0.4, 0.5, 0]},
       {"name": "DoorL"}, {"name": "DoorR"}, {"name": "ExitL", "position": [-2, 0, 0]}, {"name": "ExitR", "position": [2, 0, 0]},
       {"name": "Driver", "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "AIShooter", "enabled": false},
         {"type": "Animator", "defaultState": "Drive Car", "states": {"Drive Car": {"length": 0.5}}},
         {"type": "DriveVehicleForAI", "carComponents": "..", "driverSide": true, "reduceSize": true, "animator": "./",
          "characterComponents": {"rigidbody": "./", "collider": "./", "aiShooter": "./", "seatedBody": "./Seated", "shootingBody": "./Body"}}],
        "children": [{"name": "Seated"}, {"name": "Body", "shown": false}]},
       {"name": "Passenger", "components": [{"type": "Animator", "defaultState": "Drive Car", "states": {"Drive Car": {"length": 0.5}}},
         {"type": "DriveVehicleForAI", "carComponents": "..", "animator": "./"}]}]}
  ]})";

using PoliceCarTest = moxie::test::GameFixture;

// Follows one ride from the seats to the street. The order matters, as each block starts from the
// state the previous one left.
TEST_F(PoliceCarTest, OfficersRideSeatedAndGetOutOnceTheirCarStopsAtThePlayer) {
    fx.load(police_scene);
    // Both are looked up before the first frame. After that the officers hang under the seats, and
    // these paths no longer lead to them.
    host::Ref<DriveVehicleForAI> driver(get<DriveVehicleForAI>("/Car/Driver"));
    host::Ref<DriveVehicleForAI> passenger(get<DriveVehicleForAI>("/Car/Passenger"));
    EXPECT_TRUE(fx.logged("PlayerCarStatus:Sit"));
    fx.frames(2);
    EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Sit);
    // The driverSide flag picks the seat: the driver has it set and takes SeatL, the passenger
    // lacks it and takes SeatR.
    EXPECT_EQ(driver->object().parent(), find("/Car/SeatL"));
    EXPECT_EQ(passenger->object().parent(), find("/Car/SeatR"));
    EXPECT_FALSE(driver->object().get_component<pkg::shooter::AIShooter>()->enabled());
    // Child 0 is the seated body and child 1 the shooting body. Exactly one of them is to be seen,
    // and getting out swaps them.
    EXPECT_TRUE(driver->object().child(0)->shown());
    fx.seconds(0.6);
    // Scaled down once, over half a second.
    EXPECT_NEAR(driver->transform().local_scale().x, 0.85f, 1e-3f);
    // The passenger is removed before the stop: skipped.
    host::remove(&passenger->object());
    auto* car = get<game::PoliceAIEnterExit>("/Car");
    // The stop volume has radius 5 around z 30 and the sensor radius 1, so they meet when the car
    // is near z 24, about 2.4 seconds from the start at speed 10. The limit of 400 frames ends the
    // loop if they fail to meet.
    for (int k = 0; k < 400 && !car->exit; ++k) fx.frames(1);
    // The checks below make sense only for a car that has let its officers out, so the test ends
    // here otherwise.
    ASSERT_TRUE(car->exit);
    EXPECT_FALSE(get<pkg::traffic::PursuitDriver>("/Car")->enabled());
    // OutCar lasts exactly one frame, whatever the animation's progress.
    EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::CloseDoor);
    // Long enough for the door to close and the driver to go from CloseDoor to Idle.
    fx.seconds(0.4);
    EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Idle);
    EXPECT_FALSE(driver->gettingOnCar);
    // Standing free means being a root object again. Left under the seat, he would still move with
    // the car.
    EXPECT_EQ(driver->object().parent(), nullptr);
    EXPECT_TRUE(driver->object().get_component<pkg::shooter::AIShooter>()->enabled());
    // While seated he was kinematic and carried by the car; on foot he is moved by physics again.
    EXPECT_FALSE(driver->object().get_component<host::Rigidbody>()->is_kinematic);
    EXPECT_TRUE(driver->object().child(1)->shown());
    EXPECT_FALSE(driver->object().child(0)->shown());
    EXPECT_EQ(fx.world.pending_delayed_call_count(), 1u);  // RotatePlayerPos, once
    // Waits until the delayed call has run. A count of zero afterwards also shows that it did not
    // schedule itself again.
    fx.seconds(1.1);
    EXPECT_EQ(fx.world.pending_delayed_call_count(), 0u);
}

// A police car already standing in the volume around the player, its driver fully fitted as a fighter.
const char* fight_scene = R"({"name": "Fight", "objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]},
    {"name": "Player", "tag": "Player", "position": [-9, 0, 0], "components": [
      {"type": "CapsuleCollider", "center": [0, 1.1, 0]}, {"type": "HealthController", "maxHealth": 100}],
     "children": [{"name": "Stop", "tag": "carStop", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 12}]}]},
    {"name": "Car", "components": [{"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PoliceAIEnterExit", "exitPos_1": "./ExitL", "exitPos_2": "./ExitR", "sitPosForDriver": "./SeatL",
       "sittPosForPassenger": "./SeatR", "doorLeftDriver": "./DoorL", "doorRightPassenger": "./DoorR", "AiVehicle": ["./Driver"]}],
     "children": [{"name": "StopSensor", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "RaycastDetection", "policeCar": ".."}]},
       {"name": "SeatL", "position": [-0.4, 0.5, 0]}, {"name": "SeatR", "position": [0.4, 0.5, 0]},
       {"name": "DoorL"}, {"name": "DoorR"}, {"name": "ExitL", "position": [-2, 0, 0.4]}, {"name": "ExitR", "position": [2, 0, 0.4]},
       {"name": "Driver", "components": [{"type": "CapsuleCollider", "center": [0, 1.1, 0]},
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "AIShooter", "damage": 3, "fireInterval": 0.5, "canMove": false, "accuracy": 100, "enabled": false},
         {"type": "ShooterManager", "enabled": false}, {"type": "HeadTracking", "enabled": false},
         {"type": "Animator", "defaultState": "Drive Car", "states": {"Drive Car": {"length": 0.5}}},
         {"type": "DriveVehicleForAI", "carComponents": "..", "driverSide": true, "animator": "./",
          "characterComponents": {"rigidbody": "./", "collider": "./", "aiShooter": "./", "shooterManager": "./",
                                  "headTracking": "./"}}]}]}
  ]})";

// The scene needs no driving: the stop volume of radius 12 is centred 9 units from the car, so the
// sensor overlaps it from the start and the exit follows without a pursuit.
TEST_F(PoliceCarTest, OfficersOutOfTheirCarStandAtTheirExitPointsAndShootThePlayer) {
    fx.load(fight_scene);
    // Held by reference because the driver's path changes from /Car/Driver to /Driver when he gets
    // out.
    host::Ref<DriveVehicleForAI> driver(get<DriveVehicleForAI>("/Car/Driver"));
    auto* player = get<pkg::shooter::HealthController>("/Player");
    fx.seconds(0.5);
    ASSERT_TRUE(get<game::PoliceAIEnterExit>("/Car")->exit);
    EXPECT_EQ(player->health(), 100);  // seated officers do not fight
    fx.seconds(0.5);
    ASSERT_EQ(driver->playerCarStatus, PlayerCarStatus::Idle);
    // Beside the car on the ground, not inside its collider (from where he would be pushed below ground).
    EXPECT_TRUE(host::approx_equal(driver->transform().position(), find("/Car/ExitL")->transform().position(),
                                   1e-3f));
    // He is a root object by now, hence the short path. His head follows the player, although the
    // scene sets no look target for him.
    EXPECT_EQ(get<pkg::shooter::HeadTracking>("/Driver")->lookTarget.get(), &player->object());
    fx.seconds(3);
    auto* shooter = get<pkg::shooter::AIShooter>("/Driver");
    EXPECT_TRUE(shooter->sees_target());
    // The number of shots in three seconds depends on when he first sees the player, so any
    // positive number of hits will do.
    EXPECT_GT(shooter->hits(), 0);
    // Each hit takes the 3 points set in the scene, so four hits would leave 88. The equation
    // fails if a hit is counted without hurting the player, or hurts him twice.
    EXPECT_EQ(player->health(), 100 - 3 * shooter->hits());
}

}  // namespace
