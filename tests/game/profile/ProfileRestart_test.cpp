/*
 * Plays through the menu on a real profile file, closes it, then opens the same file with a new
 * world and checks that the progress is still there. The order matters: the store must be current
 * before the scene loads, and the last frames must run before the store is let go, since they
 * flush it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "fixture.h"
#include "game/menus/EnvSelectionScript.h"
#include "game/menus/MMHandler.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/ui.h"

namespace {

namespace fs = std::filesystem;

// Two runs of the game on one profile file: what the first run earned and set is there in the second.
TEST(ProfileRestartTest, CoinsAndFlagsSurviveARestart) {
    // The process id in the name keeps test processes running side by side from sharing a profile
    // file.
    const fs::path dir = fs::temp_directory_path() / ("moxie-restart-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "profile.db").string();
    std::string name;
    {
        std::string error;
        auto store = host::Prefs::open(path, error);
        ASSERT_TRUE(store) << error;
        host::set_current_prefs(store.get());
        moxie::test::Fixture fx(5);
        fx.world.set_prefs(store.get());
        fx.world.set_data_root(MOXIE_DATA_DIR);
        ASSERT_TRUE(fx.world.load_data());
        ASSERT_TRUE(fx.world.load_scene_now("MM"));
        fx.frames(1);
        // Remembered for the second run, where a redone initialisation would have drawn a new
        // name.
        name = store->get_string("PlayerName");
        auto* menu = host::find_object_of_type<game::MMHandler>();
        menu->TriggerMMProfileT();
        menu->BtnHomeClick();
        menu->OnBtnPlayClick();
        game::MMStatsHolder::Instance->selectedMode = 1;
        menu->OnBtnPlayClick();
        host::find_object_of_type<game::EnvSelectionScript>()->BtnOnEnvClick(1);
        menu->OnBtnPlayClick();
        fx.frames(2);  // the end-of-frame flush
        // Both pointers are cleared while the store still exists, because it is destroyed at the
        // end of this block.
        fx.world.set_prefs(nullptr);
        host::set_current_prefs(nullptr);
    }
    {
        std::string error;
        auto store = host::Prefs::open(path, error);
        ASSERT_TRUE(store) << error;
        host::set_current_prefs(store.get());
        moxie::test::Fixture fx(9);
        fx.world.set_data_root(MOXIE_DATA_DIR);
        ASSERT_TRUE(fx.world.load_data());
        ASSERT_TRUE(fx.world.load_scene_now("MM"));
        EXPECT_EQ(store->get_int("haveCoins"), 750);
        EXPECT_EQ(store->get_int("MMT"), 1);
        EXPECT_EQ(store->get_int("isMoxie_1"), 1);
        EXPECT_EQ(store->get_string("PlayerName"), name);
        // No "Reset" line means the marker from the first run was found and the first-run values
        // were not written over the saved ones.
        EXPECT_FALSE(fx.logged("Reset"));
        EXPECT_EQ(fx.get<host::Text>("/Canvas/TopBar/Coins")->text, "750");
        EXPECT_FALSE(fx.find("/Canvas/Country")->shown_self());
        host::set_current_prefs(nullptr);
    }
    std::error_code ec;
    // The error-code overload does not throw on a filesystem error, so failed cleanup cannot fail
    // the test.
    fs::remove_all(dir, ec);
}

}  // namespace
