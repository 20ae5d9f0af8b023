/*
 * Drives the main menu through its buttons and handler calls and checks the panel shown, the
 * stored preferences, the sounds and the log. Loading the scene makes the menu read the profile,
 * so tests that need particular stored values write them first and then load it again. The
 * selected mode and the team names live in the stats holder, outside the menu scene. The panel
 * tests compare the full list of shown panels, so an extra one left open also fails.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/menus/EnvSelectionScript.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MMHandler.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Event.h"

namespace {

using game::MMHandler;
using moxie::test::GameFixture;

class MMHandlerTest : public GameFixture {
protected:
    // No frame is run here, so tests whose checks depend on one call fx.frames themselves.
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
    }
    MMHandler& menu() { return *host::find_object_of_type<MMHandler>(); }
    game::MMStatsHolder& holder() { return *game::MMStatsHolder::Instance.get(); }
    // The panel names in `screen` order.
    std::string shown_panels() {
        // Names are joined with commas, so comparing with a single name also proves that no second
        // panel in the list is open. Null entries are skipped.
        std::string out;
        for (const auto& p : menu().screen)
            if (p && p->shown_self()) out += (out.empty() ? "" : ",") + p->name();
        return out;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on and may report further
    // failures that follow from the first.
    void press(std::string_view path) {
        auto* b = get<host::Button>(path);
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(b->press()) << path;
    }
    std::size_t window_cues() {
        std::size_t n = 0;
        // Matching by prefix counts the cue whatever follows in the clip name. Tests compare the
        // count around a call to tell whether a panel really opened.
        for (const auto& p : host::audio().plays())
            if (p.clip.rfind("arena_apperingSFX", 0) == 0) ++n;
        return n;
    }
};

TEST_F(MMHandlerTest, BundledMenuAndArenasCheckClean) {
    std::vector<std::string> errors, warnings;
    const std::string dir = std::string(MOXIE_DATA_DIR) + "/scenes/";
    // Messages from all eight scenes gather in the same two lists, and each becomes a failure of
    // its own, warnings included.
    fx.world.check_file(dir + "MM.json", errors, warnings);
    for (int i = 1; i <= 7; ++i)
        fx.world.check_file(dir + "Arena_" + std::to_string(i) + ".json", errors, warnings);
    for (const auto& e : errors) ADD_FAILURE() << e;
    for (const auto& w : warnings) ADD_FAILURE() << w;
}

TEST_F(MMHandlerTest, FreshProfileOpensWithFirstRunValuesAndTheCountryPanel) {
    fx.frames(1);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "1000");
    EXPECT_EQ(text("/Canvas/Profile/Coins"), "1000");
    EXPECT_EQ(text("/Canvas/TopBar/Kills"), "0");
    EXPECT_EQ(text("/Canvas/TopBar/Headshots"), "0");
    EXPECT_EQ(text("/Canvas/TopBar/Name"), prefs().get_string("PlayerName"));
    // rfind with position 0 tests only for the prefix; the full name is compared with the stored
    // one just above.
    EXPECT_EQ(text("/Canvas/TopBar/Name").rfind("Moxie_", 0), 0u);
    auto* flag = get<host::Image>("/Canvas/TopBar/Flag");
    ASSERT_TRUE(flag->picture);
    EXPECT_EQ(flag->picture->name, "flag_11");
    EXPECT_TRUE(shown("/Canvas/Country"));
    EXPECT_TRUE(shown("/Canvas/Tutorial"));
    EXPECT_EQ(shown_panels(), "Home");
    EXPECT_TRUE(played("arena_mmBG", "/Sound/BG"));
    EXPECT_EQ(text("/Canvas/Settings/LanguageName"), "English");

    // The country panel keeps coming back until the profile guide has run once.
    load_scene("MM");
    EXPECT_TRUE(shown("/Canvas/Country"));
    press("/Canvas/Country/BtnCountryOk");
    fx.frames(1);
    EXPECT_FALSE(shown("/Canvas/Country"));
    EXPECT_EQ(shown_panels(), "Profile");
    EXPECT_TRUE(shown("/Canvas/Profile/Arrow"));
    // Pressing OK led to the profile guide, and MMT records that it ran. Loading the menu alone
    // does not set it, which is why the panel was back after the first reload.
    EXPECT_EQ(prefs().get_int("MMT"), 1);
    load_scene("MM");
    EXPECT_FALSE(shown("/Canvas/Country"));
}

TEST_F(MMHandlerTest, PlayNextAndBackWalkThePanels) {
    struct Step {
        const char* button;
        int mode;  // set before the press; -1 keeps it
        const char* panels;
    };
    // Mode 0 leads on to the levels and mode 1 to the arenas, while mode 2 stays on the current
    // panel. Back follows a fixed order and not the path taken: the levels were reached from the
    // loadout, yet Back opens the map. On the map, Play goes to the loadout and Next goes straight
    // to the list for the mode.
    const std::vector<std::vector<Step>> chains = {
        {{"/Canvas/Home/BtnPlay", -1, "Loadout"},
         {"/Canvas/Loadout/BtnPlay", 0, "Levels"},
         {"/Canvas/Levels/BtnBack", -1, "Map"},
         {"/Canvas/Map/BtnBack", -1, "Loadout"},
         {"/Canvas/Loadout/BtnBack", -1, "Home"},
         {"/Canvas/Home/BtnBack", -1, "Exit"}},
        {{"/Canvas/Home/BtnPlay", -1, "Loadout"},
         {"/Canvas/Loadout/BtnPlay", 1, "Arenas"},
         {"/Canvas/Arenas/BtnBack", -1, "Map"}},
        {{"/Canvas/Home/BtnPlay", -1, "Loadout"}, {"/Canvas/Loadout/BtnPlay", 2, "Loadout"}},
        {{"/Canvas/Home/BtnPlay", -1, "Loadout"},
         {"/Canvas/Loadout/BtnNext", -1, "Map"},
         {"/Canvas/Map/BtnPlay", 2, "Map"},
         {"/Canvas/Map/BtnNext", 2, "Map"},
         {"/Canvas/Map/BtnPlay", 1, "Loadout"},
         {"/Canvas/Loadout/BtnNext", -1, "Map"},
         {"/Canvas/Map/BtnNext", 0, "Levels"}},
        {{"/Canvas/Home/BtnModes", -1, "Map"},
         {"/Canvas/Map/BtnNext", 1, "Arenas"},
         {"/Canvas/Arenas/BtnNext", -1, "Lobby"}},
        {{"/Canvas/Home/BtnPlay", -1, "Loadout"}, {"/Canvas/Loadout/BtnSquadMatch", -1, "Arenas"}},
    };
    prefs().set_int("MMTutorial", 1);  // the menu tutorial hides Back on the loadout until it is done
    for (std::size_t c = 0; c < chains.size(); ++c) {
        // Every chain starts from a newly loaded menu, so a panel left open by one cannot affect
        // the next.
        load_scene("MM");
        for (const Step& s : chains[c]) {
            SCOPED_TRACE(testing::Message() << "chain " << c << " " << s.button);
            // The mode has to be set after the previous press and not once per chain, because
            // opening the map puts it back to 0.
            if (s.mode >= 0) holder().selectedMode = s.mode;
            press(s.button);
            fx.frames(1);
            EXPECT_EQ(shown_panels(), s.panels);
        }
    }
}

TEST_F(MMHandlerTest, ModeScreenAlwaysReopensWithSolo) {
    menu().BtnOnMapClick();
    press("/Canvas/Map/FreeForAll");
    EXPECT_EQ(holder().selectedMode, 2);
    EXPECT_TRUE(find("/Canvas/Map/FreeForAll/Mark")->shown_self());
    EXPECT_FALSE(find("/Canvas/Map/Solo/Mark")->shown_self());
    // Free-for-all has no panel to go on to: the press logs a message and the map stays open.
    menu().OnBtnPlayClick();
    EXPECT_TRUE(fx.logged("Is Free For All Mode Selected!"));
    EXPECT_EQ(shown_panels(), "Map");
    menu().BtnHomeClick();
    // Opening the map again has to reset both the stored mode and the marks; otherwise the screen
    // would show one mode and start another.
    menu().BtnOnMapClick();
    EXPECT_EQ(holder().selectedMode, 0);
    EXPECT_TRUE(find("/Canvas/Map/Solo/Mark")->shown_self());
    EXPECT_FALSE(find("/Canvas/Map/FreeForAll/Mark")->shown_self());
}

TEST_F(MMHandlerTest, BackOnTheExitPanelOnlyPlaysTheCue) {
    menu().BtnOnBackClick();
    EXPECT_EQ(shown_panels(), "Exit");
    // The first Back played the same cue, so the record is cleared to make the check below depend
    // on the second press.
    host::audio().clear_plays();
    menu().BtnOnBackClick();
    EXPECT_EQ(shown_panels(), "Exit");
    EXPECT_TRUE(played("arena_btnBackSFX", "/Sound/Fx"));
}

TEST_F(MMHandlerTest, OpeningAShownPanelDoesNothing) {
    menu().BtnOnSettingClick();
    EXPECT_EQ(shown_panels(), "Settings");
    EXPECT_EQ(window_cues(), 1u);
    EXPECT_FALSE(shown("/Canvas/Logo"));
    // The panel is already open, so neither the panels nor the cue count may change. Home behaves
    // the same way below: the first call raises the count to 2 and the second leaves it.
    menu().BtnOnSettingClick();
    EXPECT_EQ(window_cues(), 1u);
    menu().BtnHomeClick();
    EXPECT_EQ(shown_panels(), "Home");
    EXPECT_TRUE(shown("/Canvas/Logo"));
    EXPECT_TRUE(played("arena_buttonClicks_0"));
    EXPECT_EQ(window_cues(), 2u);
    menu().BtnHomeClick();
    EXPECT_EQ(window_cues(), 2u);
}

TEST_F(MMHandlerTest, SquadFlagIsSetOnlyAbove10000) {
    for (int coins : {10000, 10001}) {
        // The flag is cleared before each load so that its value comes from this load alone. A
        // balance of exactly 10000 leaves it at 0, and 10001 sets it.
        prefs().set_int("isTDMT", 0);
        prefs().set_int("haveCoins", coins);
        load_scene("MM");
        EXPECT_EQ(prefs().get_int("isTDMT"), coins > 10000 ? 1 : 0) << coins;
    }
}

TEST_F(MMHandlerTest, EnablingResetsPauseClearsTeamsAndStopsTheDance) {
    // Sets up what a match could leave behind: team names, a stopped clock and a dance clip still
    // playing.
    holder().TeamANames = {"a"};
    holder().TeamBNames = {"b"};
    host::time::set_scale(0.0f);
    auto* dance = get<host::AudioSource>("/Sound/Dance");
    dance->clip = fx.world.clip("arena_danceSFX_0");
    dance->play();
    fx.frames(1);
    ASSERT_TRUE(dance->is_playing());
    // The reference is taken before hiding, so showing the menu again needs no lookup while it is
    // hidden.
    host::Object& menu_object = menu().object();
    menu_object.set_shown(false);
    menu_object.set_shown(true);
    EXPECT_TRUE(holder().TeamANames.empty());
    EXPECT_TRUE(holder().TeamBNames.empty());
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    EXPECT_FALSE(dance->is_playing());
}

TEST_F(MMHandlerTest, BadStoredIndicesLeaveOnlyTheirStepUndone) {
    // Both indices are outside their lists. Each must cost only its own step, a flag picture or a
    // language name, while the coin labels are still filled in.
    prefs().set_int("SelectedFlagID", 500);
    prefs().set_int("languageID", -4);
    prefs().set_int("haveCoins", 321);
    load_scene("MM");
    EXPECT_TRUE(fx.logged("[game] MMHandler: no flag picture 500"));
    EXPECT_TRUE(fx.logged("[game] MMHandler: no language -4"));
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "321");
    EXPECT_EQ(text("/Canvas/Profile/Coins"), "321");

    menu().OnEnvClick(99);
    EXPECT_EQ(holder().selectedEnvID, 0);
    menu().BtnOnLanguageFlagClick(2);
    EXPECT_EQ(prefs().get_int("languageID"), 2);
    EXPECT_EQ(text("/Canvas/Settings/LanguageName"), "Français");
    // The chosen language is enlarged to 1.1 and the others return to 1.075269, so the earlier
    // choice has to be scaled back as well.
    EXPECT_FLOAT_EQ(find("/Canvas/Settings/Languages/Lang2")->transform().local_scale().x, 1.1f);
    EXPECT_FLOAT_EQ(find("/Canvas/Settings/Languages/Lang0")->transform().local_scale().x, 1.075269f);
    EXPECT_TRUE(shown("/Canvas/Settings/Languages/Lang2/Selected") ||
                find("/Canvas/Settings/Languages/Lang2/Selected")->shown_self());
}

TEST_F(MMHandlerTest, MenuWithoutRouterOrHooksStillOpens) {
    // The scene has one panel and no sound objects, so the calls below meet missing parts and have
    // to get past them.
    fx.load(R"({"name": "Bare", "objects": [
      {"name": "Coins", "components": [{"type": "Text", "text": "?"}]},
      {"name": "Home"},
      {"name": "Menu", "components": [{"type": "MMHandler", "screen": ["/Home"], "coinsCounter": "/Coins"}]}]})");
    EXPECT_EQ(text("/Coins"), "1000");
    menu().BtnBackSFX();
    menu().OnBtnPlayClick();  // no loadout panel: logged, nothing else
    // The list holds only index 0, while the loadout is looked up at index 4.
    EXPECT_TRUE(fx.logged("[game] MMHandler: no panel 4"));
}

TEST_F(MMHandlerTest, SettingsAndLinks) {
    menu().BtnOnSettingClick();
    // Moving the slider has to store the preference and change the volume of the playing source in
    // the same call; no frame runs in between.
    get<host::Slider>("/Canvas/Settings/Music")->set_value(0.25f);
    EXPECT_FLOAT_EQ(prefs().get_float("music"), 0.25f);
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sound/BG")->volume, 0.25f);
    get<host::Slider>("/Canvas/Settings/Sound")->set_value(0.75f);
    EXPECT_FLOAT_EQ(prefs().get_float("sound"), 0.75f);
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sound/Fx")->volume, 0.75f);
    get<host::Slider>("/Canvas/Settings/Sensitivity")->set_value(2.0f);
    EXPECT_FLOAT_EQ(prefs().get_float("sensitivity"), 2.0f);
    menu().BtnOnMoreGameClick();
    ASSERT_EQ(host::app::state().opened_urls.size(), 1u);
    EXPECT_EQ(host::app::state().opened_urls[0], menu().moreGameLink);
    EXPECT_FALSE(host::app::state().quit_requested);
    // Quitting only sets a flag in the host state, which lets the test check it and go on running.
    menu().OnExitPanelClick();
    EXPECT_TRUE(host::app::state().quit_requested);
}

}  // namespace
