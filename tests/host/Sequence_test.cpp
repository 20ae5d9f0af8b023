/*
 * Checks in which frame coroutine sequences and calls requested by name go on, and what stops
 * them. One component in a one-object scene writes its steps to a shared journal as text plus
 * frame number, so an expected list fixes both order and timing. Each test starts sequences or
 * requests calls, runs frames, then looks at the journal or the state left behind. The expected
 * numbers rest on frames of 16667 µs: a wait of 0.05 s has passed in frame 3, at 50001 µs.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixture.h"
#include "host/World.h"
#include "probes.h"

namespace moxie::test {
namespace {

using host::Sequence;

// Runs small sequences on demand and journals their steps with the frame number.
struct Sequencer : host::Component {
    HOST_COMPONENT(Sequencer, host::Component)
public:
    int coins = 100;
    void mark(const std::string& s) { journal().push_back(s + "@" + std::to_string(world().frame())); }

    Sequence Purchase(int price) {
        coins -= price;  // before the first wait: done before the press returns
        mark("paid");
        co_await host::wait(0.5);
        mark("delivered");
    }
    Sequence Waits(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await host::wait(seconds);
            mark("tick");
        }
    }
    Sequence RealWaits(double seconds) {
        co_await host::wait_real(seconds);
        mark("real");
    }
    Sequence Inner() {
        mark("inner start");
        co_await host::wait(0.05);
        mark("inner end");
    }
    // Awaits Inner directly, without start_sequence: its first step runs at once, as part of this
    // sequence's own step.
    Sequence Outer() {
        co_await Inner();
        mark("outer after");
    }
    // Hiding takes effect on the sequence at its next wait, so the mark after set_shown is still
    // written and the one after next_frame is not.
    Sequence HideSelf() {
        mark("step");
        object().set_shown(false);
        mark("same step goes on");
        co_await host::next_frame();
        mark("never");
    }
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Sequence Named(std::string name, double seconds) {
        co_await host::wait(seconds);
        mark(name);
    }
    Sequence AwaitHandle(host::SequenceHandle h) {
        co_await h;
        mark("awaited");
    }
    Sequence EveryFrame(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await host::next_frame();
            mark(name);
        }
    }
    Sequence AwaitThenEveryFrame(host::SequenceHandle h, std::string name, int frames) {
        co_await h;
        mark(name);
        co_await EveryFrame(name, frames);
    }
    void Delayed() { mark("delayed"); }
    // Requests itself while it is being fired, which shows whether a zero delay can fire again
    // within the same frame.
    void Again() {
        mark("again");
        invoke("Again", 0);
    }
};
// invoke finds a method by these names, so a method missing here cannot be called that way. The
// Sequence methods need no entry because the tests pass them to start_sequence.
HOST_REGISTER(Sequencer) {
    r.op<&Sequencer::Delayed>("Delayed");
    r.op<&Sequencer::Again>("Again");
}

struct SeqFixture : ::testing::Test {
    Fixture f;
    // Points at a component inside f's world, so it must not be used once the component has been
    // removed.
    Sequencer* s = nullptr;
    void SetUp() override {
        f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Sequencer"}]}]})");
        s = f.get<Sequencer>("/A");
        // A fatal failure in SetUp keeps the test body from running, and the bodies use s without
        // a check.
        ASSERT_NE(s, nullptr);
        journal().clear();
    }
};

TEST_F(SeqFixture, StartRunsToTheFirstWaitSynchronously) {
    s->start_sequence(s->Purchase(30));
    EXPECT_EQ(s->coins, 70);
    EXPECT_EQ(journal(), (std::vector<std::string>{"paid@0"}));
}

// A wait ends in the first frame whose clock has reached it: 0.02 s is not over after one frame
// (16667 µs) but is after two (33334 µs). A wait of zero still costs one frame.
TEST_F(SeqFixture, WaitsResumeAtMostOncePerFrameOnTheFirstFrameTheTimeHasPassed) {
    struct Case {
        double wait;
        int frames;  // frames until the first tick
    } cases[] = {{0.0, 1}, {0.001, 1}, {0.016667, 1}, {0.02, 2}, {0.05, 3}, {1.0, 60}};
    for (const auto& c : cases) {
        journal().clear();
        // The world keeps counting frames from case to case, so expectations are relative to this
        // start.
        const auto start = f.world.frame();
        s->start_sequence(s->Waits(c.wait, 2));
        f.frames(c.frames * 2 + 2);
        ASSERT_EQ(journal().size(), 2u) << c.wait;
        EXPECT_EQ(journal()[0], "tick@" + std::to_string(start + c.frames)) << c.wait;
        // The second wait counts from the frame the first one ended in. For 0.02 s that gives
        // frame 4; counting from the exact due time would give frame 3, as 0.04 s has passed at
        // 50001 µs.
        EXPECT_EQ(journal()[1], "tick@" + std::to_string(start + 2 * c.frames))
            << c.wait;  // no overshoot carried
    }
}

// The ten frozen frames add nothing to the scaled wait, which then needs its full three frames and
// ends in frame 13. The real wait ends in frame 3 regardless.
TEST_F(SeqFixture, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    s->start_sequence(s->Waits(0.05, 1));
    s->start_sequence(s->RealWaits(0.05));
    f.world.set_time_scale(0.0f);
    f.frames(10);
    EXPECT_EQ(journal(), (std::vector<std::string>{"real@3"}));
    f.world.set_time_scale(1.0f);
    f.frames(3);
    EXPECT_EQ(journal().back(), "tick@13");
}

TEST_F(SeqFixture, DelayedCallsWaitInScaledTime) {
    f.world.set_time_scale(0.0f);
    s->invoke("Delayed", 0.1);
    f.seconds(1.0);
    EXPECT_TRUE(journal().empty());
    f.world.set_time_scale(1.0f);
    f.seconds(0.15);
    EXPECT_EQ(journal().size(), 1u);
}

// NaN has to be stored as zero, not merely treated as such, because NaN compares unequal to
// everything, 0.0f included.
TEST_F(SeqFixture, ANegativeOrNaNTimeScaleIsZeroAndStopsTheScaledClock) {
    const float scales[] = {-1.0f, -1e-6f, -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float scale : scales) {
        f.world.set_time_scale(scale);
        EXPECT_EQ(f.world.time_scale(), 0.0f) << scale;
        const auto before = f.world.now_us();
        f.frames(10);
        EXPECT_EQ(f.world.now_us(), before) << scale;
        EXPECT_EQ(f.world.delta(), 0.0) << scale;
    }
}

// One frame adds only about 0.17 µs here, so a clock that dropped fractions of a microsecond each
// frame would stand still. The bound of 99 leaves room for rounding.
TEST_F(SeqFixture, TinyTimeScaleStillAdvancesTheScaledClock) {
    f.world.set_time_scale(0.00001f);
    const auto before = f.world.now_us();
    f.frames(600);
    EXPECT_GE(f.world.now_us() - before, 99);  // 600 × 16667 µs × 1e-5 ≈ 100 µs
}

// The delayed call outlives the hiding and fires in frame 6, at 100002 µs. The sequence, due in
// frame 3, leaves no tick.
TEST_F(SeqFixture, HidingStopsSequencesButNotDelayedCalls) {
    s->start_sequence(s->Waits(0.05, 5));
    s->invoke("Delayed", 0.1);
    s->object().set_shown(false);
    f.frames(20);
    EXPECT_EQ(journal(), (std::vector<std::string>{"delayed@6"}));
    s->object().set_shown(true);  // showing again does not resume the stopped sequence
    f.frames(20);
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(SeqFixture, AStepThatHidesItsOwnObjectRunsOnThenStops) {
    s->start_sequence(s->HideSelf());
    EXPECT_EQ(journal(), (std::vector<std::string>{"step@0", "same step goes on@0"}));
    // Shown again, so that a missing "never" proves the sequence has ended rather than being held
    // back while hidden.
    s->object().set_shown(true);
    f.frames(3);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(SeqFixture, AwaitingAnotherSequenceGoesOnInTheFrameItEnds) {
    s->start_sequence(s->Outer());
    f.frames(5);
    EXPECT_EQ(journal(), (std::vector<std::string>{"inner start@0", "inner end@3", "outer after@3"}));
}

// Start order decides, not due time: in frame 3 "first" (due at 50 ms) resumes before "third" (due
// at 40 ms).
TEST_F(SeqFixture, SequencesDueInOneFrameResumeInStartOrder) {
    s->start_sequence(s->Named("first", 0.05));
    s->start_sequence(s->Named("second", 0.02));
    s->start_sequence(s->Named("third", 0.04));
    f.frames(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"second@2", "first@3", "third@3"}));
}

// The waiter goes on inside the walk, when the sequence it waits on ends, and so joins the next frame's
// list after a later-started one: the frames after still resume both in start order.
TEST_F(SeqFixture, FrameWaitsKeepStartOrderAfterAWaiterGoesOnOutOfTurn) {
    // Ends in frame 2 and lets the waiter go on there, before the ticker has had its turn. The
    // waiter's next wait is thus queued ahead of the ticker's only by chance of position, so
    // frames 3 and 4 must still follow start order.
    auto h = s->start_sequence(s->Named("done", 0.02));
    s->start_sequence(s->AwaitThenEveryFrame(h, "waiter", 2));
    s->start_sequence(s->EveryFrame("ticker", 4));
    f.frames(5);
    EXPECT_EQ(journal(), (std::vector<std::string>{"ticker@1", "done@2", "waiter@2", "ticker@2", "waiter@3",
                                                   "ticker@3", "waiter@4", "ticker@4"}));
}

TEST_F(SeqFixture, AwaitingAHandleGoesOnWhenItEndsAndStopsWhenItIsStopped) {
    auto h = s->start_sequence(s->Named("inner", 0.05));
    s->start_sequence(s->AwaitHandle(h));
    f.frames(4);
    EXPECT_EQ(journal(), (std::vector<std::string>{"inner@3", "awaited@3"}));
    journal().clear();
    auto h2 = s->start_sequence(s->Named("inner", 0.05));
    s->start_sequence(s->AwaitHandle(h2));
    // Stopping the inner sequence does not count as its end: the one awaiting it never reaches its
    // mark.
    s->stop_sequence(h2);
    EXPECT_FALSE(host::sequence_running(h2));
    f.frames(5);
    EXPECT_TRUE(journal().empty());
}

TEST_F(SeqFixture, StartingOnAHiddenObjectDoesNothing) {
    s->object().set_shown(false);
    // Calling Purchase only creates the coroutine; its body waits for start_sequence. As the start
    // is refused, the handle is empty and no coins are taken.
    auto h = s->start_sequence(s->Purchase(10));
    EXPECT_FALSE(h);
    EXPECT_EQ(s->coins, 100);
}

// Only hiding the object stops sequences; a disabled component's wait still ends in frame 3.
TEST_F(SeqFixture, DisablingTheComponentDoesNotStopItsSequences) {
    s->start_sequence(s->Waits(0.05, 1));
    s->set_enabled(false);
    f.frames(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"tick@3"}));
}

TEST_F(SeqFixture, DelayedCallsFireInDueOrderOncePerFrameAndCancel) {
    s->invoke("Delayed", 0.05);
    s->invoke("Delayed", 0.05);  // each request is its own call
    EXPECT_TRUE(s->is_invoking("Delayed"));
    f.frames(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"delayed@3", "delayed@3"}));
    EXPECT_FALSE(s->is_invoking("Delayed"));
    journal().clear();
    // With a zero interval every due time has already passed, so the limit of one call per frame
    // is what keeps this from looping.
    s->invoke_repeating("Delayed", 0.0, 0.0);
    f.frames(3);
    EXPECT_EQ(journal().size(), 3u);  // a zero interval fires once per frame, no catch-up
    s->cancel_invoke("Delayed");
    f.frames(3);
    EXPECT_EQ(journal().size(), 3u);
}

TEST_F(SeqFixture, ARepeatingCallIsReArmedFromItsDueTime) {
    // Every 25 ms at 60 frames per second: due at 0, 25, 50 … 1000 ms, so 41 calls in the first second.
    // Re-armed from the frame it fired in instead, it would fire only every second frame (30 calls).
    s->invoke_repeating("Delayed", 0.0, 0.025);
    // Sixty frames bring the clock to 1000020 µs, just past the last due time of 1000 ms.
    f.frames(60);
    EXPECT_EQ(journal().size(), 41u);
}

// The new request waits for the next frame even with a delay of 0; fired in the same pass, it
// would never finish.
TEST_F(SeqFixture, ACallRequestedWhileFiringIsDueNextFrame) {
    s->invoke("Again", 0);
    f.frames(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"again@1", "again@2", "again@3"}));
}

TEST_F(SeqFixture, AnUnknownOperationIsOneLoggedError) {
    s->invoke("Nope", 0);
    EXPECT_TRUE(f.logged("[host] /A: Sequencer has no operation \"Nope\" without parameters to invoke"));
    f.frames(1);
}

TEST_F(SeqFixture, RemovingTheComponentEndsItsSequencesAndItsObjectStays) {
    auto h = s->start_sequence(s->Waits(0.02, 5));
    ASSERT_TRUE(host::sequence_running(h));
    // Taken before the removal because s can no longer be used to reach the object afterwards.
    host::Ref<host::Object> a(&s->object());
    f.world.remove(s);
    f.frames(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_component<Sequencer>(), nullptr);
    EXPECT_FALSE(host::sequence_running(h));
    f.frames(10);
    EXPECT_TRUE(journal().empty());
}

// Removing the whole object drops both kinds of pending work; each would otherwise have been due
// in frame 2.
TEST_F(SeqFixture, RemovalCancelsDelayedCallsAndSequences) {
    s->invoke("Delayed", 0.02);
    s->start_sequence(s->Waits(0.02, 3));
    f.world.remove(&s->object());
    f.frames(5);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace moxie::test
