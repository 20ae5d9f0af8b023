/*
 * Plays path, scale and fill tweens in a small scene and compares positions, scales and fill
 * amounts with what the elapsed time should give. play(), pause() and restart() change a tween's
 * state at once, while frames move its progress on, so a test sets the state, lets seconds pass
 * and then reads the result. Time spent before play() or while paused does not count.
 */
#include "packages/tween/Tween.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/ui.h"
#include "packages/tween/TweenFill.h"
#include "packages/tween/TweenPath.h"
#include "packages/tween/TweenScale.h"

namespace {

using pkg::tween::TweenPath;
using pkg::tween::TweenScale;

// The Runner's path has two legs of 10 m, from the origin to (0, 0, 10) and on to (10, 0, 10), so
// its 4 s work out at 5 m a second.
constexpr const char* kScene = R"({
  "name": "TweenTest",
  "objects": [
    {"name": "Runner", "position": [0, 0, 0], "components": [
      {"type": "TweenPath", "duration": 4, "waypoints": [[0, 0, 10], [10, 0, 10]]}]},
    {"name": "Pulse", "components": [{"type": "TweenScale", "duration": 1, "from": [1, 1, 1], "to": [3, 3, 3], "autoPlay": true}]},
    {"name": "Blink", "components": [{"type": "TweenScale", "duration": 0.5, "to": [0, 0, 0], "loop": true}]},
    {"name": "Bar", "components": [{"type": "Image"}, {"type": "TweenFill", "duration": 2, "from": 0, "to": 1}]}
  ]
})";

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { f.load(kScene); }
    host::Vec3 pos(const char* path) { return f.find(path)->transform().position(); }
    moxie::test::Fixture f;
};

TEST_F(TweenTest, APathMovesAtAnEvenSpeedAndPausesWhereItIs) {
    auto* path = f.get<TweenPath>("/Runner");
    f.seconds(1.0);
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), {0, 0, 0}));  // not played yet
    path->play();
    f.seconds(1.0);
    EXPECT_NEAR(pos("/Runner").z, 5.0f, 0.1f);
    path->pause();
    const host::Vec3 held = pos("/Runner");
    f.seconds(1.0);
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), held));
    path->play();
    f.seconds(1.0);
    EXPECT_NEAR(pos("/Runner").z, 10.0f, 0.1f);
    EXPECT_NEAR(pos("/Runner").x, 0.0f, 0.1f);
    // Facing along the second leg once it turns the corner.
    f.seconds(1.0);
    EXPECT_NEAR(pos("/Runner").x, 5.0f, 0.1f);
    EXPECT_TRUE(host::approx_equal(f.find("/Runner")->transform().forward(), host::Vec3::right(), 1e-3f));
    // Three seconds have been played, so one is left; the surplus half second shows that the tween
    // stops at its end.
    f.seconds(1.5);
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), {10, 0, 10}));
    EXPECT_FALSE(path->is_playing());
    EXPECT_TRUE(path->is_complete());
    path->play();  // a finished path stays at its end
    f.seconds(0.5);
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), {10, 0, 10}));
    // The play() on the finished path is counted too, although it moves nothing and brings no
    // second completion.
    EXPECT_EQ(path->plays(), 3);
    EXPECT_EQ(path->pauses(), 1);
    EXPECT_EQ(path->completions(), 1);
}

// The runner reads `playing` and `progress` through the registry.
TEST_F(TweenTest, TheRegisteredReadOutsFollowTheTween) {
    auto* path = f.get<TweenPath>("/Runner");
    // Looks the field up by its registered name and returns its address inside this very tween.
    // The address is untyped, so each caller has to cast it to the field's real type, as the two
    // lambdas below do.
    auto readout = [&](const char* key) {
        const host::FieldInfo* fi = path->class_info().find_field(key);
        EXPECT_NE(fi, nullptr) << key;
        return fi->addr(path);
    };
    auto playing = [&] { return *static_cast<bool*>(readout("playing")); };
    auto progress = [&] { return *static_cast<float*>(readout("progress")); };
    EXPECT_FALSE(playing());
    path->play();
    EXPECT_TRUE(playing());
    f.seconds(1.0);
    EXPECT_EQ(progress(), path->progress());
    // One second of four is a quarter.
    EXPECT_NEAR(progress(), 0.25f, 0.01f);
    path->pause();
    EXPECT_FALSE(playing());
    path->restart();
    EXPECT_TRUE(playing());
    EXPECT_EQ(progress(), 0.0f);
    f.seconds(5.0);
    EXPECT_FALSE(playing()) << "complete";
    EXPECT_EQ(progress(), 1.0f);
    // Scene data that sets a run-time field is refused, and the error gives the place in the
    // scene, the object and the field.
    EXPECT_EQ(
        f.try_load(R"({"name": "T", "objects": [{"name": "A", "components": [
        {"type": "TweenScale", "progress": 0.5}]}]})"),
        (std::vector<std::string>{"scene T: /objects/0/components/0/progress (/A, TweenScale.progress): "
                                  "\"progress\" is run-time state, set by the game, not by scene data"}));
}

TEST_F(TweenTest, RestartGoesBackToTheStart) {
    auto* path = f.get<TweenPath>("/Runner");
    path->play();
    f.seconds(2.0);
    path->restart();
    // No frame runs after restart(), so the object itself is put back at once and not just the
    // progress.
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), {0, 0, 0}));
    EXPECT_TRUE(path->is_playing());
    EXPECT_EQ(path->restarts(), 1);
}

TEST_F(TweenTest, ScaleTweensAutoPlayAndLoop) {
    f.seconds(0.5);
    EXPECT_NEAR(f.find("/Pulse")->transform().local_scale().x, 2.0f, 0.05f);
    f.seconds(1.0);
    // Pulse does not loop: after 1.5 s of its 1 s duration it rests at its end scale.
    EXPECT_FLOAT_EQ(f.find("/Pulse")->transform().local_scale().x, 3.0f);
    auto* blink = f.get<TweenScale>("/Blink");
    blink->play();
    f.seconds(1.3);
    EXPECT_TRUE(blink->is_playing());
    // Blink has stood still until play(), so only the 1.3 s since then count: two full rounds of
    // 0.5 s and 0.3 s into the third, which leaves a scale of 1 - 0.6 = 0.4.
    EXPECT_EQ(blink->completions(), 2);
    EXPECT_NEAR(f.find("/Blink")->transform().local_scale().x, 1.0f - 0.3f / 0.5f, 0.05f);
}

TEST_F(TweenTest, AFillTweenFillsItsImage) {
    auto* fill = f.get<pkg::tween::TweenFill>("/Bar");
    auto* bar = f.get<host::Image>("/Bar");
    EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    fill->play();
    // play() applies the starting value at once, so the bar drops from full to empty before any
    // frame has run.
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0.0f);
    f.seconds(1.0);
    EXPECT_NEAR(bar->fill_amount(), 0.5f, 0.02f);
    f.seconds(1.5);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    EXPECT_TRUE(fill->is_complete());
}

TEST_F(TweenTest, ATimeScaleOfZeroHoldsIt) {
    auto* path = f.get<TweenPath>("/Runner");
    path->play();
    host::time::set_scale(0.0f);
    f.seconds(1.0);
    EXPECT_TRUE(host::approx_equal(pos("/Runner"), {0, 0, 0}));
    // The time scale is global and not part of the fixture, so it is put back for the tests that
    // follow.
    host::time::set_scale(1.0f);
}

}  // namespace
