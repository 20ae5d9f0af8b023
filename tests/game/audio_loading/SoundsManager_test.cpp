/*
 * Drives the sound router through small JSON scenes and checks which clip reaches which audio
 * source. The on flags and volumes go into the preferences first, then requests arrive through
 * SetAudio, a ClickSound, a bound button or a SoundCall. Results are read from the host's list of
 * plays and from the clip, volume, loop and pause state of the sources. Several tests load a
 * second scene over the first, because the router has to outlive its own scene while the objects
 * around it are replaced.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/audio_loading/ClickSound.h"
#include "game/audio_loading/SoundCall.h"
#include "game/audio_loading/SoundsManager.h"
#include "game/profile/Preferences.h"
#include "host/ui.h"

namespace {

using game::Audio_Type;
using game::SoundsManager;
using moxie::test::GameFixture;

// Music and effects have separate sources, so the path alone tells which of the two a request
// reached. Collect and Spin carry their own clip, since the router lists only the sources for
// them. The music lasts 60 seconds and is therefore still running when a test looks at it again.
// The clip "back" belongs to both the router and the SoundCall on Player, so those plays are told
// apart by path.
constexpr const char* kCity = R"({"name": "City", "assets": {"clips": {
    "menu": {"length": 60}, "level_a": {"length": 60}, "next": {"length": 1}, "back": {"length": 1},
    "door_open": {"length": 1}, "door_close": {"length": 1}, "start": {"length": 1}, "win": {"length": 1},
    "lose": {"length": 1}, "tick": {"length": 0.2}}},
  "objects": [
  {"name": "Sounds", "components": [{"type": "SoundsManager", "musicBGmm": "menu", "musicBGgp": ["level_a"],
     "soundNextScene": "next", "soundBackScene": "back", "openDoor": "door_open", "closeDoor": "door_close",
     "soundStart": "start", "soundWin": "win", "soundLose": "lose", "musicSource": "./Music",
     "soundSource": "./Sound", "audioReward": ["./Collect", "./Spin"]}],
   "children": [
     {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
     {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
     {"name": "Collect", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "tick"}]},
     {"name": "Spin", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "tick"}]}]},
  {"name": "Click", "components": [{"type": "ClickSound"}]},
  {"name": "Player", "components": [{"type": "SoundCall", "BackSound": "back"},
                                    {"type": "AudioSource", "playOnAwake": false}]}]})";

class SoundsManagerTest : public GameFixture {
protected:
    // Needs a living router, so call it only after a scene that has one was loaded.
    SoundsManager& sm() { return *SoundsManager::instance.get(); }
    host::AudioSource& music() { return *get<host::AudioSource>("/Sounds/Music"); }
    host::AudioSource& sound() { return *get<host::AudioSource>("/Sounds/Sound"); }
    // Writes straight to the stored keys. The tests call it before loading, so the router finds
    // these values when it starts.
    void settings(int music_on, float music_volume, int sound_on, float sound_volume) {
        prefs().set_int("_music", music_on);
        prefs().set_float("_musicVolume", music_volume);
        prefs().set_int("_sound", sound_on);
        prefs().set_float("_soundVolume", sound_volume);
    }
};

TEST_F(SoundsManagerTest, EveryTypePlaysItsClipOnItsSourceAtTheSettingsVolume) {
    settings(1, 0.55f, 1, 0.8f);
    fx.load(kCity);
    const std::pair<Audio_Type, const char*> music_cases[] = {{Audio_Type::BGmm, "menu"},
                                                              {Audio_Type::BGgp, "level_a"}};
    // No frame runs between the requests: clip, loop flag and volume must be in place as soon as
    // SetAudio returns.
    for (const auto& [type, clip] : music_cases) {
        sm().SetAudio(type);
        EXPECT_TRUE(played(clip, "/Sounds/Music")) << clip;
        EXPECT_TRUE(music().loop);
        EXPECT_FLOAT_EQ(music().volume, 0.55f);
    }
    EXPECT_TRUE(fx.logged("MainMenuMusic"));
    const std::pair<Audio_Type, const char*> sound_cases[] = {
        {Audio_Type::SoundNextScene, "next"}, {Audio_Type::SoundBackScene, "back"},
        {Audio_Type::SoundLose, "lose"},      {Audio_Type::SoundWin, "win"},
        {Audio_Type::SoundStart, "start"},    {Audio_Type::openDoor, "door_open"},
        {Audio_Type::closeDoor, "door_close"}};
    // All seven effects share one source, so each request replaces the clip of the one before. The
    // clip name is compared as well as the play entry to show that the replacement took place.
    for (const auto& [type, clip] : sound_cases) {
        sm().SetAudio(type);
        EXPECT_TRUE(played(clip, "/Sounds/Sound")) << clip;
        EXPECT_EQ(sound().clip->name, clip);
        EXPECT_FALSE(sound().loop);
        EXPECT_FLOAT_EQ(sound().volume, 0.8f);
    }
    // 42 is none of the types used above. The call has no expectation of its own; the run only has
    // to carry on to the calls below.
    sm().SetAudio(static_cast<Audio_Type>(42));
    sm().SetaudioSpin();
    sm().SetAuioCollect();
    EXPECT_TRUE(played("tick", "/Sounds/Spin"));
    EXPECT_TRUE(played("tick", "/Sounds/Collect"));
    // The last effect, a one-second door sound, has had no time to end, so there is still
    // something to pause.
    sm().PauseAll();
    EXPECT_TRUE(sound().is_paused());
}

TEST_F(SoundsManagerTest, SwitchedOffLeavesWhatIsPlaying) {
    // The two switches are tested differently: sound is off before the scene loads, while music is
    // on and goes off only after the menu clip has started.
    settings(1, 0.5f, 0, 0.5f);
    fx.load(kCity);
    sm().SetAudio(Audio_Type::BGmm);
    game::Preferences::Instance().Music(0);
    // Drops the entry for the menu music, so an empty list below means that neither of the next
    // two requests played.
    host::audio().clear_plays();
    sm().SetAudio(Audio_Type::BGgp);
    sm().SetAudio(Audio_Type::SoundWin);
    EXPECT_TRUE(host::audio().plays().empty());
    EXPECT_EQ(music().clip->name, "menu");
    EXPECT_TRUE(music().is_playing());
}

TEST_F(SoundsManagerTest, FirstManagerSurvivesAndClickSoundNeedsOne) {
    settings(1, 1, 1, 1);
    fx.load(kCity);
    // Kept as an address, to tell the surviving router from the one the second load brings.
    SoundsManager* first = &sm();
    get<game::ClickSound>("/Click")->ClickBtnSound();
    EXPECT_TRUE(played("back", "/Sounds/Sound"));
    fx.load(kCity);
    // The second scene's router is gone only after a frame, so the count has to wait for it.
    fx.frames(1);
    EXPECT_EQ(&sm(), first);
    EXPECT_EQ(host::find_objects_of_type<SoundsManager>().size(), 1u);

    host::remove(&first->object());
    fx.frames(1);
    // The earlier click already played "back"; without clearing, that entry would hide whether the
    // click below stays silent.
    host::audio().clear_plays();
    host::find_object_of_type<game::ClickSound>()->ClickBtnSound();
    EXPECT_TRUE(host::audio().plays().empty());
}

// A later scene's router hands the kept one the clips it sets, and keeps none of its own sources; the
// music already playing goes on until the next request. A button bound through ClickSound reaches the
// kept router, which the later scene's own object no longer is.
TEST_F(SoundsManagerTest, TheKeptRouterTakesALaterScenesClips) {
    settings(1, 0.5f, 1, 1);
    fx.load(kCity);
    SoundsManager* first = &sm();
    sm().SetAudio(Audio_Type::BGmm);
    // Town sets only the gameplay music and the back sound. The fields it leaves out are what
    // show, further down, that the menu and win clips of the first scene are retained.
    fx.load(R"({"name": "Town", "assets": {"clips": {"town": {"length": 60}, "town_back": {"length": 1}}},
      "objects": [
      {"name": "Sounds", "components": [{"type": "SoundsManager", "musicBGgp": ["town"],
         "soundBackScene": "town_back", "musicSource": "./Music", "soundSource": "./Sound"}],
       "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                    {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
      {"name": "Pause", "components": [{"type": "ClickSound"}, {"type": "Button", "onClick": [
         {"target": "/Pause", "component": "ClickSound", "op": "PauseAll"}]}]}]})");
    fx.frames(1);
    ASSERT_EQ(&sm(), first);
    EXPECT_EQ(host::find_objects_of_type<SoundsManager>().size(), 1u);
    // Both scenes use this path. The clip still set on the source, checked next, is what marks it
    // as the first scene's.
    EXPECT_EQ(first->musicSource->object().path(), "/Sounds/Music");
    EXPECT_EQ(music().clip->name, "menu");  // still playing from the first scene
    EXPECT_TRUE(music().is_playing());

    sm().SetAudio(Audio_Type::BGgp);
    EXPECT_EQ(music().clip->name, "town");
    sm().SetAudio(Audio_Type::SoundBackScene);
    EXPECT_EQ(sound().clip->name, "town_back");
    sm().SetAudio(Audio_Type::BGmm);  // a clip the later scene does not set stays the first scene's
    EXPECT_EQ(music().clip->name, "menu");
    sm().SetAudio(Audio_Type::SoundWin);
    EXPECT_EQ(sound().clip->name, "win");

    // The press runs through the scene's own ClickSound to the kept router, whose sound source is
    // still playing the win clip.
    ASSERT_TRUE(get<host::Button>("/Pause")->press());
    EXPECT_TRUE(sound().is_paused());
}

TEST_F(SoundsManagerTest, SoundCallPlaysByNameAndDoesNotPileUp) {
    fx.load(kCity);
    fx.frames(1);
    auto* call = game::SoundCall::instance.get();
    ASSERT_TRUE(call);
    call->PlaySoundNamed("back");
    // An unknown name must neither play anything nor disturb the play before it, so the count
    // stays at one.
    call->PlaySoundNamed("no such clip");
    EXPECT_TRUE(played("back", "/Player"));
    EXPECT_EQ(host::audio().play_count("back"), 1u);
    // Each load brings another SoundCall, and the two frames leave time for the surplus one to go.
    for (int i = 0; i < 3; ++i) {
        fx.load(kCity);
        fx.frames(2);
    }
    EXPECT_EQ(host::find_objects_of_type<game::SoundCall>().size(), 1u);
    // Unlike the router, the newest SoundCall takes over. The old pointer may refer to a removed
    // object by now, so it is compared but not dereferenced.
    EXPECT_NE(game::SoundCall::instance.get(), call);
}

}  // namespace
