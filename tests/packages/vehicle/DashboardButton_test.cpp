/*
 * Presses dashboard buttons and checks the input that reaches the player's car, then checks when
 * its engine sound plays. A button carries the name of an input but no car; while held it sets
 * that input on the player vehicle, and on release it sets it back to zero once. After a press or
 * release the tests run two frames before reading the car. Buttons are pressed either through the
 * pointer or by calling Press() and Release() directly.
 */
#include "packages/vehicle/DashboardButton.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/audio.h"
#include "host/input.h"
#include "packages/vehicle/VehicleSceneManager.h"

namespace moxie::test {
namespace {

using pkg::vehicle::CarController;
using pkg::vehicle::DashboardButton;

constexpr const char* kCar = R"({"name": "S", "assets": {"clips": {"engine": {"length": 2}}}, "objects": [
  {"name": "Car", "position": [0, 0.05, 0], "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]},
      {"type": "Rigidbody", "mass": 1000, "useGravity": false}, {"type": "CarController", "isPlayerVehicle": true,
      "canControl": true, "engineRunning": true, "engineSound": "./Engine"}],
   "children": [{"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "playOnAwake": false}]}]},
  {"name": "Dash", "children": [
    {"name": "Gas", "components": [{"type": "DashboardButton", "input": "Gas"}]},
    {"name": "Left", "components": [{"type": "DashboardButton", "input": "SteerLeft"}]},
    {"name": "Right", "components": [{"type": "DashboardButton", "input": "SteerRight"}]},
    {"name": "Brake", "components": [{"type": "DashboardButton", "input": "Brake"}]}]}]})";

class Dashboard : public ::testing::Test {
protected:
    Dashboard() {
        f.load(kCar);
        car = f.get<CarController>("/Car");
    }
    DashboardButton* button(const char* name) { return f.get<DashboardButton>(std::string("/Dash/") + name); }
    Fixture f;
    CarController* car = nullptr;
};

TEST_F(Dashboard, HeldButtonsHoldTheirInputAndReleaseItOnce) {
    host::input().pointer_down(*f.find("/Dash/Gas"));
    f.frames(2);
    EXPECT_TRUE(button("Gas")->pressed);
    EXPECT_EQ(car->throttle(), 1.0f);
    f.seconds(1);
    EXPECT_GT(car->speed(), 5.0f);
    button("Right")->Press();
    f.frames(2);
    EXPECT_EQ(car->steer(), 1.0f);
    // Right is let go before Left goes down, so the car sees one steering button at a time and
    // swings from 1 to -1.
    button("Right")->Release();
    button("Left")->Press();
    f.frames(2);
    EXPECT_EQ(car->steer(), -1.0f);
    button("Left")->Release();
    host::input().pointer_up(*f.find("/Dash/Gas"));
    f.frames(2);
    EXPECT_EQ(car->throttle(), 0.0f);
    EXPECT_EQ(car->steer(), 0.0f);
    // Released buttons leave the input to others (a script's throttle stays).
    car->set_input(0.5f, 0.2f, 0.0f);
    // If idle buttons wrote zero in each frame, these two frames would wipe out the script's 0.5
    // and 0.2.
    f.frames(2);
    EXPECT_EQ(car->throttle(), 0.5f);
    EXPECT_EQ(car->steer(), 0.2f);
    button("Brake")->Press();
    f.frames(2);
    EXPECT_EQ(car->brake(), 1.0f);
}

TEST_F(Dashboard, AButtonHiddenWhileHeldIsReleased) {
    button("Gas")->Press();
    f.frames(2);
    f.find("/Dash")->set_shown(false);
    // No frame runs between hiding and this check: hiding the parent releases the button and
    // clears the throttle at once.
    EXPECT_FALSE(button("Gas")->pressed);
    EXPECT_EQ(car->throttle(), 0.0f);
    f.find("/Dash")->set_shown(true);
    f.frames(2);
    // Showing the button again does not bring the old press back.
    EXPECT_EQ(car->throttle(), 0.0f);
}

TEST_F(Dashboard, TheEngineSoundsWhileItRunsUnlessItsAudioIsOff) {
    f.frames(2);
    auto* engine = f.get<host::AudioSource>("/Car/Engine");
    EXPECT_TRUE(engine->is_playing());
    // The engine runs but the car stands still, which counts as Idle.
    EXPECT_EQ(pkg::vehicle::engine_audio_type(*car), pkg::vehicle::EngineAudioType::Idle);
    button("Gas")->Press();
    f.seconds(1);
    EXPECT_GT(engine->pitch, 0.9f);  // rises with the speed
    car->engineAudioOff = true;
    f.frames(2);
    // Switching the audio off stops the sound even though the engine still runs.
    EXPECT_FALSE(engine->is_playing());
    EXPECT_EQ(pkg::vehicle::engine_audio_type(*car), pkg::vehicle::EngineAudioType::Off);
    // Takes back engineAudioOff, so the sound starts again within the next frames.
    car->SetEngineAudio(true);
    f.frames(2);
    EXPECT_TRUE(engine->is_playing());
    car->engineRunning = false;
    f.frames(2);
    EXPECT_FALSE(engine->is_playing());
}

}  // namespace
}  // namespace moxie::test
