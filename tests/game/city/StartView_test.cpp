/*
 * Covers how a city level opens and how the game mode is chosen. The first part follows the
 * opening shots and countdown along a timeline, with and without a car to hold. The second loads a
 * scene under a stored mode and checks which objects it shows, then checks what the mode menu
 * writes. The mode travels through the preferences, so it must be stored before the scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/city/CameraAngleChanger.h"
#include "game/city/EnableGameScene.h"
#include "game/profile/Keys.h"
#include "host/World.h"
#include "host/physics.h"
#include "packages/analytics/Analytics.h"

namespace moxie::test {
namespace {

// The text stays open until the return adds the closing brackets, so the optional car can be
// appended as one more object; its fragment begins with the comma that separates it.
std::string start_view_scene(bool with_car) {
    std::string s = R"({"name": "Start", "objects": [
      {"name": "View", "components": [{"type": "StartView", "camPoints": ["/Shot0", "/Shot1", "/Shot2"],
        "countText": ["/C0", "/C1", "/C2", "/C3"], "playerCam": "/Cam", "canvas": "/HUD"}]},
      {"name": "Shot0", "shown": false}, {"name": "Shot1", "shown": false}, {"name": "Shot2", "shown": false},
      {"name": "C0", "shown": false}, {"name": "C1", "shown": false}, {"name": "C2", "shown": false},
      {"name": "C3", "shown": false}, {"name": "Cam"}, {"name": "HUD"})";
    if (with_car)
        s +=
            R"(, {"name": "Car", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false},
                 {"type": "CarController"}]})";
    return s + "]}";
}

class CityStartView : public GameFixture, public ::testing::WithParamInterface<bool> {};

// The waits add up: about 1.5 s for the held car, 3.5 s for the second shot, 5.5 s for the third,
// 6.3 s for the player's camera and 7.3 s for the HUD and the car's release.
TEST_P(CityStartView, CountsDownAndHoldsTheCarWhenThereIsOne) {
    const bool with_car = GetParam();
    fx.world.set_frame_delta_us(10000);
    fx.load(start_view_scene(with_car));
    fx.frames(1);
    EXPECT_FALSE(shown("/Cam"));
    EXPECT_FALSE(shown("/HUD"));
    EXPECT_TRUE(shown("/Shot0"));
    EXPECT_TRUE(shown("/C0"));
    fx.seconds(1.5);
    if (with_car) {
        EXPECT_TRUE(get<host::Rigidbody>("/Car")->is_kinematic);
    }
    fx.seconds(2);
    EXPECT_TRUE(shown("/Shot1"));
    EXPECT_TRUE(shown("/C1"));
    EXPECT_FALSE(shown("/C0"));
    fx.seconds(2);
    EXPECT_TRUE(shown("/Shot2"));
    fx.seconds(0.8);
    EXPECT_TRUE(shown("/C3"));
    EXPECT_TRUE(shown("/Cam"));
    EXPECT_FALSE(shown("/Shot2"));
    fx.seconds(1.0);
    EXPECT_FALSE(shown("/C3"));
    EXPECT_TRUE(shown("/HUD"));
    if (with_car) {
        EXPECT_FALSE(get<host::Rigidbody>("/Car")->is_kinematic);
    }
}
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCar, CityStartView, ::testing::Bool());

class CityModeScene : public GameFixture {
protected:
    // Searches the events recorded so far, so it tells that a name was sent but not when or how
    // often.
    static bool sent(std::string_view name) {
        for (const auto& e : pkg::analytics::Analytics::current().events())
            if (e.name == name) return true;
        return false;
    }
};

TEST_F(CityModeScene, ShowsTheModesObjectsAndSkipsMusicWithoutARouter) {
    // Mode 1 must show Story alone and mode 3 Bank alone. The null in the bank list checks that an
    // empty entry does not stop the loading.
    for (const int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        prefs().set_int(game::key::playMode, mode);
        fx.load(R"({"name": "Mode", "objects": [
          {"name": "Enabler", "components": [{"type": "EnableGameScene", "EnableObjects": ["/Story"],
            "EnableObjectsBank": ["/Bank", null]}]},
          {"name": "Story", "shown": false}, {"name": "Bank", "shown": false}]})");
        // Leaves the clock at half speed, as after slow motion, so the later check for 1 proves
        // that the scene resets it.
        host::World::current().set_time_scale(0.5f);
        fx.seconds(1);  // the music starts after 0.5 s: nothing to play it on
        EXPECT_EQ(shown("/Story"), mode == 1);
        EXPECT_EQ(shown("/Bank"), mode == 3);
        EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
        EXPECT_EQ(game::EnableGameScene::instance.get(), get<game::EnableGameScene>("/Enabler"));
    }
}

}  // namespace
}  // namespace moxie::test

namespace moxie::test {
namespace {

TEST_F(CityModeScene, ModeSelectorWritesTheGameWideModeAndTheMenuModeForOneToFour) {
    fx.load(
        R"({"name": "Menu", "objects": [{"name": "Modes", "components": [{"type": "MyModeSelection"}]}]})");
    fx.frames(1);
    EXPECT_TRUE(sent("ModeSelection"));
    auto* modes = get<game::MyModeSelection>("/Modes");
    ASSERT_EQ(game::MyModeSelection::instance.get(), modes);
    modes->playMode(3);
    EXPECT_EQ(prefs().get_int(game::key::playMode), 3);
    EXPECT_EQ(prefs().get_int(game::key::Mode), 3);
    // Mode 7 is written to playMode alone; Mode keeps the 3 from the call before, which shows it
    // was skipped and not cleared.
    modes->playMode(7);
    EXPECT_EQ(prefs().get_int(game::key::playMode), 7);
    EXPECT_EQ(prefs().get_int(game::key::Mode), 3);
}

}  // namespace
}  // namespace moxie::test
