/*
 * Checks the host's smaller services: number text and rounding, seeded random numbers, work posted
 * from other threads, log stamps and the pacing of physics steps. The first two are plain calls;
 * the others load a small scene and run frames to move the clock.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixture.h"
#include "host/World.h"
#include "probes.h"

namespace moxie::test {
namespace {

TEST(HostServices, NumbersPrintTheWayTheGameExpects) {
    EXPECT_EQ(host::str(0.6f), "0.6");
    EXPECT_EQ(host::str(3.0f), "3");
    EXPECT_EQ(host::str(-12), "-12");
    EXPECT_EQ(host::str(true), "True");
    EXPECT_EQ(host::cat("Kills: ", 3, " x", 1.5f, " ", false), "Kills: 3 x1.5 False");
    EXPECT_EQ(host::round_half_away(59.5), 60);
    EXPECT_EQ(host::round_half_away(-59.5), -60);
    EXPECT_EQ(host::round_half_away(59.49), 59);
}

// Generators a and b share a seed and must make the same draws in the same order, hence the draws
// from b whose results are ignored. The integer range leaves out its upper end, the float range
// may return it, and an empty or reversed range gives the first argument.
TEST(HostServices, RandomIsSeededAndItsRangesHoldTheirEnds) {
    host::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        EXPECT_TRUE(x >= 0 && x < 3);
        differs |= a.next_u32() != c.next_u32();
        b.next_u32();
        const float v = a.range(2.0f, 4.0f);
        b.range(2.0f, 4.0f);
        EXPECT_TRUE(v >= 2.0f && v <= 4.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
}

TEST(HostServices, PostedWorkRunsAtTheStartOfTheNextFrameEvenWhenPaused) {
    Fixture f;
    f.load(R"({"name": "S", "objects": []})");
    f.world.set_time_scale(0.0f);
    std::atomic<int> ran{0};
    std::int64_t frame_seen = -1;
    std::thread t([&] {
        f.world.post_to_main([&] {
            ++ran;
            frame_seen = f.world.frame();
        });
    });
    t.join();
    // The thread has finished, yet nothing has run: posting only queues the work. It then sees
    // frame 1, so the counter moves on before the queue is emptied.
    EXPECT_EQ(ran.load(), 0);
    f.frames(1);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(frame_seen, 1);
}

TEST(HostServices, LogLinesCarryFrameAndScaledTime) {
    Fixture f;
    f.load(R"({"name": "S", "objects": []})");
    f.frames(3);
    host::log("hello");
    const auto& e = host::the_log().entries().back();
    EXPECT_EQ(e.text, "hello");
    EXPECT_EQ(e.frame, 3);
    // Three frames of 16667 µs make 50001 µs.
    EXPECT_NEAR(e.time, 0.050001, 1e-9);
}

TEST(HostServices, PhysicsStepsFollowTheScaledClockAtMostEightPerFrame) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "frames": true}]}]})");
    auto count = [] {
        int n = 0;
        for (const auto& j : journal()) n += j == "A:physics";
        return n;
    };
    f.frames(1);
    journal().clear();
    // Seven frames in all reach 116669 µs, which passes the five steps due from 20 to 100 ms.
    f.frames(6);  // 100 ms at 20 ms a step
    EXPECT_EQ(count(), 5);
    journal().clear();
    f.world.set_time_scale(0.0f);
    f.frames(10);
    EXPECT_EQ(count(), 0);
    f.world.set_time_scale(1.0f);
    // A frame of one second would hold 50 steps of 20 ms; the limit cuts them to 8.
    f.world.set_frame_delta_us(1'000'000);
    journal().clear();
    f.frames(1);
    EXPECT_EQ(count(), 8);
}

}  // namespace
}  // namespace moxie::test
