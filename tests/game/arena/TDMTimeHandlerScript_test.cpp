// The squad match clock on its own: its label, its five warnings, the end of time, and that it keeps
// time whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "game/arena/TDMTimeHandlerScript.h"
#include "host/audio.h"

namespace {

constexpr const char* kClock =
    R"({"name": "Clock", "assets": {"clips": {"tik": {"length": 0.1}}}, "objects": [
  {"name": "Router", "components": [{"type": "SoundHandlerScript", "otherSource": "./Fx", "timerTik": "tik"}],
   "children": [{"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Clock", "components": [{"type": "Text"},
     {"type": "TDMTimeHandlerScript", "timerText": "/Clock", "TDMCompletaionScreen": "/Results"}]},
  {"name": "Results", "shown": false}]})";

class ClockTest : public moxie::test::GameFixture {
protected:
    game::TDMTimeHandlerScript& clock() { return *get<game::TDMTimeHandlerScript>("/Clock"); }
};

TEST_F(ClockTest, ShowsMinutesAndRoundedSeconds) {
    fx.load(kClock);
    fx.frames(1);
    EXPECT_EQ(text("/Clock"), "Time Left: 20:00:000");
    fx.frames(24);  // 0.4 s gone: 9 minutes and 59.6 seconds left
    EXPECT_EQ(text("/Clock"), "09:60");
    fx.seconds(0.2);
    EXPECT_EQ(text("/Clock"), "09:59");
    clock().time = 65.0f;
    fx.frames(1);
    EXPECT_EQ(text("/Clock"), "01:05");
}

TEST_F(ClockTest, EachOfTheLastFiveSecondsSoundsOnceAndTheEndShowsTheResults) {
    fx.load(kClock);
    fx.frames(1);
    clock().time = 6.0f;
    fx.seconds(5.5);
    EXPECT_EQ(host::audio().play_count("tik"), 5u);
    EXPECT_TRUE(clock().isfive && clock().isFour && clock().isThree && clock().isTwo && clock().isOne);
    EXPECT_FALSE(shown("/Results"));
    fx.seconds(1.0);
    EXPECT_TRUE(clock().timesUp);
    EXPECT_TRUE(shown("/Results"));
    EXPECT_EQ(fx.log_count("timesUp "), 1u);
    EXPECT_EQ(text("/Clock"), "00:00");
    EXPECT_EQ(host::audio().play_count("tik"), 5u);
    EXPECT_FALSE(clock().is_invoking("UpdateTimer"));
}

class ClockRate : public ClockTest, public ::testing::WithParamInterface<int> {};

// However many frames a second (and so however many of its 60 updates a second a frame allows), ten
// seconds of match take ten seconds off the clock.
TEST_P(ClockRate, TenSecondsOfMatchTakeTenSecondsOff) {
    fx.world.set_frame_delta_us(GetParam());
    fx.load(kClock);
    fx.frames(1);
    const float start = clock().time;
    fx.seconds(10.0);
    EXPECT_NEAR(start - clock().time, 10.0f, 0.06f);
}
INSTANTIATE_TEST_SUITE_P(FrameLengths, ClockRate, ::testing::Values(4000, 8333, 16667, 33333, 50000));

TEST_F(ClockTest, StandsStillWhileTheMatchIsStopped) {
    fx.load(kClock);
    fx.frames(1);
    host::time::set_scale(0.0f);
    const float before = clock().time;
    fx.seconds(3.0);
    EXPECT_FLOAT_EQ(clock().time, before);
}

}  // namespace
