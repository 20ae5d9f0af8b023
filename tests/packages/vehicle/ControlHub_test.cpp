/*
 * Drives a car through the ControlHub and checks the physics body, the chase camera and the
 * walker. get_in() hides the walker, makes the car the active player vehicle and lets its inputs
 * take effect; leave() undoes the first and takes control away. Both go through the same
 * three-second limit on requests.
 */
#include "packages/vehicle/ControlHub.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/physics.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"

namespace {

using pkg::vehicle::CarController;
using pkg::vehicle::ControlHub;

constexpr const char* kScene = R"({"name": "Drive", "objects": [
  {"name": "Walker", "position": [0, 0, -5]},
  {"name": "Car", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false},
    {"type": "CarController", "isPlayerVehicle": true}]},
  {"name": "Chase", "components": [{"type": "ChaseCamera", "distance": 6, "height": 2}]},
  {"name": "Hub", "components": [{"type": "ControlHub", "onFootPlayer": "/Walker"}]}]})";

class VehicleHub : public ::testing::Test {
protected:
    void SetUp() override {
        f.load(kScene);
        f.frames(1);
        car = f.get<CarController>("/Car");
        hub = f.get<ControlHub>("/Hub");
    }
    moxie::test::Fixture f;
    CarController* car = nullptr;
    ControlHub* hub = nullptr;
};

TEST_F(VehicleHub, ThrottleSteerAndBrakeMoveTheBodyOnlyWhileDriven) {
    car->set_input(1, 0, 0);
    f.seconds(1);
    EXPECT_EQ(f.find("/Car")->transform().position(), (host::Vec3{}));  // no one at the wheel
    ASSERT_TRUE(hub->get_in(car));
    EXPECT_FALSE(f.find("/Walker")->shown());
    EXPECT_EQ(CarController::active_player_vehicle(), car);
    // The throttle set before anyone got in has been kept, so the car pulls away without a new
    // set_input().
    f.seconds(1);
    EXPECT_GT(car->speed(), 7.0f);
    EXPECT_GT(f.find("/Car")->transform().position().z, 3.0f);
    car->set_input(1, 1, 0);
    f.seconds(1);
    EXPECT_GT(f.find("/Car")->transform().euler_angles().y, 20.0f);
    car->set_input(0, 0, 1);
    f.seconds(1);
    EXPECT_NEAR(car->speed(), 0.0f, 1e-4);
    // The chase camera stands behind and above its car.
    const host::Vec3 behind =
        f.find("/Car")->transform().position() - f.find("/Car")->transform().forward() * 6.0f;
    // The expected place uses the scene's distance of 6 and height of 2, measured along the car's
    // heading after its turn.
    EXPECT_NEAR(f.find("/Chase")->transform().position().x, behind.x, 1e-3);
    EXPECT_NEAR(f.find("/Chase")->transform().position().y, 2.0f, 1e-3);
}

TEST_F(VehicleHub, RequestsWithinThreeSecondsOfTheLastAreRefused) {
    ASSERT_TRUE(hub->get_in(car));
    EXPECT_FALSE(hub->leave());  // at once: refused, and it counts as a request
    f.seconds(2.9);
    EXPECT_FALSE(hub->leave());
    EXPECT_TRUE(hub->driving());
    // The wait runs from the refused request just before, not from get_in(), so a full three
    // seconds must pass again.
    f.seconds(3.05);
    EXPECT_TRUE(hub->leave());
    EXPECT_FALSE(hub->driving());
    EXPECT_TRUE(f.find("/Walker")->shown());
    EXPECT_FALSE(car->canControl);
    // One get_in() and three leave() calls make four requests; the first and the last were
    // honoured.
    EXPECT_EQ(hub->requests(), 4);
    EXPECT_EQ(hub->honoured(), 2);
}

}  // namespace
