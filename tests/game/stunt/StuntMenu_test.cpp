/*
 * Opens the bundled menu scene and works its settings, garage and level lists by calling the
 * handlers directly. Each choice is checked in up to three places: the stored profile value, the
 * live setting and the marker objects on the panel. Profile values that a test depends on are
 * written before start(), which loads the scene and opens the garage. Money and level numbers are
 * also tried at their limits, where the stored value must stay put or stop at the maximum.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GameFixture.h"
#include "game/profile/Keys.h"
#include "game/stunt/CarsManager.h"
#include "game/stunt/LevelManager.h"
#include "game/stunt/MainMenus.h"
#include "host/ui.h"

namespace moxie::test {
namespace {

using game::CarsManager;
using game::LevelManager;

class StuntMenu : public GameFixture {
protected:
    // The order matters: the menu must exist before it can open screen 1, and the garage needs a
    // frame on that screen before it is used.
    void start() {
        use_bundled_data();
        load_scene("StuntMenu");
        fx.frames(2);
        menu = get<game::MainMenus>("/Menu");
        ASSERT_NE(menu, nullptr);
        menu->goToNextBackScreen(1);  // the garage starts when it first opens
        fx.frames(1);
        garage = get<CarsManager>("/Canvas/Garage");
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(garage, nullptr);
    }
    // The object's own flag: the panels holding these are closed.
    bool marked(const std::string& path) const { return find(path) && find(path)->shown_self(); }
    int cash() { return prefs().get_int(game::key::Cash, 0); }
    game::MainMenus* menu = nullptr;
    CarsManager* garage = nullptr;
};

TEST_F(StuntMenu, SettingsKeysAndTheirMarkers) {
    start();
    EXPECT_EQ(fx.world.app().quality_level, 5);
    // Checks all three quality buttons each time, so that exactly one is marked as selected and
    // the marker of the previous choice is gone.
    auto expect_graphics = [&](int quality, int stored, const std::string& marker) {
        EXPECT_EQ(fx.world.app().quality_level, quality);
        EXPECT_EQ(prefs().get_int(game::key::Graphics), stored);
        for (const std::string m : {"Low", "Medium", "High"}) {
            EXPECT_EQ(marked("/Canvas/Settings/" + m + "/Selected"), m == marker) << m;
            EXPECT_EQ(marked("/Canvas/Settings/" + m + "/Unselected"), m != marker) << m;
        }
    };
    // The stored choice and the engine's quality level are different numbers: 1, 2 and 3 are
    // stored for levels 1, 3 and 5.
    menu->LowGraphics();
    expect_graphics(1, 1, "Low");
    menu->MediumGraphics();
    expect_graphics(3, 2, "Medium");
    menu->HighGraphics();
    expect_graphics(5, 3, "High");
    menu->steeringActive();
    EXPECT_EQ(prefs().get_int(game::key::Stearing), 1);
    EXPECT_EQ(prefs().get_int(game::key::BtnControll), 1);
    EXPECT_EQ(game::MainMenus::mobileInput.get(), 1);
    EXPECT_TRUE(marked("/Canvas/Settings/Steering/Selected"));
    EXPECT_FALSE(marked("/Canvas/Settings/Buttons/Selected"));
    menu->buttonActive();
    EXPECT_EQ(prefs().get_int(game::key::Stearing), 0);
    EXPECT_EQ(game::MainMenus::mobileInput.get(), 0);
}

// Starts from a profile that already holds choices. Stored graphics 2 must come back as quality
// level 3 and still be 2 afterwards, so applying it does not overwrite it with the default High.
TEST_F(StuntMenu, ALaterStartAppliesTheStoredGraphicsAndControlsAgain) {
    prefs().set_int(game::key::Graphics, 2);
    prefs().set_int(game::key::Stearing, 1);
    prefs().set_int(game::key::BtnControll, 1);
    start();
    EXPECT_EQ(fx.world.app().quality_level, 3);
    EXPECT_EQ(prefs().get_int(game::key::Graphics), 2);
    EXPECT_TRUE(marked("/Canvas/Settings/Medium/Selected"));
    EXPECT_FALSE(marked("/Canvas/Settings/High/Selected"));
    EXPECT_EQ(game::MainMenus::mobileInput.get(), 1);
    EXPECT_TRUE(marked("/Canvas/Settings/Steering/Selected"));
}

// The camera has to move while its distance to the car stays the same, which together mean an
// orbit and not a drift.
TEST_F(StuntMenu, TheGarageCameraCirclesTheCarOnShow) {
    start();
    host::Object* cam = find("/Showroom/Camera");
    const host::Vec3 car = find("/Showroom/CarPoint")->transform().position();
    const host::Vec3 from = cam->transform().position();
    fx.seconds(3);
    const host::Vec3 to = cam->transform().position();
    EXPECT_GT(host::distance(from, to), 0.1f);
    EXPECT_NEAR(host::distance(to, car), host::distance(from, car), 1e-3f);
}

// Car 1 costs 1500, so 2000 leaves 500. A second purchase of it takes nothing, and car 2 at 4000
// is refused with the cash untouched and the notice shown.
TEST_F(StuntMenu, BuyingChargesOnceAndNeverAnOwnedCar) {
    prefs().set_int(game::key::Cash, 2000);
    // The garage opens on the stored car even though it is not owned yet.
    prefs().set_int(game::key::Car, 1);
    start();
    EXPECT_EQ(CarsManager::vehicleNum.get(), 1);
    garage->carBuy();
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(garage->owned(1));
    garage->carBuy();  // already owned: nothing
    EXPECT_EQ(cash(), 500);
    garage->carSelectionBtn(1);
    garage->carBuy();  // 4000 is too dear
    EXPECT_EQ(cash(), 500);
    EXPECT_FALSE(garage->owned(2));
    EXPECT_TRUE(marked("/Canvas/Garage/NotEnough"));
}

TEST_F(StuntMenu, AnEmptyCarListDoesNothingAndChangeCarEffectsGo) {
    start();
    garage->carSelectionBtn(1);
    garage->carSelectionBtn(1);
    // Long enough for the effects of both changes to have removed themselves. Whatever is left
    // under the parent is then counted by name.
    fx.seconds(2.5);
    int effects = 0, cars = 0;
    for (const host::Object* o : find("/Showroom/Cars")->children())
        (o->name() == "ChangeCar" ? effects : cars)++;
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(cars, 1);  // the car on show replaced the one before
    // With no entries there is no valid car index, so stepping, buying and checking all have to
    // return without moving the selection.
    garage->carsStatsValue.clear();
    const int before = CarsManager::vehicleNum.get();
    garage->carSelectionBtn(1);
    garage->carBuy();
    garage->carCheck();
    EXPECT_EQ(CarsManager::vehicleNum.get(), before);
}

// Zero and negative amounts leave the cash alone. Near the top, adding 500 to ten below the
// largest int stops at that limit and does not overflow.
TEST_F(StuntMenu, FreeCoinsIgnoreNothingAndSaturate) {
    start();
    menu->freeCoins(0);
    menu->freeCoins(-50);
    EXPECT_EQ(cash(), 0);
    prefs().set_int(game::key::Cash, std::numeric_limits<int>::max() - 10);
    menu->freeCoins(500);
    EXPECT_EQ(cash(), std::numeric_limits<int>::max());
}

TEST_F(StuntMenu, LevelListsSelectTheirHighestOpenLevelAndRefuseBeyond) {
    start();
    menu->goToNextBackScreen(3);
    fx.frames(1);
    auto* normal = get<LevelManager>("/Canvas/Levels/Normal");
    auto* mega = get<LevelManager>("/Canvas/Levels/Mega");
    // On opening, the list selects the highest open level: index 18, whose button is named
    // Level19.
    EXPECT_EQ(prefs().get_int(game::key::LevelSelected), 18);
    EXPECT_TRUE(marked("/Canvas/Levels/Normal/Level19/Selected"));
    normal->selectLevel(4);
    EXPECT_EQ(prefs().get_int(game::key::LevelSelected), 4);
    // One below the first, one past the last and one far outside. The earlier choice of 4 must
    // survive each.
    for (int n : {-1, 19, 40}) {
        normal->selectLevel(n);
        EXPECT_EQ(prefs().get_int(game::key::LevelSelected), 4) << n;
    }
    // Shown directly, without going through the menu. The frame lets the list start, which
    // switches Mode to 3 and uses its own key for the selected level.
    find("/Canvas/Levels/Mega")->set_shown(true);
    fx.frames(1);
    EXPECT_EQ(prefs().get_int(game::key::Mode), 3);
    EXPECT_EQ(prefs().get_int(game::key::megaLevelSelected), 0);
    mega->selectLevel(1);  // only the first mega-ramp level is open
    EXPECT_EQ(prefs().get_int(game::key::megaLevelSelected), 0);
    EXPECT_FALSE(marked("/Canvas/Levels/Mega/Level1/Lock"));
    EXPECT_TRUE(marked("/Canvas/Levels/Mega/Level2/Lock"));
}

// Loading the menu on a fresh profile must not hand out any money.
TEST_F(StuntMenu, TheShippedMenuHasTheAddCashOptionOff) {
    start();
    EXPECT_FALSE(menu->addCash);
    EXPECT_EQ(cash(), 0);
}

}  // namespace
}  // namespace moxie::test
