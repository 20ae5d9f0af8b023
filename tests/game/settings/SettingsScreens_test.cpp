/*
 * Checks the settings panel, the screen orientation toggle and the timed ambience change. The
 * panel tests write preferences, open the panel, then call its handlers and compare four places:
 * the stored values, the switches and pictures shown, the audio sources and the quality level.
 * Preferences have to be written before the panel opens, since opening is what shows them. The
 * ambience tests run over many seeds to find both ends of the random delays.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/profile/Preferences.h"
#include "game/settings/EnvAmbienceHandler.h"
#include "game/settings/ScreenOrientation.h"
#include "game/settings/Sounds_GraphicSetting.h"

namespace moxie::test {
namespace {

using game::Preferences;
using game::Sounds_GraphicSetting;

// A settings panel (closed at start) with its switches and three graphics buttons, and a sound router.
constexpr const char* kPanel = R"({"name": "Menu", "assets": {
    "clips": {"back": {"length": 1}, "menu": {"length": 60}},
    "pictures": {"chosen": {}, "unchosen": {}}},
  "objects": [
  {"name": "Sounds", "components": [{"type": "SoundsManager", "musicBGmm": "menu", "soundBackScene": "back",
     "musicSource": "./Music", "soundSource": "./Fx"}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                {"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Settings", "shown": false, "components": [{"type": "Sounds_GraphicSetting",
     "MusicOn": "./MusicOn", "MusicOff": "./MusicOff", "SoundOn": "./SoundOn", "SoundOff": "./SoundOff",
     "GraphicsBtn": ["./Low", "./Medium", "./High"], "GraphicSelection": "chosen",
     "GraphicUnSelection": "unchosen"}],
   "children": [{"name": "MusicOn"}, {"name": "MusicOff"}, {"name": "SoundOn"}, {"name": "SoundOff"},
     {"name": "Low", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Medium", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "High", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

class SettingsPanel : public GameFixture {
protected:
    // The panel is loaded hidden and then shown, so its opening code runs here with whatever
    // preferences the test has already stored.
    void open() {
        fx.load(kPanel);
        find("/Settings")->set_shown(true);
        panel = get<Sounds_GraphicSetting>("/Settings");
        ASSERT_NE(panel, nullptr);
    }
    // These two switches are separate from the volumes; the tests that listen to the audio sources
    // set them before opening.
    void sound_on() {
        prefs().set_int("_sound", 1);
        prefs().set_int("_music", 1);
    }
    // Reads the child's own flag, so the answer does not depend on whether the panel around it is
    // open.
    bool on(const std::string& name) const { return find("/Settings/" + name)->shown_self(); }
    std::string picture(const std::string& button) const {
        const auto* img = get<host::Image>("/Settings/" + button);
        return img && img->picture ? img->picture->name : "";
    }
    // Counts plays of the "back" clip, which the scene gives the router as its click sound.
    std::size_t clicks() const { return host::audio().play_count("back"); }
    host::AudioSource& music() { return *get<host::AudioSource>("/Sounds/Music"); }
    Sounds_GraphicSetting* panel = nullptr;
};

TEST_F(SettingsPanel, OpeningShowsTheStoredSettings) {
    prefs().set_float("_musicVolume", 0.0f);
    // A volume of 0.4, neither of the values the switch writes, must still show as on.
    prefs().set_float("_soundVolume", 0.4f);
    prefs().set_int("_graphicSelection", 2);
    open();
    EXPECT_FALSE(on("MusicOn"));
    EXPECT_TRUE(on("MusicOff"));
    EXPECT_TRUE(on("SoundOn"));
    EXPECT_FALSE(on("SoundOff"));
    EXPECT_EQ(picture("Low"), "unchosen");
    EXPECT_EQ(picture("Medium"), "unchosen");
    EXPECT_EQ(picture("High"), "chosen");
}

TEST_F(SettingsPanel, MusicSwitchSetsTheVolumeAtOnceAndTheReopenedPanelShowsIt) {
    sound_on();
    prefs().set_float("_musicVolume", 1.0f);
    open();
    // Starts the music first, so that switching it off can be told apart from stopping it.
    game::SoundsManager::instance.get()->SetAudio(game::Audio_Type::BGmm);
    panel->MusicON_OFF(0);
    EXPECT_FLOAT_EQ(Preferences::Instance().MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(music().volume, 0.0f);
    EXPECT_TRUE(music().is_playing());  // off plays on, silently
    EXPECT_EQ(clicks(), 1u);
    find("/Settings")->set_shown(false);
    find("/Settings")->set_shown(true);
    EXPECT_TRUE(on("MusicOff"));
    EXPECT_FALSE(on("MusicOn"));
    panel->MusicON_OFF(1);
    EXPECT_FLOAT_EQ(music().volume, 0.65f);  // on is 0.65, not 1
    EXPECT_FLOAT_EQ(prefs().get_float("_musicVolume"), 0.65f);
    EXPECT_TRUE(on("MusicOn"));
    EXPECT_FALSE(on("MusicOff"));
    panel->MusicON_OFF(7);  // changes nothing, still clicks
    EXPECT_FLOAT_EQ(prefs().get_float("_musicVolume"), 0.65f);
    // One click for each of the three calls with 0, 1 and 7. Reopening the panel adds none.
    EXPECT_EQ(clicks(), 3u);
}

TEST_F(SettingsPanel, SoundSwitchUsesOneAndZero) {
    sound_on();
    open();
    panel->SoundOn_Off(0);
    EXPECT_FLOAT_EQ(prefs().get_float("_soundVolume"), 0.0f);
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sounds/Fx")->volume, 0.0f);
    EXPECT_TRUE(on("SoundOff"));
    panel->SoundOn_Off(1);
    // Sound goes back to full volume, unlike music, whose on value is 0.65.
    EXPECT_FLOAT_EQ(prefs().get_float("_soundVolume"), 1.0f);
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sounds/Fx")->volume, 1.0f);
    EXPECT_TRUE(on("SoundOn"));
    EXPECT_FALSE(on("SoundOff"));
}

TEST_F(SettingsPanel, GraphicsChoicesStoreAndApplyTheirQuality) {
    open();
    // The quality level is the choice plus 2, so choices 0 to 2 give levels 2 to 4.
    const struct {
        int choice, quality;
        const char* button;
    } cases[] = {{0, 2, "Low"}, {1, 3, "Medium"}, {2, 4, "High"}};
    for (const auto& c : cases) {
        panel->ChangeGraphics(c.choice);
        EXPECT_EQ(fx.world.app().quality_level, c.quality) << c.choice;
        EXPECT_EQ(prefs().get_int("_graphicSelection"), c.choice);
        for (const char* b : {"Low", "Medium", "High"})
            EXPECT_EQ(picture(b), b == std::string(c.button) ? "chosen" : "unchosen") << c.choice << b;
    }
    // These follow a valid choice of 2, so level 4 and the mark on High must survive both bad
    // values.
    for (int bad : {-1, 3}) {
        panel->ChangeGraphics(bad);
        EXPECT_EQ(fx.world.app().quality_level, 4);
        EXPECT_EQ(prefs().get_int("_graphicSelection"), 2);
        EXPECT_EQ(picture("High"), "chosen");
    }
}

TEST_F(SettingsPanel, TheStoredChoiceIsAppliedAgainAtALaterStart) {
    prefs().set_int("_graphicSelection", 0);
    open();
    // No choice leads to level 5, so the 2 seen next can only come from applying the stored choice
    // 0.
    fx.world.app().quality_level = 5;
    Sounds_GraphicSetting::ApplyStoredQuality();
    EXPECT_EQ(fx.world.app().quality_level, 2);
    prefs().set_int("_graphicSelection", 7);
    // The 7 was written straight to the stored preferences, so Preferences is reloaded to pick it
    // up. Being out of range, it leaves the level at 2.
    Preferences::ReloadIfCreated();
    Sounds_GraphicSetting::ApplyStoredQuality();
    EXPECT_EQ(fx.world.app().quality_level, 2);
}

TEST_F(SettingsPanel, FewerButtonsOrABadStoredChoiceOrNoRouterAreSkipped) {
    prefs().set_int("_graphicSelection", 9);
    open();
    EXPECT_EQ(picture("Low"), "");  // a stored choice outside 0..2 marks nothing
    // With one button left, choice 2 has no picture to mark, but its level is still applied and
    // Low is still set to unchosen.
    panel->GraphicsBtn.resize(1);
    panel->ChangeGraphics(2);
    EXPECT_EQ(fx.world.app().quality_level, 4);
    EXPECT_EQ(picture("Low"), "unchosen");
    host::remove(find("/Sounds"));
    // Lets the removal finish, so the next call meets no router.
    fx.frames(1);
    panel->MusicON_OFF(1);  // only the setting and the panel change
    EXPECT_FLOAT_EQ(prefs().get_float("_musicVolume"), 0.65f);
    // Passes by returning without a crash.
    panel->CheckStatus();
}

TEST(ScreenOrientationTest, PortraitFirstThenToggles) {
    Fixture f;
    // Set before the load to something other than Portrait, so the first check proves that the
    // component changed it.
    f.world.app().orientation = "LandscapeRight";
    f.load(R"({"name": "S", "objects": [{"name": "O", "components": [{"type": "ScreenOrientation"}]}]})");
    f.frames(1);
    EXPECT_EQ(f.world.app().orientation, "Portrait");
    auto* o = f.get<game::ScreenOrientation>("/O");
    o->ChangeOrientation();
    EXPECT_EQ(f.world.app().orientation, "LandscapeLeft");
    o->ChangeOrientation();
    EXPECT_EQ(f.world.app().orientation, "Portrait");
    // The toggle tests for Portrait alone: from LandscapeRight it goes to Portrait, just as from
    // LandscapeLeft.
    f.world.app().orientation = "LandscapeRight";
    o->ChangeOrientation();
    EXPECT_EQ(f.world.app().orientation, "Portrait");
}

// The ambience cycle: the first change 10..19 s after enabling, then every 20..49 s, each showing exactly
// one variant; over many seeds both ends of each range come up.
TEST(EnvAmbienceHandlerTest, ChangesWithinItsTimingRanges) {
    // The lows start above and the highs below any expected delay, so the first sample replaces
    // them.
    int first_lo = 100, first_hi = 0, next_lo = 100, next_hi = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Fixture f(seed);
        f.load(R"({"name": "A", "objects": [
          {"name": "Env", "components": [{"type": "EnvAmbienceHandler", "ambieneces": ["/Day", "/Night"]}]},
          {"name": "Day"}, {"name": "Night"}]})");
        auto* env = f.get<game::EnvAmbienceHandler>("/Env");
        // The scheduled delay, read through its registered run-time state.
        const host::FieldInfo* fi = game::EnvAmbienceHandler::static_class().find_field("nextChange");
        ASSERT_NE(fi, nullptr);
        // The field is reached by name and address, and the cast holds only while it is declared
        // as an int.
        int delay = *static_cast<int*>(fi->addr(env));
        first_lo = std::min(first_lo, delay);
        first_hi = std::max(first_hi, delay);
        for (int k = 0; k < 3; ++k) {
            // Checks 0.5 s before the change and 0.1 s after it. Each round starts a further 0.1 s
            // late, so by the third the checks fall 0.3 s on either side; a sixth round would have
            // no margin left before the change.
            f.seconds(delay - 0.5);
            EXPECT_TRUE(f.find("/Day")->shown() && f.find("/Night")->shown()) << "changed early";
            f.seconds(0.6);
            EXPECT_NE(f.find("/Day")->shown(), f.find("/Night")->shown()) << "one variant shown";
            // Each change picks the next delay, so it is read again after the change.
            delay = *static_cast<int*>(fi->addr(env));
            next_lo = std::min(next_lo, delay);
            next_hi = std::max(next_hi, delay);
            // Both are shown again so that the next change, which leaves one, can be seen.
            f.find("/Day")->set_shown(true);
            f.find("/Night")->set_shown(true);
        }
    }
    // 60 seeds give 60 first delays over 10 values and 180 later ones over 30, enough for both
    // ends to turn up.
    EXPECT_EQ(first_lo, 10);
    EXPECT_EQ(first_hi, 19);
    EXPECT_EQ(next_lo, 20);
    EXPECT_EQ(next_hi, 49);
}

TEST(EnvAmbienceHandlerTest, OneVariantIsReselectedAndAnEmptyListIsSkipped) {
    Fixture f;
    f.load(R"({"name": "A", "objects": [
      {"name": "One", "components": [{"type": "EnvAmbienceHandler", "ambieneces": ["/Day"]}]},
      {"name": "None", "components": [{"type": "EnvAmbienceHandler"}]},
      {"name": "Day"}]})");
    // Longer than the longest first wait of 19 s, so at least one change has happened.
    f.seconds(20);
    EXPECT_TRUE(f.find("/Day")->shown());
    // At 120 s at least three changes are past, since 19 + 49 + 49 = 117.
    f.seconds(100);
    EXPECT_TRUE(f.find("/Day")->shown());
    // An empty list skips the change but not the scheduling, so the cycle goes on.
    EXPECT_TRUE(f.get<game::EnvAmbienceHandler>("/None")->is_invoking("ChangeAmbience"));
}

}  // namespace
}  // namespace moxie::test
