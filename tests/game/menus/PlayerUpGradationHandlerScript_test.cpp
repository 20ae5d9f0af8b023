#include "game/menus/PlayerUpGradationHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutFixture.h"
#include "host/camera.h"

namespace {

using moxie::test::LoadoutTest;

// The bundled loadout is the upgrade panel: opening it turns the menu camera on and opens the first tab
// with its highlight; a tap locks every tab for 0.5 s; closing turns the camera off.
TEST_F(LoadoutTest, TheLoadoutIsTheUpgradePanelWithItsTabsAndCamera) {
    const auto cam = [&] { return get<host::Camera>("/Stage/MenuCam")->enabled(); };
    const auto tab_open = [&](const char* store) {
        return host::input().press_button(*get<host::Button>(std::string(loadout) + "/Btn" + store));
    };
    EXPECT_FALSE(cam());
    open_loadout();
    EXPECT_TRUE(cam());
    EXPECT_TRUE(shown("/Canvas/Loadout/Characters"));
    EXPECT_TRUE(shown("/Canvas/Loadout/BtnCharacters/Highlight"));
    EXPECT_FALSE(tab_open("Weapons")) << "the tabs are locked for 0.5 s after opening";
    fx.seconds(0.5);
    EXPECT_TRUE(tab_open("Weapons"));
    fx.frames(1);
    EXPECT_TRUE(shown("/Canvas/Loadout/Weapons"));
    EXPECT_FALSE(shown("/Canvas/Loadout/Characters"));
    EXPECT_TRUE(shown("/Canvas/Loadout/BtnWeapons/Highlight"));
    EXPECT_FALSE(shown("/Canvas/Loadout/BtnCharacters/Highlight"));
    EXPECT_FALSE(tab_open("Companions"));
    close_loadout();
    EXPECT_FALSE(cam());
}

}  // namespace
