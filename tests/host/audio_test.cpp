/*
 * Drives audio sources in one small scene and checks what the host reports about them. Each test
 * loads the scene into its own Fixture, calls the sources directly, and where time matters
 * advances the world by frames or seconds. Results are read from two places: the log of recorded
 * plays behind host::audio(), and the playing state and time of the source itself. Loading the
 * scene already starts the music and records a play, so the tests that count plays clear the log
 * first.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/World.h"
#include "host/audio.h"

namespace moxie::test {
namespace {

// coin lasts exactly three default frames.
constexpr const char* audio_scene = R"({"name": "S",
    "assets": {"clips": {"coin": {"length": 0.05}, "music": {"length": 1.0}}},
    "objects": [
      {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "coin", "volume": 0.5, "playOnAwake": false}]},
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true}]},
      {"name": "Listener", "components": [{"type": "AudioListener"}]}]})";

TEST(Audio, EveryPlayIsRecordedWithItsEffectiveVolume) {
    Fixture f;
    f.load(audio_scene);
    auto& a = host::audio();
    ASSERT_EQ(a.plays().size(), 1u) << "music plays on awake";
    EXPECT_EQ(a.plays()[0].clip, "music");
    EXPECT_EQ(a.plays()[0].source_path, "/Music");
    a.clear_plays();
    auto* sfx = f.get<host::AudioSource>("/Sfx");
    // Listener volume multiplies into the recorded value: play() gives 0.5 * 0.5 = 0.25, and the
    // one-shot with scale 2 gives 0.5 * 2 * 0.5 = 0.5.
    host::AudioListener::set_volume(0.5f);
    f.frames(2);
    sfx->play();
    sfx->play_one_shot(sfx->clip, 2.0f);
    // A muted source still records its play, with volume 0, so the count of "coin" reaches 3.
    sfx->mute = true;
    sfx->play_one_shot(sfx->clip);
    ASSERT_EQ(a.plays().size(), 3u);
    EXPECT_EQ(a.plays()[0].volume, 0.25f);
    EXPECT_FALSE(a.plays()[0].one_shot);
    EXPECT_EQ(a.plays()[0].frame, 2);
    EXPECT_EQ(a.plays()[1].volume, 0.5f);
    EXPECT_TRUE(a.plays()[1].one_shot);
    EXPECT_EQ(a.plays()[2].volume, 0.0f);
    EXPECT_EQ(a.play_count("coin"), 3u);
    EXPECT_TRUE(a.played("coin", "/Sfx"));
    EXPECT_FALSE(a.played("coin", "/Music"));
}

TEST(Audio, NothingPlaysOnAHiddenOrSwitchedOffSourceAndHidingStopsIt) {
    Fixture f;
    f.load(audio_scene);
    auto& a = host::audio();
    a.clear_plays();
    auto* sfx = f.get<host::AudioSource>("/Sfx");
    // A refused play is dropped, not kept for later: showing the object again must not start it,
    // and with playOnAwake false the awake adds no play either.
    sfx->object().set_shown(false);
    sfx->play();
    sfx->play_one_shot(sfx->clip);
    sfx->object().set_shown(true);
    sfx->set_enabled(false);
    sfx->play();
    EXPECT_TRUE(a.plays().empty());
    EXPECT_FALSE(sfx->is_playing());
    auto* music = f.get<host::AudioSource>("/Music");
    ASSERT_TRUE(music->is_playing());
    music->object().set_shown(false);
    EXPECT_FALSE(music->is_playing());
    // Shown again, it plays on awake once more.
    music->object().set_shown(true);
    EXPECT_TRUE(music->is_playing());
    // The play made at load went with clear_plays(), so this 1 is the restart caused by showing
    // the object again.
    EXPECT_EQ(a.play_count("music"), 1u);
}

TEST(Audio, StopCutsOneShotsToo) {
    Fixture f;
    f.load(audio_scene);
    auto* sfx = f.get<host::AudioSource>("/Sfx");
    sfx->play_one_shot(sfx->clip);
    EXPECT_TRUE(sfx->is_playing());
    sfx->stop();
    EXPECT_FALSE(sfx->is_playing());
    // One more frame checks that the per-frame update does not revive a stopped one-shot.
    f.frames(1);
    EXPECT_FALSE(sfx->is_playing());
}

// The clip lasts 0.05 s, or 3 frames of 1/60 s. At scale 0.5 each frame adds half as much clip
// time, so it takes 6 frames, and at 0.25 it takes 12. Both ways of playing must follow the same
// clock.
TEST(Audio, AClipSoundsUntilItsLengthHasPassedInScaledTime) {
    struct Case {
        float scale;
        bool one_shot;
        int frames;
    };
    for (const Case c :
         {Case{1.0f, false, 3}, Case{1.0f, true, 3}, Case{0.5f, false, 6}, Case{0.25f, true, 12}}) {
        Fixture f;
        f.load(audio_scene);
        auto* sfx = f.get<host::AudioSource>("/Sfx");
        f.world.set_time_scale(c.scale);
        f.frames(1);
        if (c.one_shot)
            sfx->play_one_shot(sfx->clip);
        else
            sfx->play();
        int frames = 0;
        // The limit of 100 turns a source that does not end into a failed comparison instead of a
        // hang.
        while (sfx->is_playing() && frames < 100) {
            f.frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "scale " << c.scale << (c.one_shot ? " one-shot" : "");
    }
}

TEST(Audio, LoopsKeepPlayingAndPausesHoldTheTime) {
    Fixture f;
    f.load(audio_scene);
    auto* music = f.get<host::AudioSource>("/Music");
    f.seconds(2.5);
    EXPECT_TRUE(music->is_playing());
    // 2.5 s into a 1 s loop wraps to 0.5. The tolerance is a little over one frame (about 0.0167
    // s).
    EXPECT_NEAR(music->time(), 0.5f, 0.02f);
    music->pause();
    EXPECT_FALSE(music->is_playing());
    const float held = music->time();
    f.frames(10);
    EXPECT_EQ(music->time(), held);
    music->unpause();
    // A listener pause freezes the time but leaves is_playing() true, whereas pause() on the
    // source turns it false.
    host::AudioListener::set_paused(true);
    f.frames(10);
    EXPECT_EQ(music->time(), held);
    EXPECT_TRUE(music->is_playing());
    // The listener is still paused here, so time moving on shows that the flag alone lets this
    // source run.
    music->ignore_listener_pause = true;
    f.frames(1);
    EXPECT_GT(music->time(), held);
}

// The runner reads a source through its registered fields; they follow what the source does.
TEST(Audio, TheRegisteredReadOutsFollowTheSource) {
    Fixture f;
    f.load(audio_scene);
    auto* sfx = f.get<host::AudioSource>("/Sfx");
    // Looks a field up by its registered name and returns its untyped address inside the source.
    // The casts in agree must therefore match the registered types, bool and float.
    auto field = [&](const host::AudioSource* a, const char* key) {
        const host::FieldInfo* fi = a->class_info().find_field(key);
        EXPECT_NE(fi, nullptr) << key;
        return fi->addr(const_cast<host::AudioSource*>(a));
    };
    auto agree = [&](const host::AudioSource* a, const char* when) {
        EXPECT_EQ(*static_cast<bool*>(field(a, "isPlaying")), a->is_playing()) << when;
        EXPECT_EQ(*static_cast<float*>(field(a, "time")), a->time()) << when;
    };
    agree(sfx, "at the start");
    sfx->play();
    agree(sfx, "played");
    f.frames(2);
    agree(sfx, "two frames in");
    EXPECT_TRUE(sfx->is_playing());
    f.frames(1);
    agree(sfx, "at its end");
    EXPECT_FALSE(sfx->is_playing());
    sfx->play_one_shot(sfx->clip);
    agree(sfx, "a one-shot");
    sfx->pause();
    agree(sfx, "paused");
    sfx->unpause();
    agree(sfx, "unpaused");
    sfx->object().set_shown(false);
    agree(sfx, "hidden");
    auto* music = f.get<host::AudioSource>("/Music");
    f.seconds(0.5);
    agree(music, "looping");
    // A copy of a playing source starts silent and reads so.
    host::Object* copy = f.world.instantiate(music->object());
    auto* copied = copy->get_component<host::AudioSource>();
    EXPECT_TRUE(copied->is_playing()) << "it plays on awake";
    // Stopping the copy puts it in a different state from the music it was copied from, so
    // read-outs still tied to the original would disagree.
    copied->stop();
    agree(copied, "a stopped copy");
    // The whole error list is compared, so an additional error fails the test as much as a missing
    // one.
    EXPECT_EQ(
        f.try_load(R"({"name": "T", "objects": [{"name": "A", "components": [
        {"type": "AudioSource", "isPlaying": true}]}]})"),
        (std::vector<std::string>{"scene T: /objects/0/components/0/isPlaying (/A, AudioSource.isPlaying): "
                                  "\"isPlaying\" is run-time state, set by the game, not by scene data; "
                                  "scene data gives \"playOnAwake\""}));
}

}  // namespace
}  // namespace moxie::test
