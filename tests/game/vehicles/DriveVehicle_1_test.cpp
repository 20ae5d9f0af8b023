/*
 * Puts a player in a vehicle's handle volume, holds or releases the control key, and steps the
 * world while checking each stage of getting in, sitting and getting out. The vehicle text is
 * slotted into a shared scene, so the same player, cameras and screens serve the parked car, the
 * traffic car, the bike and the bare volume. Progress is read from the car or bike status of the
 * DriveVehicle_1 component, and the helpers wait for a status instead of counting frames. The key
 * must be released once an entry has begun, or the exit starts by itself from the seat. The last
 * test uses its own scene for the volume that ends a drive.
 */
#include "game/vehicles/DriveVehicle_1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/vehicles/CarComponents_1.h"
#include "game/vehicles/GetOutCar.h"
#include "game/vehicles/PlayerIKpos.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/input.h"
#include "host/physics.h"
#include "packages/hud/HudNavigation.h"
#include "packages/vehicle/BikeController.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/ControlHub.h"
#include "packages/vehicle/VehicleSceneManager.h"

namespace {

using game::DriveVehicle_1;
using game::PlayerBikeStatus;
using game::PlayerCarStatus;

// The player stands in the handle volume of whichever vehicle the test puts at the origin: a parked car,
// a traffic car with a seated driver, or a bike. Each entry step's animation lasts 0.25 s.
std::string scene(const std::string& vehicle) {
    // The vehicle text must be one complete JSON object without a trailing comma. The player
    // starts at (-1.6, 0, 0.4), the position of each handle volume, so contact begins without any
    // movement.
    return R"({"name": "Drive",
  "assets": {"clips": {"open": {"length": 0.5}, "close": {"length": 0.5}, "cry": {"length": 1}}},
  "objects": [
    {"name": "Sound", "components": [{"type": "SoundsManager", "soundSource": "./Fx", "openDoor": "open", "closeDoor": "close"}],
     "children": [{"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
    {"name": "Hub", "components": [{"type": "ControlHub", "onFootPlayer": "/Player"}]},
    {"name": "Manager", "tag": "SceneManager", "components": [{"type": "VehicleSceneManager"}]},
    {"name": "Markers", "components": [{"type": "HudNavigation"}]},
    {"name": "WalkCam", "components": [{"type": "Camera"}]},
    {"name": "CarCam", "components": [{"type": "ChaseCamera"}], "children": [{"name": "Pivot", "children": [
      {"name": "Cam", "components": [{"type": "Camera", "enabled": false}]}]}]},
    {"name": "BikeCam", "tag": "BikeCam", "components": [{"type": "BikeChaseCamera", "enabled": false}],
     "children": [{"name": "Pivot", "children": [{"name": "Cam", "components": [{"type": "Camera", "enabled": false}]}]}]},
    {"name": "Dash", "shown": false}, {"name": "Walk"}, {"name": "BikeUI", "shown": false}, {"name": "Button"},
    {"name": "Elsewhere", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    )" + vehicle +
           R"(,
    {"name": "Player", "tag": "Player", "position": [-1.6, 0, 0.4], "components": [
      {"type": "CapsuleCollider", "center": [0, 1, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1, "loop": true},
        "Drive Car": {"length": 0.25}, "Drive Bike": {"length": 0.25}}},
      {"type": "PlayerIKpos", "player": "/Player"},
      {"type": "DriveVehicle_1", "EnterExitBtn": "/Button", "characterComponents": {"collider": "/Player",
        "playerCam": "/WalkCam", "rcc_Cam": "/CarCam", "rccUI": "/Dash", "playerControls": "/Walk",
        "BikeControls": "/BikeUI"}}]}
  ]})";
}

// Stops inside the CarComponents_1 entry, so the caller can add fields and must then close the
// entry, its list, the handle, the children and the car.
const char* parts = R"("children": [
        {"name": "Door"}, {"name": "Seat", "position": [-0.4, 0.5, 0.2]}, {"name": "Marker"},
        {"name": "Handle", "tag": "HandleTrigger", "position": [-1.6, 0, 0.4], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2, 2], "center": [0, 1, 0]},
          {"type": "CarComponents_1", "handleTrigger": "./", "rccController": "..", "door": "../Door",
           "sitPoint": "../Seat", "Particle": "../Marker")";

// The closing text after the shared parts ends, in order, the component, its list, the handle, the
// children and the car.
std::string parked_car() {
    return std::string(R"({"name": "Car", "tag": "PlayerCar", "components": [
      {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
      {"type": "Rigidbody", "useGravity": false}, {"type": "CarController"}], )") +
           parts + "}]}]}";
}

// The hidden Drivable child is the template for the car that the player will drive. It has its own
// door and seat, separate from the seat of the traffic car. The driver starts with its collider
// off and a kinematic body, so it stays put until it is thrown out.
std::string traffic_car() {
    return R"({"name": "Traffic", "tag": "Vehicle", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [
      {"name": "Seat", "position": [-0.4, 0.5, 0.2]},
      {"name": "Driver", "components": [{"type": "CapsuleCollider", "enabled": false},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "AudioSource", "playOnAwake": false}]},
      {"name": "Handle", "tag": "HandleTrigger", "position": [-1.6, 0, 0.4], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2, 2], "center": [0, 1, 0]},
        {"type": "CarComponents_1", "AI_Car": true, "AI_Car_Object": "/Traffic", "handleTrigger": "./",
         "rccController": "../Drivable", "sitPoint": "../Seat", "driver": "../Driver", "deathSoundClips": ["cry"]}]},
      {"name": "Drivable", "tag": "PlayerCar", "shown": false, "components": [
        {"type": "BoxCollider", "size": [2, 1.5, 4.5], "center": [0, 0.75, 0]},
        {"type": "Rigidbody", "useGravity": false}, {"type": "CarController"},
        {"type": "DoorAndSitPosInAI", "door": "./Door", "sitPos": "./Seat"}],
       "children": [{"name": "Door"}, {"name": "Seat", "position": [-0.4, 0.5, 0.2]}]}]})";
}

// Has no door, and its grips R and L are named by a second component on the same handle.
std::string bike() {
    return R"({"name": "Bike", "components": [{"type": "BoxCollider", "size": [0.8, 1.2, 2]},
      {"type": "Rigidbody", "useGravity": false}, {"type": "BikeController"}],
     "children": [{"name": "Seat", "position": [0, 0.7, 0]}, {"name": "R"}, {"name": "L"},
      {"name": "Handle", "tag": "HandleTrigger", "position": [-1.6, 0, 0.4], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2, 2], "center": [0, 1, 0]},
        {"type": "BikeComponentss", "handleTrigger": "./", "sitPoint": "../Seat"},
        {"type": "TransfromForIk", "RightHand": "../R", "LeftHand": "../L"}]}]})";
}

// Helpers for finding the player, working the key and waiting for a status. The player changes
// parent during these tests, so it is reached through its component and not by a fixed path.
class DriveVehicleTest : public moxie::test::GameFixture {
protected:
    // Prefers the shared instance, because the path /Player no longer leads to the character once
    // it hangs under a seat. The path serves while no instance is set.
    DriveVehicle_1* drive() {
        DriveVehicle_1* d = DriveVehicle_1::instance.get();
        return d ? d : get<DriveVehicle_1>("/Player");
    }
    // The character, wherever it is parented.
    host::Object* player() { return &drive()->object(); }
    // The key keeps the given state over the following frames until hold is called again.
    void hold(bool on) { host::input().set_key(DriveVehicle_1::control_key, on); }
    // Steps until the car step is `s`, at most `limit` frames; the car steps seen on the way.
    std::vector<PlayerCarStatus> until(PlayerCarStatus s, int limit = 400) {
        // Only changes are recorded, and the first entry is the status after the first frame,
        // which may be the one it started from. An empty result means the status was already
        // reached, and running out of frames is not reported, so callers check the outcome.
        std::vector<PlayerCarStatus> seen;
        for (int i = 0; i < limit && drive()->playerCarStatus != s; ++i) {
            fx.frames(1);
            if (seen.empty() || seen.back() != drive()->playerCarStatus)
                seen.push_back(drive()->playerCarStatus);
        }
        return seen;
    }
    // Counts roots only, so the Drivable template under the traffic car is left out and just the
    // detached copies are counted.
    int count_named(std::string_view name) {
        int n = 0;
        for (host::Object* r : fx.world.roots())
            if (r->name() == name && !r->pending_removal()) ++n;
        return n;
    }
};

// Without the key, contact alone shows the button and starts no entry.
TEST_F(DriveVehicleTest, StandingInTheHandleVolumeShowsTheButtonOnlyAndLeavingAnyVolumeHidesIt) {
    fx.load(scene(parked_car()));
    fx.frames(5);
    EXPECT_TRUE(shown("/Button"));
    EXPECT_FALSE(drive()->sitbool);
    EXPECT_EQ(drive()->playerCarStatus, PlayerCarStatus::Idle);
    EXPECT_FALSE(drive()->gettingOnCar);
    // Any trigger the character leaves hides it, even one that is no handle volume.
    player()->transform().set_position({20, 0, 0});
    fx.frames(3);
    // The first move goes from the handle volume into the Elsewhere trigger at x = 20, and this
    // one leaves that trigger too. The frames after each move let the physics step notice the
    // change.
    player()->transform().set_position({40, 0, 0});
    fx.frames(3);
    EXPECT_FALSE(shown("/Button"));
}

// Follows one full trip and checks what each side switches: parent, cameras, dashboard, hub,
// engine and collider on the way in, and the same things back on the way out.
TEST_F(DriveVehicleTest, CarEntryAndExitRunTheirStepsInOrder) {
    prefs().set_int("_sound", 1);
    prefs().set_float("_soundVolume", 1);
    fx.load(scene(parked_car()));
    auto* car = get<pkg::vehicle::CarController>("/Car");
    hold(true);
    fx.frames(5);
    // Released early, because a key still held at the end of the first sit cycle would start the
    // exit. The five frames have already passed Idle, so the recorded steps begin with OpenDoor.
    hold(false);
    auto in = until(PlayerCarStatus::Sit);
    ASSERT_EQ(in, (std::vector{PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar, PlayerCarStatus::RollDoor,
                               PlayerCarStatus::Sit}));
    EXPECT_TRUE(fx.logged("IdleCall"));
    EXPECT_TRUE(played("open"));
    EXPECT_TRUE(played("close"));
    // The wait ends in the frame that sets Sit; one more frame lets the seated state take effect
    // before it is checked.
    fx.frames(1);
    EXPECT_EQ(player()->parent(), find("/Car/Seat"));
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_FALSE(shown("/WalkCam"));
    EXPECT_TRUE(shown("/Dash"));
    EXPECT_TRUE(get<pkg::vehicle::ControlHub>("/Hub")->driving());
    EXPECT_EQ(get<pkg::vehicle::ChaseCamera>("/CarCam")->target.get(), car);
    EXPECT_EQ(pkg::vehicle::CarController::active.get(), car);
    EXPECT_FALSE(player()->get_component<host::Collider>()->enabled());
    EXPECT_FALSE(shown("/Car/Marker"));

    // The car drives and brakes while seated: the seat does not undo a brake set after it.
    car->set_input(1, 0, 0);
    fx.seconds(1);
    EXPECT_GT(car->speed(), 1.0f);
    // Stands in for another object that sets the drag while the player sits. It must still be 1500
    // three frames later, so the seated update may not write its own value each frame.
    car->body()->drag = 1500;
    fx.frames(3);
    EXPECT_EQ(car->body()->drag, 1500);
    // Lifts the heavy drag again, so that the car slows by its brake input before the exit.
    car->body()->drag = 0.01f;
    car->set_input(0, 0, 1);
    fx.seconds(1);

    hold(true);
    auto out = until(PlayerCarStatus::OutCar);
    // Released as soon as the exit begins, because the player ends up in the handle volume, where
    // a held key would start a new entry.
    hold(false);
    fx.frames(1);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->engineRunning);
    auto rest = until(PlayerCarStatus::Idle);
    // OutCar comes first because the wait records the status after its first frame, and that step
    // is still running then.
    EXPECT_EQ(rest,
              (std::vector{PlayerCarStatus::OutCar, PlayerCarStatus::CloseDoor, PlayerCarStatus::Idle}));
    EXPECT_FALSE(drive()->gettingOnCar);
    EXPECT_FALSE(drive()->sitbool);
    EXPECT_EQ(player()->parent(), nullptr);
    EXPECT_TRUE(shown("/WalkCam"));
    EXPECT_FALSE(shown("/Dash"));
    EXPECT_TRUE(player()->get_component<host::Collider>()->enabled());
    EXPECT_FALSE(get<pkg::vehicle::ControlHub>("/Hub")->driving());
    // Only the yaw is kept.
    const host::Vec3 e = player()->transform().euler_angles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // No delayed step is left to move a later entry on.
    EXPECT_EQ(fx.world.pending_delayed_call_count(), 0u);
}

// Keeps the key down through a whole entry and exit, then checks that the next entry is not cut
// short by timers from the exit before it.
TEST_F(DriveVehicleTest, HoldingTheControlChoosesOnceAndExitTimersDoNotEndTheNextEntry) {
    fx.load(scene(parked_car()));
    hold(true);
    auto in = until(PlayerCarStatus::Sit);
    // Held all along: one entry, never restarted; at the first sit cycle's end the exit starts.
    EXPECT_EQ(in, (std::vector{PlayerCarStatus::Idle, PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar,
                               PlayerCarStatus::RollDoor, PlayerCarStatus::Sit}));
    // IdleCall is logged when an entry starts, so a single line shows that the held key did not
    // start the entry again in every frame.
    EXPECT_EQ(fx.log_count("IdleCall"), 1u);
    // Waits for CloseDoor first, so that the Idle found next is the end of the exit.
    until(PlayerCarStatus::CloseDoor);
    until(PlayerCarStatus::Idle);
    // Still in the volume with the control held: a new entry starts and runs to the seat.
    fx.frames(3);
    EXPECT_TRUE(drive()->gettingOnCar);
    hold(false);
    // Half a second gives any timer left from the exit time to fire; if one did, it would set the
    // status back to Idle and fail the checks below.
    fx.seconds(0.5);
    EXPECT_TRUE(drive()->gettingOnCar);
    EXPECT_NE(drive()->playerCarStatus, PlayerCarStatus::Idle);
    // PlayerStatus never goes beyond the last step.
    drive()->playerCarStatus = PlayerCarStatus::CloseDoor;
    // Called by hand with the status already at its last step, where it must stay and not move to
    // a value past the end.
    drive()->PlayerStatus();
    EXPECT_EQ(drive()->playerCarStatus, PlayerCarStatus::CloseDoor);
}

// Shows that an exit can start without the key: the hub accepts the request and the driving
// component carries it out through its usual steps.
TEST_F(DriveVehicleTest, ALeaveRequestHonouredByTheHubStartsTheSeatedExit) {
    fx.load(scene(parked_car()));
    hold(true);
    fx.frames(5);
    hold(false);
    until(PlayerCarStatus::Sit);
    fx.frames(1);
    EXPECT_TRUE(get<pkg::vehicle::ControlHub>("/Hub")->leave());
    // The key is up, so only the hub's request can have moved the status to OutCar in this frame.
    fx.frames(1);
    EXPECT_EQ(drive()->playerCarStatus, PlayerCarStatus::OutCar);
    until(PlayerCarStatus::Idle);
    EXPECT_FALSE(drive()->gettingOnCar);
    // The hub did not hide or move the character itself.
    EXPECT_TRUE(player()->shown());
}

// Checks the swap in two stages: right after the key press the copy has replaced the traffic car
// everywhere, and at the inCar step the old driver is thrown out.
TEST_F(DriveVehicleTest, TakingATrafficCarSwapsInADrivableCopyAndItsDriverFallsOut) {
    fx.load(scene(traffic_car()));
    hold(true);
    fx.frames(5);
    hold(false);
    EXPECT_FALSE(shown("/Traffic"));
    // The copy is a root of its own, so it stays visible while the traffic car and the template
    // under it are hidden.
    ASSERT_EQ(count_named("Drivable"), 1);
    host::Object* copy = nullptr;
    for (host::Object* r : fx.world.roots())
        if (r->name() == "Drivable") copy = r;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->shown());
    auto* car = copy->get_component<pkg::vehicle::CarController>();
    // The copy, not the template, is the chase target, the active vehicle and the tracked player.
    EXPECT_EQ(get<pkg::vehicle::ChaseCamera>("/CarCam")->target.get(), car);
    EXPECT_EQ(get<pkg::vehicle::VehicleSceneManager>("/Manager")->activePlayerVehicle.get(), car);
    EXPECT_EQ(get<pkg::hud::HudNavigation>("/Markers")->playerController.get(), copy);
    // Child 1 of the copy is its Seat, after Door at 0. The template's seat would be the wrong
    // one, since it belongs to a hidden object that does not move with the copy.
    EXPECT_EQ(drive()->sitPoint.get(), copy->child(1));
    // Fetched while the driver is still under the traffic car, because this path stops working
    // once it is detached.
    host::Object* driver = find("/Traffic/Driver");
    ASSERT_NE(driver, nullptr);

    // The driver is released during this step, and the frame after it lets the changes take
    // effect.
    until(PlayerCarStatus::inCar);
    fx.frames(1);
    // Detached from the hidden car, so it shows and its cry sounds.
    EXPECT_EQ(driver->parent(), nullptr);
    EXPECT_TRUE(driver->shown());
    EXPECT_FALSE(driver->get_component<host::Rigidbody>()->is_kinematic);
    EXPECT_TRUE(driver->get_component<host::Collider>()->enabled());
    EXPECT_TRUE(played("cry"));
    EXPECT_EQ(get<game::CarComponents_1>("/Traffic/Handle")->driver.get(), nullptr);
    // The plain pointer would dangle once the driver is destroyed, while a Ref turns false, so the
    // check at the end goes through the Ref.
    host::Ref<host::Object> gone(driver);
    until(PlayerCarStatus::Sit);
    EXPECT_EQ(player()->parent(), copy->child(1));
    // The driver is destroyed about 10 s after the fall, so the wait is slightly longer. The count
    // after it shows that no second copy was made meanwhile.
    fx.seconds(10.1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(count_named("Drivable"), 1);
}

// The bike has a status of its own, so the car helper cannot be used and the waits are written
// out. It also checks that hand placement is on only while the player rides.
TEST_F(DriveVehicleTest, BikeEntryAndExitRunTheirSteps) {
    fx.load(scene(bike()));
    hold(true);
    fx.frames(5);
    hold(false);
    EXPECT_TRUE(drive()->gettingOnBike);
    EXPECT_TRUE(fx.logged("Idel"));
    EXPECT_TRUE(shown("/BikeUI"));
    EXPECT_TRUE(get<pkg::vehicle::BikeChaseCamera>("/BikeCam")->enabled());
    EXPECT_EQ(drive()->playerBikeStatus, PlayerBikeStatus::GettingOn);
    // The limit of 100 frames keeps a stuck entry from looping forever; the check after the loop
    // then reports it.
    for (int i = 0; i < 100 && drive()->playerBikeStatus != PlayerBikeStatus::Sit; ++i) fx.frames(1);
    ASSERT_EQ(drive()->playerBikeStatus, PlayerBikeStatus::Sit);
    fx.frames(1);
    EXPECT_TRUE(player()->get_component<game::PlayerIKpos>()->ikActive);
    EXPECT_EQ(player()->parent(), find("/Bike/Seat"));
    // Hands on the grips the hand volume took.
    fx.seconds(0.5);
    hold(true);
    for (int i = 0; i < 100 && drive()->playerBikeStatus != PlayerBikeStatus::GettingOff; ++i) fx.frames(1);
    // Released before the exit ends, since the player is put back near the handle, where a held
    // key could begin another entry.
    hold(false);
    fx.frames(1);
    EXPECT_FALSE(drive()->gettingOnBike);
    EXPECT_FALSE(drive()->sitbool);
    EXPECT_EQ(player()->parent(), nullptr);
    // The flags and the parent are already reset one frame into the exit; the status, screen and
    // camera are checked after the 0.25 s that the step lasts.
    fx.seconds(0.25);
    EXPECT_EQ(drive()->playerBikeStatus, PlayerBikeStatus::Idle);
    EXPECT_FALSE(shown("/BikeUI"));
    EXPECT_FALSE(get<pkg::vehicle::BikeChaseCamera>("/BikeCam")->enabled());
    EXPECT_FALSE(player()->get_component<game::PlayerIKpos>()->ikActive);
}

// The volume has the handle tag but neither a car nor a bike component, so the key sets the flag
// and there is nothing to enter. The player must stay unparented and both entry flags down.
TEST_F(DriveVehicleTest, AHandleVolumeWithNoSeatRecordOnlySetsSitbool) {
    fx.load(scene(R"({"name": "Post", "tag": "HandleTrigger", "position": [-1.6, 0, 0.4], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2, 2], "center": [0, 1, 0]}]})"));
    hold(true);
    fx.frames(3);
    EXPECT_TRUE(drive()->sitbool);
    EXPECT_FALSE(drive()->gettingOnCar);
    EXPECT_FALSE(drive()->gettingOnBike);
    EXPECT_EQ(player()->parent(), nullptr);
}

// Drives a car with two tagged colliders into the end volume and follows the timed finish: the car
// is held, the screen fades, then the car is let go and the chat object appears.
TEST_F(DriveVehicleTest, TheDriveEndVolumeStartsOneFinishPerVolume) {
    fx.add_template("Chat", R"({"name": "Chat"})");
    fx.load(R"({"name": "End", "objects": [
      {"name": "Fade", "components": [{"type": "Animator", "states": {"ImageFadeIn": {"length": 1}, "ImageFadeOut": {"length": 1}}}]},
      {"name": "Director", "components": [{"type": "GameManager", "FadingImageAnim": "/Fade"}]},
      {"name": "Screen", "components": [{"type": "ControlHub"}]},
      {"name": "Particles"},
      {"name": "End", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 10]},
        {"type": "GetOutCar", "mainScreen": "/Screen", "Particles": "/Particles", "playerBroChitChat": {"template": "Chat"}}]},
      {"name": "Car", "position": [30, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false, "isKinematic": true}],
       "children": [{"name": "A", "tag": "PlayerCar", "components": [{"type": "BoxCollider"}]},
                    {"name": "B", "tag": "PlayerCar", "components": [{"type": "BoxCollider"}]}]}]})");
    // The car starts at x = 30, outside the volume that reaches 5 m from its centre, so this move
    // is a real entry. A and B both enter at once and have no body of their own, so the drag is
    // read from their parent.
    find("/Car")->transform().set_position({0, 0, 0});
    fx.frames(3);
    EXPECT_EQ(find("/Car")->get_component<host::Rigidbody>()->drag, 1500);
    // The fade is expected within 3.1 s of the entry and the release of the drag 2.1 s after that,
    // so the two waits must stay in this order.
    fx.seconds(3.1);
    EXPECT_EQ(get<host::Animator>("/Fade")->current_state(), "ImageFadeIn");
    fx.seconds(2.1);
    EXPECT_EQ(find("/Car")->get_component<host::Rigidbody>()->drag, 0.01f);
    EXPECT_FALSE(shown("/Particles"));
    // Two colliders entered, so a finish started for each of them would have left two chat
    // objects.
    EXPECT_EQ(count_named("Chat"), 1);
}

}  // namespace
