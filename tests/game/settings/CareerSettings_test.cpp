/*
 * Drives the bundled career menu through its real buttons and checks what the player would see and
 * what is stored. A press must reach the settings, the application's quality level or the menu
 * camera's animator, so these tests also cover the wiring in the scene data.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "host/animation.h"
#include "host/ui.h"

namespace moxie::test {
namespace {

// The career menu's settings panel and menu camera, in the bundled scene.
class CareerSettings : public GameFixture {
protected:
    void start() {
        use_bundled_data();
        load_scene("CareerMenu");
        fx.frames(2);
    }
    // A failed ASSERT leaves only this helper, so the calling test carries on with its next line.
    void press(const std::string& path) {
        auto* b = get<host::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->press()) << path;
    }
    // A missing image or picture gives an empty name, so the comparison fails instead of the test
    // crashing.
    std::string picture(const std::string& name) const {
        const auto* img = get<host::Image>("/Canvas/Settings/Graphics/" + name);
        return img && img->picture ? img->picture->name : "";
    }
};

TEST_F(CareerSettings, ThePanelSwitchesMusicAndPicksTheQuality) {
    start();
    find("/Canvas/Settings")->set_shown(true);
    EXPECT_TRUE(shown("/Canvas/Settings/Music/On"));  // the first start sets the music to 0.55
    press("/Canvas/Settings/Music/BtnOff");
    EXPECT_FLOAT_EQ(prefs().get_float("_musicVolume"), 0.0f);
    EXPECT_TRUE(shown("/Canvas/Settings/Music/Off"));
    press("/Canvas/Settings/Graphics/Low");
    EXPECT_EQ(fx.world.app().quality_level, 2);
    // The stored choice and the applied level differ: Low is choice 0 but quality level 2.
    EXPECT_EQ(prefs().get_int("_graphicSelection"), 0);
    EXPECT_EQ(picture("Low"), "career_graphics_chosen");
    EXPECT_EQ(picture("High"), "career_graphics_unchosen");
}

TEST_F(CareerSettings, TheOutfitTabsTurnTheMenuCameraAndBackReturnsIt) {
    start();
    find("/Canvas/Main")->set_shown(false);
    find("/Canvas/Outfit")->set_shown(true);
    fx.frames(1);  // the outfit panel fills its slot
    auto* cam = get<host::Animator>("/MenuCamera");
    ASSERT_NE(cam, nullptr);
    press("/Canvas/Outfit/BtnCustomize");
    EXPECT_EQ(cam->current_state(), "Customization");
    press("/Canvas/Outfit/Tabs/BtnShirt");
    EXPECT_EQ(cam->current_state(), "Shirt");
    press("/Canvas/Outfit/Tabs/BtnPant");
    EXPECT_EQ(cam->current_state(), "Pant");
    EXPECT_TRUE(shown("/Canvas/Outfit/Pieces"));
    press("/Canvas/Outfit/BtnBack");
    EXPECT_EQ(cam->current_state(), "Normal");
    // Asks for the object's own flag, so a hidden parent cannot make this pass.
    EXPECT_FALSE(find("/Canvas/Outfit/Pieces")->shown_self());
}

}  // namespace
}  // namespace moxie::test
