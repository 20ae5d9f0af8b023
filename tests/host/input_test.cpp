/*
 * Feeds keys, axes, touches, pointer events and button presses into the input service and checks
 * what game code sees, frame by frame. Changes are queued by the calls on host::input() and take
 * effect in the next frame, so the tests queue, step the fixture and then look. Small components
 * write what they observe to the shared journal, and take_journal() empties it between checks.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/World.h"
#include "host/input.h"
#include "host/ui.h"

namespace moxie::test::input_tests {

// Journals, from on_frame, what the game would read of one key.
class InputTestWatcher : public host::Component {
    HOST_COMPONENT(InputTestWatcher, host::Component)
public:
    // Registered as a scene field below, so a scene can watch another key, as the Escape test
    // does.
    std::string key = "Space";
    void on_frame() override {
        const auto& in = host::input();
        std::string s;
        if (in.key_down(key)) s += "down ";
        if (in.key(key)) s += "held ";
        if (in.key_up(key)) s += "up ";
        if (in.back()) s += "back ";
        // Each frame gives one line, "-" when nothing was seen, so a journal also shows how many
        // frames ran. The substr drops the trailing space.
        journal().push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

// Takes pointer events and journals them.
class InputTestPad : public host::Component, public host::PointerHandler {
    HOST_COMPONENT(InputTestPad, host::Component)
public:
    // Notes the x position alone, which is enough to show that the event's position arrives.
    void on_pointer_down(const host::PointerEvent& e) override {
        journal().push_back(name() + " down " + host::str(e.position.x));
    }
    void on_pointer_up(const host::PointerEvent&) override { journal().push_back(name() + " up"); }
};

// Receives calls wired up in scene data: a handler entry names this component, the op "Note" and
// the text to journal.
class InputTestProbe : public host::Component {
    HOST_COMPONENT(InputTestProbe, host::Component)
public:
    void Note(std::string s) { journal().push_back(s); }
};

HOST_REGISTER(InputTestWatcher) {
    r.field<&InputTestWatcher::key>("key");
}
HOST_REGISTER(InputTestPad) {}
HOST_REGISTER(InputTestProbe) {
    // Scenes refer to the op by this string, so it must match their "op" entries.
    r.op<&InputTestProbe::Note>("Note");
}

namespace {

using Lines = std::vector<std::string>;

// Copies and then clears, so each comparison covers just the frames since the previous one.
Lines take_journal() {
    Lines j = journal();
    journal().clear();
    return j;
}

constexpr const char* watcher_scene =
    R"({"name": "S", "objects": [{"name": "W", "components": [{"type": "InputTestWatcher"}]}]})";

TEST(Input, KeyEdgesHoldForExactlyTheFrameAfterTheChange) {
    Fixture f;
    f.load(watcher_scene);
    auto& in = host::input();
    in.set_key("Space", true);
    EXPECT_FALSE(in.key("Space")) << "queued for the next frame";
    f.frames(2);
    in.set_key("Space", true);  // already held: no new edge
    f.frames(1);
    in.set_key("Space", false);
    f.frames(2);
    // The first two frames give "down held" and "held", the repeated press gives another "held",
    // and the release gives "up" for one frame before "-".
    EXPECT_EQ(take_journal(), (Lines{"down held", "held", "held", "up", "-"}));
    // Down and up queued for the same frame: both edges in that frame, not held after it.
    in.set_key("Space", true);
    in.set_key("Space", false);
    f.frames(2);
    EXPECT_EQ(take_journal(), (Lines{"down up", "-"}));
}

TEST(Input, TheBackKeyIsADownEdgeForOneFrame) {
    Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "W", "components": [{"type": "InputTestWatcher", "key": "Escape"}]}]})");
    // One call makes a full press: Escape goes down and back() is true in the first frame, and the
    // key comes up in the second without a release from the caller.
    host::input().press_back();
    f.frames(3);
    EXPECT_EQ(take_journal(), (Lines{"down held back", "up", "-"}));
}

TEST(Input, AxesHoldTheirValueAndTouchesMoveThroughTheirPhases) {
    Fixture f;
    f.load(watcher_scene);
    auto& in = host::input();
    // An axis keeps its value until it is set again, and one that was not set reads 0.
    in.set_axis("Horizontal", -0.5f);
    in.touch_begin(0, {10, 20});
    f.frames(1);
    EXPECT_EQ(in.axis("Horizontal"), -0.5f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0)->phase, host::Touch::Phase::Began);
    in.touch_move(0, {15, 20});
    f.frames(1);
    EXPECT_EQ(in.touch(0)->phase, host::Touch::Phase::Moved);
    // The delta is the movement since the previous frame: from x = 10 to 15 gives 5. A frame
    // without a move resets it to zero.
    EXPECT_EQ(in.touch(0)->delta, (host::Vec2{5, 0}));
    f.frames(1);
    EXPECT_EQ(in.touch(0)->phase, host::Touch::Phase::Stationary);
    EXPECT_EQ(in.touch(0)->delta, (host::Vec2{0, 0}));
    EXPECT_EQ(in.axis("Horizontal"), -0.5f);
    in.touch_end(0);
    f.frames(1);
    // An ended touch stays listed for one frame so that game code can see the Ended phase, and is
    // gone in the frame after.
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0)->phase, host::Touch::Phase::Ended);
    f.frames(1);
    EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, PointerEventsGoToTheNearestActiveHandlersOfVisibleObjects) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Pad", "components": [{"type": "InputTestPad"}, {"type": "InputTestPad", "enabled": false}],
         "children": [{"name": "Knob"}]},
        {"name": "Zone", "components": [{"type": "PointerTarget",
          "onPointerDown": [{"target": "/Probe", "component": "InputTestProbe", "op": "Note", "args": ["zone down"]}]}]},
        {"name": "Probe", "components": [{"type": "InputTestProbe"}]}]})");
    auto& in = host::input();
    // Knob has no handler of its own, so the event climbs to Pad. Pad carries two handlers but one
    // is disabled, hence a single "Pad down 7" line.
    in.pointer_down(*f.find("/Pad/Knob"), {7, 0});
    in.pointer_up(*f.find("/Pad"));
    in.pointer_down(*f.find("/Zone"));
    EXPECT_TRUE(take_journal().empty()) << "delivered in the next frame";
    f.frames(1);
    EXPECT_EQ(take_journal(), (Lines{"Pad down 7", "Pad up", "zone down"}));
    // The hidden object swallows the event: Pad is still visible and could handle it, yet nothing
    // is delivered.
    f.find("/Pad/Knob")->set_shown(false);
    in.pointer_down(*f.find("/Pad/Knob"));
    f.frames(1);
    EXPECT_TRUE(take_journal().empty());
}

TEST(Input, AQueuedPressIsCheckedWhenQueuedAndAgainWhenDelivered) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Ok", "components": [{"type": "Button",
          "onClick": [{"target": "/Probe", "component": "InputTestProbe", "op": "Note", "args": ["clicked"]}]}]},
        {"name": "Probe", "components": [{"type": "InputTestProbe"}]}]})");
    auto& in = host::input();
    auto* b = f.get<host::Button>("/Ok");
    // The return value says whether the press was accepted into the queue; the click itself runs
    // in the next frame.
    EXPECT_TRUE(in.press_button(*b));
    EXPECT_TRUE(take_journal().empty());
    f.frames(1);
    EXPECT_EQ(take_journal(), (Lines{"clicked"}));
    // Accepted when queued, hidden before the frame that delivers it: refused then.
    EXPECT_TRUE(in.press_button(*b));
    b->object().set_shown(false);
    f.frames(1);
    EXPECT_FALSE(host::InputService::can_press(*b));
    EXPECT_FALSE(in.press_button(*b));
    f.frames(1);
    EXPECT_TRUE(take_journal().empty());
    // Of three presses, one was delivered, one was dropped at delivery and one was refused when
    // queued. The count follows deliveries.
    EXPECT_EQ(b->press_count(), 1);
}

}  // namespace
}  // namespace moxie::test::input_tests
