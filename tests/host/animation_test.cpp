/*
 * Loads small JSON scenes into a Fixture, steps them by frames or seconds, and compares what the
 * Animator, legacy Animation, Renderer, ParticleSystem and ColorFilter components then report.
 * AnimTestProbe is the receiver for animation events: scene data names its operations, the
 * animator calls them, and the tests read its counters. Animator tests follow the path from load
 * to default state, then from writes through play, set_bool or set_trigger to a later frame that
 * evaluates transitions. Tests of bad scenes compare the complete list of load errors, so wording
 * and order both matter there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "fixture.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/ui.h"

namespace moxie::test::animation_tests {

// Counts the calls animation events make, and journals the animator's time as on_frame sees it.
class AnimTestProbe : public host::Component {
    HOST_COMPONENT(AnimTestProbe, host::Component)
public:
    // Bumped by Hit, the operation without arguments, so after a run it tells how many times such
    // an event fired.
    int hits = 0;
    // Collects AddBoth results as decimal digits, which lets one number tell apart events with
    // different arguments.
    int sum = 0;
    // Off by default, so a probe that is there just to count calls adds nothing to the journal;
    // scene data turns it on by this name.
    bool watch = false;
    void Hit() { ++hits; }
    // The weighting makes the argument order visible: args [1, 2] add 12, while swapped arguments
    // would add 21.
    void AddBoth(int a, int b) { sum += a * 10 + b; }
    void on_frame() override {
        if (!watch) return;
        // The animator is looked up on the probe's own object and may be absent, as it is for the
        // probes placed on /Probe, so the pointer is tested before use.
        if (auto* a = object().get_component<host::Animator>())
            journal().push_back(host::str(a->state_time()));
    }
};

// These strings are the names scene data uses for the field and the operations. The loader also
// matches against them, so renaming one breaks the scenes below and the expected "did you mean"
// text.
HOST_REGISTER(AnimTestProbe) {
    r.field<&AnimTestProbe::watch>("watch");
    r.op<&AnimTestProbe::Hit>("Hit");
    r.op<&AnimTestProbe::AddBoth>("AddBoth");
}

namespace {

host::Animator* animator(Fixture& f, const char* path = "/Hero") {
    return f.get<host::Animator>(path);
}

// Three states chosen to differ in one respect each: Idle is a short loop, Jump has the same
// length but does not loop, and Run loops at double speed. Neither Jump nor Run has a transition,
// so a state stays current until play is called or the animator is reactivated.
constexpr const char* hero_scene = R"({"name": "S", "objects": [
    {"name": "Hero", "components": [
      {"type": "Animator", "defaultState": "Idle", "states": {
        "Idle": {"length": 0.5, "loop": true},
        "Jump": {"length": 0.5},
        "Run": {"length": 1.0, "loop": true, "speed": 2.0}}},
      {"type": "AnimTestProbe"}]}]})";

TEST(Animator, NormalizedTimeGrowsPastOneAndNeverWraps) {
    Fixture f;
    f.load(hero_scene);
    auto* a = animator(f);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_EQ(a->normalized_time(), 0.0f);
    struct Case {
        const char* state;
        double seconds;
        float normalized;
    };
    // The expected value is seconds * speed / length: Idle gives 1.25 / 0.5 = 2.5, Jump 1.0 / 0.5
    // = 2 and Run 1.0 * 2 / 1.0 = 2. Jump shows that time keeps growing past the end of a state
    // that does not loop.
    for (const Case c : {Case{"Idle", 1.25, 2.5f}, Case{"Jump", 1.0, 2.0f}, Case{"Run", 1.0, 2.0f}}) {
        a->play(c.state);
        f.seconds(c.seconds);
        EXPECT_EQ(a->current_state(), c.state);
        EXPECT_NEAR(a->normalized_time(), c.normalized, 0.01f) << c.state;
    }
    // Playing the state it is in restarts it.
    a->play("Run");
    // No frame runs between play and these checks, so the times are exactly zero and need no
    // tolerance.
    EXPECT_EQ(a->state_time(), 0.0f);
    EXPECT_EQ(a->normalized_time(), 0.0f);
}

// A frame here is 16667 microseconds, which at scale 0.5 adds 0.0083335 s to the state time. The
// probe therefore journals 0, 0.0083335 and 0.016667, one step behind the animator, because
// on_frame runs before the animator advances.
TEST(Animator, AdvancesAfterEveryFramesUpdatesInScaledTime) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Hero", "components": [
        {"type": "AnimTestProbe", "watch": true},
        {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1.0}}}]}]})");
    f.world.set_time_scale(0.5f);
    f.frames(3);
    // on_frame reads what the previous frame left: 0 in the first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"0", host::str(0.0083335f), host::str(0.016667f)}));
    // At scale 0 frames still run but add no time, so the state time must stay exactly equal, not
    // just close.
    f.world.set_time_scale(0.0f);
    const float held = animator(f)->state_time();
    f.frames(5);
    EXPECT_EQ(animator(f)->state_time(), held);
}

// The event sits at 0.25 s of a 1 s loop, so the number of hits is the number of times the scaled
// state time passes 0.25, 1.25, 2.25 and so on.
TEST(Animator, EventsFireOncePerPassInScaledTime) {
    struct Case {
        float time_scale;
        float state_speed;
        double seconds;
        int hits;
    };
    // Traced: 2.5 s at normal speed passes 0.25, 1.25 and 2.25, giving 3 hits. 4 s at scale 0.5 is
    // 2 s of state time, giving 2. 1 s at state speed 2 also covers two passes, giving 2. A scale
    // of 0 never reaches the event.
    for (const Case c : {Case{1.0f, 1.0f, 2.5, 3}, Case{0.5f, 1.0f, 4.0, 2}, Case{1.0f, 2.0f, 1.0, 2},
                         Case{0.0f, 1.0f, 3.0, 0}}) {
        // A fresh fixture per case starts the probe's counter at zero and the animator at the
        // beginning of Spin.
        Fixture f;
        f.load(R"({"name": "S", "objects": [
            {"name": "Hero", "components": [{"type": "Animator", "defaultState": "Spin", "states": {
              "Spin": {"length": 1.0, "loop": true, "events": [
                {"time": 0.25, "target": "/Probe", "component": "AnimTestProbe", "op": "Hit"}]},
              "Win": {"length": 0.5, "events": [
                {"time": 0.4, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [1, 2]}]}}}]},
            {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})");
        f.world.set_time_scale(c.time_scale);
        // The speed is written into the loaded state while that state is already current, and must
        // take effect from the next frame without a new play.
        animator(f)->states["Spin"].speed = c.state_speed;
        f.seconds(c.seconds);
        EXPECT_EQ(f.get<AnimTestProbe>("/Probe")->hits, c.hits)
            << "scale " << c.time_scale << " speed " << c.state_speed << " for " << c.seconds << " s";
    }
    // A state that does not loop fires once however long it stays, and again when replayed.
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "Win", "states": {
          "Win": {"length": 0.5, "events": [
            {"time": 0.4, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [1, 2]}]}}}]},
        {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})");
    // Three seconds are six lengths of Win, yet its event adds 12 just once, since a state that
    // does not loop has a single pass.
    f.seconds(3.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Probe")->sum, 12);
    // Replaying the current state begins a new pass, so the event at 0.4 s fires again within the
    // next second and the sum goes from 12 to 24.
    animator(f)->play("Win");
    f.seconds(1.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Probe")->sum, 24);
}

// Both misfits are found at load, before an event could fire, and the first does not hide the
// second. Each message gives the JSON pointer, then the object path and the field path, then the
// reason; 1.5 is refused because AddBoth takes ints.
TEST(Animator, AnEventThatDoesNotFitIsReportedByTheLoader) {
    Fixture f;
    const auto errors = f.try_load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "A", "states": {
          "A": {"length": 1.0, "events": [
            {"time": 0.1, "target": "/Probe", "component": "AnimTestProbe", "op": "Hti"},
            {"time": 0.2, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [1.5, 2]}]}}},
          {"type": "AnimTestProbe"}]},
        {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})");
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "scene S: /objects/0/components/0/states/A/events/0/op (/Hero, "
                  "Animator.states[\"A\"].events[0]): AnimTestProbe has no operation \"Hti\" (did you mean "
                  "\"Hit\"?)",
                  "scene S: /objects/0/components/0/states/A/events/1/args (/Hero, "
                  "Animator.states[\"A\"].events[1]): arguments [1.5,2] do not fit AddBoth(int, int)"}));
}

// The event names a component and an operation but no object, so the probe has to be on /Hero
// itself for the lookup to succeed.
TEST(Animator, AnEventWithoutATargetCallsTheAnimatorsOwnObject) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "A", "states": {
          "A": {"length": 1.0, "events": [{"time": 0.3, "component": "AnimTestProbe", "op": "Hit"}]}}},
          {"type": "AnimTestProbe"}]}]})");
    f.seconds(1.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Hero")->hits, 1);
}

// Runs the same checks for both ways an animator can become inactive: its object is hidden, or the
// component itself is disabled. Writes made meanwhile are dropped, not queued, which is why the
// old parameter values are still there after reactivation.
TEST(Animator, WritesToAnInactiveAnimatorAreIgnoredAndReadsKeepTheStoredValues) {
    Fixture f;
    f.load(hero_scene);
    auto* a = animator(f);
    a->set_bool("Grounded", true);
    a->set_int("Combo", 3);
    a->set_float("Speed", 0.5f);
    a->play("Run");
    f.frames(3);
    struct Off {
        const char* what;
        void (*turn)(host::Animator&, bool on);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer that Off stores.
    // Each iteration expects to start in Run, a little way in, with Grounded true, Combo 3 and
    // Speed 0.5.
    for (const Off o : {Off{"hidden", [](host::Animator&x, bool on) { x.object().set_shown(on); }},
                        Off{"switched off", [](host::Animator&x, bool on) { x.set_enabled(on); }}}) {
        o.turn(*a, false);
        // Taken after switching off, so it also shows that the state time can still be read while
        // inactive and that the three frames below do not move it.
        const float held = a->state_time();
        a->set_bool("Grounded", false);
        a->set_int("Combo", 9);
        a->set_float("Speed", 2.0f);
        a->set_trigger("Attack");
        a->play("Jump");
        f.frames(3);
        EXPECT_EQ(a->current_state(), "Run") << o.what;
        EXPECT_EQ(a->state_time(), held) << o.what;
        EXPECT_TRUE(a->get_bool("Grounded")) << o.what;
        EXPECT_EQ(a->get_int("Combo"), 3) << o.what;
        EXPECT_EQ(a->get_float("Speed"), 0.5f) << o.what;
        EXPECT_FALSE(a->get_trigger("Attack")) << o.what;
        // Each activation enters the default state at time 0; parameters stay.
        o.turn(*a, true);
        // Run was current before, so finding Idle here shows that activation re-enters the default
        // state instead of resuming. The ignored play("Jump") has no late effect either.
        EXPECT_EQ(a->current_state(), "Idle") << o.what;
        EXPECT_EQ(a->state_time(), 0.0f) << o.what;
        EXPECT_TRUE(a->get_bool("Grounded")) << o.what;
        // Puts the animator back into Run with a state time above zero, as the next iteration
        // needs; otherwise it would start from Idle and its check for Run would fail.
        a->play("Run");
        f.frames(3);
    }
    // The last iteration left the animator active, so trigger writes are accepted again. This
    // contrasts with the ignored set_trigger above.
    a->set_trigger("Attack");
    EXPECT_TRUE(a->get_trigger("Attack"));
    a->reset_trigger("Attack");
    EXPECT_FALSE(a->get_trigger("Attack"));
}

// Button clicks use the same target, component and operation form as animation events, here with
// the host's own operations. Cheer and Happy are not declared by the animator, yet setting them at
// run time stores them.
TEST(Animator, HostOperationsAreBindableByName) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "Idle", "states": {
          "Idle": {"length": 1.0, "loop": true}, "Victory": {"length": 2.5}}},
          {"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "Go", "components": [{"type": "Button", "onClick": [
          {"target": "/Hero", "component": "Animator", "op": "Play", "args": ["Victory"]},
          {"target": "/Hero", "component": "Animator", "op": "SetTrigger", "args": ["Cheer"]},
          {"target": "/Hero", "component": "Animator", "op": "SetBool", "args": ["Happy", true]},
          {"target": "/Hero", "component": "ParticleSystem", "op": "Play"}]}]},
        {"name": "Back", "components": [{"type": "Button", "onClick": [
          {"target": "/Hero", "component": "Animator", "op": "Play"},
          {"target": "/Hero", "component": "ParticleSystem", "op": "Stop"}]}]}]})");
    auto* a = animator(f);
    auto* ps = f.get<host::ParticleSystem>("/Hero");
    f.frames(2);
    // The state is checked right after press with no frame in between, so the bound operations
    // have to run inside press itself.
    ASSERT_TRUE(f.get<host::Button>("/Go")->press());
    EXPECT_EQ(a->current_state(), "Victory");
    EXPECT_TRUE(a->get_trigger("Cheer"));
    EXPECT_TRUE(a->get_bool("Happy"));
    EXPECT_TRUE(ps->is_playing());
    ASSERT_TRUE(f.get<host::Button>("/Back")->press());
    // Play without arguments returns the animator to its default state, here from Victory to Idle.
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_FALSE(ps->is_playing());
}

// A scene with the animator given on /Hero and a probe at /Probe for its events.
std::string machine(std::string_view animator) {
    // The argument is pasted inside the braces of the Animator component, so it must be a list of
    // JSON members without outer braces or a trailing comma. The animator is always object 0,
    // component 0, and the expected error paths further down rely on that.
    return R"({"name": "S", "objects": [{"name": "Hero", "components": [{"type": "Animator", )" +
           std::string(animator) + R"(}]}, {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})";
}

// With time 0 the event fires as its state is entered, so for a state that does not loop the hit
// count equals the number of entries.
constexpr const char* hit_probe =
    R"({"time": 0, "target": "/Probe", "component": "AnimTestProbe", "op": "Hit"})";

// Shoot returns to Idle by exit time alone and Idle leaves just on Fire, so the number of shots
// must match the number of triggers consumed. A trigger is cleared by the transition that tests
// it, not by the passing of frames.
TEST(AnimatorTransitions, ATriggerFiresItsTransitionOnceAndStaysSetUntilConsumed) {
    Fixture f;
    f.load(machine(std::string(R"("defaultState": "Idle", "triggers": {"Fire": false}, "states": {
        "Idle": {"length": 1, "loop": true, "transitions": [{"to": "Shoot", "conditions": [{"param": "Fire"}]}]},
        "Shoot": {"length": 0.5, "events": [)") +
                   hit_probe + R"(], "transitions": [{"to": "Idle", "exitTime": 1}]}})"));
    auto* a = animator(f);
    auto* probe = f.get<AnimTestProbe>("/Probe");
    f.frames(3);
    EXPECT_EQ(a->current_state(), "Idle");
    a->set_trigger("Fire");
    f.frames(1);
    EXPECT_EQ(a->current_state(), "Shoot");
    EXPECT_EQ(a->state_time(), 0.0f) << "a switch enters its state at time 0";
    EXPECT_FALSE(a->get_trigger("Fire")) << "the transition consumed its trigger";
    // Two seconds leave ample room for Shoot to end at 0.5 s and for Idle to fire again if the
    // trigger had not been cleared.
    f.seconds(2.0);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_EQ(probe->hits, 1) << "one trigger, one shot";
    // Set where no transition tests it, a trigger waits for one that does.
    a->set_trigger("Fire");
    // This frame consumes the first trigger and enters Shoot. The second set_trigger below then
    // arrives in a state whose transitions do not test Fire.
    f.frames(1);
    a->set_trigger("Fire");
    EXPECT_EQ(a->current_state(), "Shoot");
    // At 0.3 s Shoot is still within its 0.5 s, so the trigger is waiting. The next 0.4 s pass the
    // end of Shoot: the machine goes to Idle, consumes the trigger there and enters Shoot a second
    // time.
    f.seconds(0.3);
    EXPECT_TRUE(a->get_trigger("Fire"));
    f.seconds(0.4);
    EXPECT_EQ(a->current_state(), "Shoot") << "back in Idle, the waiting trigger fired again";
    EXPECT_FALSE(a->get_trigger("Fire"));
    // A reset trigger fires nothing.
    f.seconds(1.0);
    a->set_trigger("Fire");
    a->reset_trigger("Fire");
    // Shoot had already ended during the previous second, so the machine sits in Idle and would
    // react at once to a trigger still set. The total of 3 hits is the first shot, the second, and
    // the one that waited.
    f.seconds(1.0);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_EQ(probe->hits, 3);
}

// An exit time counts in lengths of the state, so 0.5 of a 2 s state is 1 s. On a loop, an exit
// time below 1 comes round in every pass, while 2.25 names a point in the third pass. Each case
// brackets the switch between two times a few frames apart.
TEST(AnimatorTransitions, ExitTimeIsNormalisedAndRecursInEveryPassOfALoop) {
    struct Case {
        const char* what;
        const char* state;   // the state the machine starts in, with its transition to "Out"
        int speed_x10;       // state speed, in tenths
        double go_at;        // seconds after which the bool "Go" is set; negative: never needed
        double left_by;      // the switch has happened by then (seconds)...
        double stayed_till;  // ...and not before this
    };
    // Two cases differ just in when Go is set. At 1.2 s the second pass has yet to reach its exit
    // time, so the switch waits until 1.5 s; at 1.7 s that point is behind, and the switch comes
    // at once instead of waiting for 2.5 s.
    const Case cases[] = {
        {"once, at half of a one-shot", R"({"length": 2, "transitions": [{"to": "Out", "exitTime": 0.5}]})",
         10, -1, 1.02, 0.98},
        {"past its length", R"({"length": 1, "transitions": [{"to": "Out", "exitTime": 1.5}]})", 10, -1, 1.52,
         1.48},
        {"in the third pass of a loop",
         R"({"length": 1, "loop": true, "transitions": [{"to": "Out", "exitTime": 2.25}]})", 10, -1, 2.27,
         2.23},
        // A condition met early in a pass waits for that pass's exit time; met later, it goes at once.
        {"the next pass's exit time",
         R"({"length": 1, "loop": true, "transitions": [{"to": "Out", "exitTime": 0.5, "conditions": [{"param": "Go"}]}]})",
         10, 1.2, 1.52, 1.48},
        {"at once, past the exit time in its pass",
         R"({"length": 1, "loop": true, "transitions": [{"to": "Out", "exitTime": 0.5, "conditions": [{"param": "Go"}]}]})",
         10, 1.7, 1.72, 1.69},
        // 0.07 of a pass per frame: 0.98 to 1.05 crosses 0.99 and the loop point in one frame.
        {"crossed with the loop point in one frame",
         R"({"length": 1, "loop": true, "transitions": [{"to": "Out", "exitTime": 0.99}]})", 42, -1,
         15.5 / 60, 13.9 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.load(machine(
            std::string(
                R"("defaultState": "In", "bools": {"Go": false}, "states": {"Out": {"length": 1}, "In": )") +
            c.state + "}"));
        auto* a = animator(f);
        // Tenths become the state speed, so 42 is 4.2, and at 60 frames per second each frame
        // covers 4.2 / 60 = 0.07 of the 1 s state.
        a->states["In"].speed = static_cast<float>(c.speed_x10) / 10.0f;
        if (c.go_at >= 0) {
            f.seconds(c.go_at);
            a->set_bool("Go", true);
        }
        // Case times count from the load, so time already run is subtracted: with Go set at 1.2
        // and a limit of 1.48, another 0.28 s run here. The following step covers the remaining
        // 0.04 s up to 1.52.
        f.seconds(c.stayed_till - (c.go_at >= 0 ? c.go_at : 0.0));
        EXPECT_EQ(a->current_state(), "In");
        f.seconds(c.left_by - c.stayed_till);
        EXPECT_EQ(a->current_state(), "Out");
    }
}

// Hit satisfies both the any-state transition to Hurt and Idle's own transition to Jump, so the
// state reached shows which list is tried first. Of the any-state transitions, the one to Hurt has
// toSelf and the one to Dead does not.
TEST(AnimatorTransitions, AnyStateTransitionsComeFirstAndRestartTheirStateOnlyWhenAllowed) {
    Fixture f;
    f.load(machine(
        R"("defaultState": "Idle", "triggers": {"Hit": false, "Jump": false}, "bools": {"Dead": false},
        "anyState": [
          {"to": "Dead", "conditions": [{"param": "Dead"}]},
          {"to": "Hurt", "toSelf": true, "conditions": [{"param": "Hit"}]}],
        "states": {
          "Idle": {"length": 1, "loop": true, "transitions": [
            {"to": "Jump", "conditions": [{"param": "Jump"}]},
            {"to": "Jump", "conditions": [{"param": "Hit"}]}]},
          "Jump": {"length": 1, "transitions": [{"to": "Idle", "exitTime": 1}]},
          "Hurt": {"length": 1, "transitions": [{"to": "Idle", "exitTime": 1}]},
          "Dead": {"length": 1}})"));
    auto* a = animator(f);
    f.frames(2);
    a->set_trigger("Hit");
    f.frames(1);
    EXPECT_EQ(a->current_state(), "Hurt") << "an any-state transition is tried before the state's own";
    f.seconds(0.5);
    // Hurt is 0.5 s in by now, so a state time of 0 after the next frame can come just from
    // re-entering it.
    a->set_trigger("Hit");
    f.frames(1);
    EXPECT_EQ(a->current_state(), "Hurt");
    EXPECT_EQ(a->state_time(), 0.0f) << "toSelf restarts the state it is in";
    // Jump is tested by Idle alone, and the machine never returns to Idle after this point. The
    // trigger therefore has to survive the switch to Dead and the half second spent there.
    a->set_trigger("Jump");
    f.frames(1);
    a->set_bool("Dead", true);
    f.frames(1);
    EXPECT_EQ(a->current_state(), "Dead") << "from a state with no transition of its own";
    // Dead stays true and its any-state transition matches in every frame. If each match restarted
    // the state, the normalized time would stay near 0 instead of reaching about 0.5.
    f.seconds(0.5);
    EXPECT_EQ(a->current_state(), "Dead");
    EXPECT_GT(a->normalized_time(), 0.45f)
        << "without toSelf a condition that stays true does not restart it";
    EXPECT_TRUE(a->get_trigger("Jump")) << "the trigger of a transition not taken stays set";
}

// The sum keeps two counters in one number: the event at Idle's end adds 1 and the one at Attack's
// end adds 10. An event exactly at the end of a looping pass fires in the frame after the one that
// reaches it.
TEST(AnimatorTransitions, AnEventFiresOncePerPassInTheStateThatOwnsIt) {
    Fixture f;
    // 1/64 s frames land exactly on the ends of passes, where an event at a state's end time lies.
    f.world.set_frame_delta_us(15625);
    f.load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "Idle", "triggers": {"Attack": false},
          "states": {
            "Idle": {"length": 0.5, "loop": true, "events": [
                {"time": 0.25, "target": "/Probe", "component": "AnimTestProbe", "op": "Hit"},
                {"time": 0.5, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [0, 1]}],
              "transitions": [{"to": "Attack", "conditions": [{"param": "Attack"}]}]},
            "Attack": {"length": 0.5, "events": [
                {"time": 0.5, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [1, 0]}],
              "transitions": [{"to": "Idle", "exitTime": 1}]}}}]},
        {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})");
    auto* a = animator(f);
    auto* probe = f.get<AnimTestProbe>("/Probe");
    f.frames(64);  // two passes of Idle: the second one's end event belongs to the next frame
    // 64 frames are 1 s, two passes of Idle. Hit fires at 0.25 s and 0.75 s, but of the two end
    // events just the first has fired, so the sum is 1.
    EXPECT_EQ(probe->hits, 2);
    EXPECT_EQ(probe->sum, 1);
    // The frame that takes the transition still fires the end event Idle had pending, raising the
    // sum to 2, before Attack begins.
    a->set_trigger("Attack");
    f.frames(1);
    ASSERT_EQ(a->current_state(), "Attack");
    EXPECT_EQ(probe->sum, 2);
    f.frames(32);  // exactly Attack's length: its end event fires, then it is left for Idle
    EXPECT_EQ(a->current_state(), "Idle");
    // Attack's end event adds 10 to the 2 from before. It must fire although the exit time of 1
    // leaves the state in that very frame.
    EXPECT_EQ(probe->sum, 12);
    EXPECT_EQ(probe->hits, 2) << "Idle's events do not fire while Attack plays";
    f.frames(64);
    // Back in Idle, two more passes add 2 hits and a single end event, taking the sum from 12 to
    // 13; the second end event is again left for the following frame.
    EXPECT_EQ(probe->hits, 4);
    EXPECT_EQ(probe->sum, 13);
}

// Each row declares one parameter, gives one condition on it and one write, then checks whether
// Idle moved to Go. An empty setter tests the declared default by itself.
TEST(AnimatorTransitions, ConditionsTestEachParameterType) {
    struct Case {
        const char* params;     // declarations, with their defaults
        const char* condition;  // the transition's one condition
        // Runs after the load and before the first frame, so the first evaluation of transitions
        // already sees the written value.
        void (*set)(host::Animator&);
        bool goes;
    };
    using A = host::Animator;
    // Rows sit on the boundaries: greater than 2 fails at 2 and passes at 3, and less than 2 fails
    // at 2, so both comparisons are strict. The float equality rows use 0.25, which binary
    // floating point holds exactly.
    const Case cases[] = {
        {R"("bools": {"B": false})", R"({"param": "B"})", [](A&) {}, false},
        {R"("bools": {"B": false})", R"({"param": "B"})", [](A& a) { a.set_bool("B", true); }, true},
        {R"("bools": {"B": true})", R"({"param": "B", "op": "ifNot"})", [](A&) {}, false},
        {R"("bools": {"B": true})", R"({"param": "B", "op": "ifNot"})", [](A& a) { a.set_bool("B", false); },
         true},
        {R"("bools": {"B": true})", R"({"param": "B"})", [](A&) {}, true},  // a declared default counts
        {R"("ints": {"N": 0})", R"({"param": "N", "op": "greater", "value": 2})",
         [](A& a) { a.set_int("N", 2); }, false},
        {R"("ints": {"N": 0})", R"({"param": "N", "op": "greater", "value": 2})",
         [](A& a) { a.set_int("N", 3); }, true},
        {R"("ints": {"N": 5})", R"({"param": "N", "op": "less", "value": 2})",
         [](A& a) { a.set_int("N", 2); }, false},
        {R"("ints": {"N": 5})", R"({"param": "N", "op": "less", "value": -2})",
         [](A& a) { a.set_int("N", -3); }, true},
        {R"("ints": {"N": 0})", R"({"param": "N", "op": "equals", "value": 4})",
         [](A& a) { a.set_int("N", 4); }, true},
        {R"("ints": {"N": 4})", R"({"param": "N", "op": "notEquals", "value": 4})", [](A&) {}, false},
        {R"("ints": {"N": 4})", R"({"param": "N", "op": "notEquals", "value": 4})",
         [](A& a) { a.set_int("N", 1); }, true},
        {R"("floats": {"F": 0})", R"({"param": "F", "op": "greater", "value": 0.5})",
         [](A& a) { a.set_float("F", 0.5f); }, false},
        {R"("floats": {"F": 0})", R"({"param": "F", "op": "greater", "value": 0.5})",
         [](A& a) { a.set_float("F", 0.51f); }, true},
        {R"("floats": {"F": 1})", R"({"param": "F", "op": "less", "value": 0.5})",
         [](A& a) { a.set_float("F", 0.49f); }, true},
        {R"("floats": {"F": 0.25})", R"({"param": "F", "op": "equals", "value": 0.25})", [](A&) {}, true},
        {R"("floats": {"F": 0.25})", R"({"param": "F", "op": "notEquals", "value": 0.25})", [](A&) {}, false},
        {R"("triggers": {"T": false})", R"({"param": "T"})", [](A&) {}, false},
        {R"("triggers": {"T": false})", R"({"param": "T"})", [](A& a) { a.set_trigger("T"); }, true},
        // A write of another type than the declared one is refused: the trigger stays unset.
        {R"("triggers": {"T": false})", R"({"param": "T"})", [](A& a) { a.set_bool("T", true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.params) + " " + c.condition);
        Fixture f;
        f.load(machine(std::string(R"("defaultState": "Idle", )") + c.params +
                       R"(, "states": {"Go": {"length": 1}, "Idle": {"length": 1, "loop": true,
                           "transitions": [{"to": "Go", "conditions": [)" +
                       c.condition + "]}]}}"));
        auto* a = animator(f);
        c.set(*a);
        // Go has no transitions, so once it is entered the extra frame cannot lead out of it
        // again.
        f.frames(2);
        EXPECT_EQ(a->current_state(), c.goes ? "Go" : "Idle");
    }
    Fixture f;
    f.load(machine(R"("triggers": {"T": false}, "states": {"Idle": {"length": 1}})"));
    // The refused write leaves a log line that names the object, the parameter and both types.
    // Reading the trigger's name as a bool gives false.
    animator(f)->set_bool("T", true);
    EXPECT_TRUE(f.logged("[host] /Hero: Animator parameter \"T\" is a trigger, not a bool"));
    EXPECT_FALSE(animator(f)->get_bool("T"));
}

// Reads the animator through its class registry, by field name and address, and expects the same
// values the methods return. The fields must therefore be up to date whenever a frame or a write
// has finished.
TEST(AnimatorTransitions, TheRunnerReadsStateTimeAndParametersAsFields) {
    Fixture f;
    f.load(machine(
        R"("defaultState": "Idle", "ints": {"Combo": 2}, "states": {"Idle": {"length": 2, "loop": true}})"));
    auto* a = animator(f);
    f.seconds(1.0);
    a->set_int("Combo", 7);
    // A trigger absent from the scene is still stored, so it appears in the triggers map below.
    a->set_trigger("Undeclared");
    const host::ClassInfo& cls = a->class_info();
    // The address comes back untyped, so each cast below has to name the exact type of the field.
    // A key the class lacks is not handled here, because the lookup result is used directly.
    auto field = [&](const char* key) { return cls.find_field(key)->addr(a); };
    EXPECT_EQ(*static_cast<const std::string*>(field("state")), "Idle");
    // One second into a 2 s state is 0.5. The tolerance covers frame steps that do not add up to
    // exactly one second; the comparison after it is exact because both sides must give the same
    // value.
    EXPECT_NEAR(*static_cast<const float*>(field("normalizedTime")), 0.5f, 0.01f);
    EXPECT_EQ(*static_cast<const float*>(field("normalizedTime")), a->normalized_time());
    using IntMap = std::map<std::string, int>;
    using BoolMap = std::map<std::string, bool>;
    EXPECT_EQ(*static_cast<const IntMap*>(field("ints")), (IntMap{{"Combo", 7}}));
    EXPECT_EQ(*static_cast<const BoolMap*>(field("triggers")), (BoolMap{{"Undeclared", true}}));
}

// One scene holds many separate mistakes and every one must be reported in a single load. "Dead"
// gets no suggestion because no state name is close to it, unlike "Jmup" and "Jump".
TEST(AnimatorTransitions, ABadStateMachineIsALoadErrorNamingFileObjectAndState) {
    const std::string bad =
        machine(R"("defaultState": "Idel", "triggers": {"Fire": false}, "bools": {"Armed": true},
        "ints": {"Combo": 0, "Fire": 1},
        "anyState": [{"to": "Dead", "conditions": [{"param": "Armed"}]}],
        "states": {
          "Idle": {"length": 1, "transitions": [
            {"to": "Jmup", "conditions": [{"param": "Fier"}]},
            {"to": "Jump", "conditions": [{"param": "Armed", "op": "greater"}, {"param": "Combo", "op": "if"}]},
            {"to": "Jump", "conditions": [{"param": "Fire", "op": "ifNot"}, {"param": "Combo", "op": "equals", "value": 1.5}]},
            {"to": "Jump"}]},
          "Jump": {"length": 1}})");
    // This index matches the place machine() gives the animator; the pointers in the expected
    // messages are built on it.
    const std::string obj = "/objects/0/components/0";
    // Builds the common start of a message from two spellings of the same place: the JSON pointer
    // below the component, and the field path as a reader would write it.
    auto where = [&](const std::string& ptr, const std::string& field) {
        return "scene S: " + obj + ptr + " (/Hero, Animator." + field + "): ";
    };
    // The lists are compared in order: parameter declarations first, then the default state, then
    // transitions state by state, and any-state transitions last, even though the scene text puts
    // them before the states.
    const std::vector<std::string> expected = {
        where("/ints/Fire", "ints[\"Fire\"]") + "parameter \"Fire\" is declared as a trigger and as an int",
        where("/defaultState", "defaultState") + "no state \"Idel\" (did you mean \"Idle\"?)",
        where("/states/Idle/transitions/0/to", "states[\"Idle\"].transitions[0].to") +
            "no state \"Jmup\" (did you mean \"Jump\"?)",
        where("/states/Idle/transitions/0/conditions/0/param",
              "states[\"Idle\"].transitions[0].conditions[0].param") +
            "no parameter \"Fier\" (did you mean \"Fire\"?)",
        where("/states/Idle/transitions/1/conditions/0/op",
              "states[\"Idle\"].transitions[1].conditions[0].op") +
            "parameter \"Armed\" is a bool: it is tested with \"if\" or \"ifNot\", not \"greater\"",
        where("/states/Idle/transitions/1/conditions/1/op",
              "states[\"Idle\"].transitions[1].conditions[1].op") +
            "parameter \"Combo\" is an int: it is tested with \"greater\", \"less\", \"equals\" or "
            "\"notEquals\", "
            "not \"if\"",
        where("/states/Idle/transitions/2/conditions/0/op",
              "states[\"Idle\"].transitions[2].conditions[0].op") +
            "parameter \"Fire\" is a trigger: it is tested with \"if\", not \"ifNot\"",
        where("/states/Idle/transitions/2/conditions/1/value",
              "states[\"Idle\"].transitions[2].conditions[1].value") +
            "parameter \"Combo\" is an int: 1.5 is not a whole number",
        where("/states/Idle/transitions/3", "states[\"Idle\"].transitions[3]") +
            "a transition needs a condition or an exit time",
        where("/anyState/0/to", "anyState[0].to") + "no state \"Dead\"",
    };
    Fixture f;
    EXPECT_EQ(f.try_load(bad), expected);

    // `moxie check` reports the same, naming the file.
    const std::string path = ::testing::TempDir() + "animator_check_" + std::to_string(::getpid()) + ".json";
    {
        // The enclosing block closes the stream, which flushes the text to disk before check_file
        // opens the same path.
        std::ofstream out(path);
        out << machine(
            R"("defaultState": "Idle", "states": {"Idle": {"length": 1, "transitions": [{"to": "Rnu", "exitTime": 1}]}, "Run": {"length": 1}})");
    }
    std::vector<std::string> errors, warnings;
    EXPECT_EQ(f.world.check_file(path, errors, warnings), 1);
    // Errors from a file begin with its path where a scene loaded from text has "scene S"; the
    // rest has the same form.
    EXPECT_EQ(errors,
              (std::vector<std::string>{path + ": " + obj +
                                        "/states/Idle/transitions/0/to (/Hero, "
                                        "Animator.states[\"Idle\"].transitions[0].to): no state \"Rnu\" "
                                        "(did you mean \"Run\"?)"}));
    // Reached even when a check above fails, because EXPECT macros do not end the test, so the
    // temporary file is removed either way.
    std::remove(path.c_str());

    // The live read-outs are not scene data.
    EXPECT_EQ(f.try_load(machine(R"("state": "Idle", "states": {"Idle": {"length": 1}})")),
              (std::vector<std::string>{where("/state", "state") +
                                        "\"state\" is run-time state, set by the game, not by scene data; "
                                        "scene data gives \"defaultState\""}));
}

// The clip "open" has an asset with a length, while "spin" is listed without one. That difference
// decides whether a clip ends by itself or runs until something stops it.
TEST(LegacyAnimation, PlaysListedClipsForTheirLength) {
    Fixture f;
    f.load(R"({"name": "S", "assets": {"clips": {"open": {"length": 0.05}}}, "objects": [
        {"name": "Door", "components": [{"type": "Animation", "clips": ["open", "spin"]}]}]})");
    auto* anim = f.get<host::LegacyAnimation>("/Door");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->is_playing("open")) << "plays its first clip automatically";
    // Three frames of 16667 microseconds make 0.050001 s, just past the 0.05 s length of "open".
    f.frames(3);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FALSE(anim->play("close"));
    EXPECT_TRUE(f.logged("[host] /Door: Animation has no clip \"close\""));
    EXPECT_TRUE(anim->play("spin"));  // no clip asset: plays until stopped
    f.frames(100);
    EXPECT_TRUE(anim->is_playing("spin"));
    // Hiding the object ends even a clip without a length, and play is refused while it stays
    // hidden.
    anim->object().set_shown(false);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FALSE(anim->play("spin"));
    // Counts the automatic start of "open" and the accepted "spin"; the unknown "close" and the
    // refused play on the hidden object are not included.
    EXPECT_EQ(anim->play_count(), 2);
}

TEST(Renderer, MaterialSlotsAreCheckedAndOffsetsKeptByProperty) {
    Fixture f;
    f.load(
        R"({"name": "S", "assets": {"materials": {"red": {"color": "#FF0000"}, "blue": {"color": "#0000FF"}}},
        "objects": [{"name": "Car", "components": [{"type": "Renderer", "materials": ["red", "blue"]}]}]})");
    auto* r = f.get<host::Renderer>("/Car");
    // Stops the test here on a wrong count, since the lines below dereference slots 0 and 1.
    ASSERT_EQ(r->material_count(), 2);
    EXPECT_EQ(r->material(1)->name, "blue");
    // Two materials give slots 0 and 1, so 2 is the first index out of range. Reading it yields
    // null and a log line, and writing to slot -1 returns false.
    EXPECT_EQ(r->material(2), nullptr);
    EXPECT_TRUE(f.logged("[host] /Car: Renderer has no material slot 2 (it has 2)"));
    EXPECT_FALSE(r->set_material(-1, r->material(0)));
    EXPECT_TRUE(r->set_material(1, r->material(0)));
    EXPECT_EQ(r->material(1)->name, "red");
    r->set_texture_offset("_MainTex", {0.5f, 0});
    // Offsets are stored under the property name, so the second write replaces the first, and a
    // property never written reads as (0, 0).
    r->set_texture_offset("_MainTex", {0.25f, 1});
    EXPECT_EQ(r->texture_offset("_MainTex"), (host::Vec2{0.25f, 1}));
    EXPECT_EQ(r->texture_offset("_Detail"), (host::Vec2{0, 0}));
}

// A texture belongs to the material, not to the renderer, so one set_texture call must reach each
// shown renderer with that material in one of its slots, and no other slot.
TEST(Renderer, AMaterialsTextureShowsOnEveryRendererThatDrawsIt) {
    Fixture f;
    f.load(
        R"({"name": "S", "assets": {"materials": {"crowd": {}, "grass": {}}, "pictures": {"f0": {}, "f1": {}}},
        "objects": [
          {"name": "Stand", "components": [{"type": "Renderer", "materials": ["grass", "crowd"]}]},
          {"name": "Banner", "components": [{"type": "Renderer", "materials": ["crowd"]}]},
          {"name": "Later", "shown": false, "components": [{"type": "Renderer", "materials": ["crowd"]}]},
          {"name": "Field", "components": [{"type": "Renderer", "materials": ["grass"]}]}]})");
    const host::Material* crowd = f.world.material("crowd");
    const host::Picture* f0 = f.world.picture("f0");
    const host::Picture* f1 = f.world.picture("f1");
    using Textures = host::Renderer::Textures;
    // A slot out of range yields a made-up entry that equals neither an empty slot nor a real
    // texture, so a missing slot fails the comparison instead of passing as an empty one.
    auto shows = [&](const char* path, std::size_t slot) {
        const auto& t = f.get<host::Renderer>(path)->textures();
        return slot < t.size() ? t[slot] : Textures{{"(no slot)", nullptr}};
    };
    EXPECT_EQ(host::texture(*crowd, "_MainTex"), nullptr);
    EXPECT_EQ(shows("/Banner", 0), Textures{});

    host::set_texture(*crowd, "_MainTex", f0);
    // The second call replaces the first for the same property, so f1 is expected from here on and
    // f0 must not show anywhere.
    host::set_texture(*crowd, "_MainTex", f1);
    EXPECT_EQ(host::texture(*crowd, "_MainTex"), f1);
    EXPECT_EQ(host::texture(*crowd, "_BumpMap"), nullptr);
    EXPECT_EQ(shows("/Banner", 0), (Textures{{"_MainTex", f1}}));
    EXPECT_EQ(shows("/Stand", 0), Textures{}) << "the other slot's material is untouched";
    EXPECT_EQ(shows("/Stand", 1), (Textures{{"_MainTex", f1}}));
    EXPECT_EQ(shows("/Field", 0), Textures{});

    // A renderer shown later, or given the material later, shows what the material shows now.
    f.find("/Later")->set_shown(true);
    EXPECT_EQ(shows("/Later", 0), (Textures{{"_MainTex", f1}}));
    auto* field = f.get<host::Renderer>("/Field");
    field->set_material(0, crowd);
    EXPECT_EQ(shows("/Field", 0), (Textures{{"_MainTex", f1}}));
    // Changing the slot back to grass has to drop the texture again, as the slot shows what its
    // present material has and keeps nothing from the former one.
    field->set_material(0, f.world.material("grass"));
    EXPECT_EQ(shows("/Field", 0), Textures{});

    // The runner reads the slots through the registry; scene data may not write them.
    const host::ClassInfo& cls = host::Renderer::static_class();
    const auto* readout = static_cast<const std::vector<Textures>*>(
        cls.find_field("textures")->addr(f.get<host::Renderer>("/Banner")));
    EXPECT_EQ(*readout, (std::vector<Textures>{{{"_MainTex", f1}}}));
    // Setting null removes the entry instead of storing a null one. The pointer obtained above is
    // read again without a new lookup, so the list must be updated in place.
    host::set_texture(*crowd, "_MainTex", nullptr);
    EXPECT_EQ(*readout, (std::vector<Textures>{Textures{}}));
    EXPECT_EQ(
        Fixture().try_load(R"({"name": "T", "assets": {"pictures": {"p": {}}}, "objects": [
        {"name": "R", "components": [{"type": "Renderer", "textures": [{"_MainTex": "p"}]}]}]})"),
        (std::vector<std::string>{
            "scene T: /objects/0/components/0/textures (/R, Renderer.textures): \"textures\" is run-time "
            "state, set by the game, not by scene data; scene data gives \"materials\""}));
}

// Blood starts by itself on load and plays again later, while Smoke is hidden and told not to
// start. The record must hold exactly the two plays by Blood, each with the position at the moment
// it began.
TEST(ParticleSystem, PlaysAreRecordedWithTheirPositionAndEndAfterTheDuration) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Blood", "position": [1, 2, 3], "components": [{"type": "ParticleSystem", "duration": 0.05, "loop": false}]},
        {"name": "Smoke", "shown": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})");
    auto* blood = f.get<host::ParticleSystem>("/Blood");
    // What the runner reads as `isPlaying`.
    const bool* readout = static_cast<bool*>(blood->class_info().find_field("isPlaying")->addr(blood));
    EXPECT_TRUE(blood->is_playing());
    EXPECT_TRUE(*readout);
    // Three frames total 0.050001 s, just over the 0.05 s duration, so the system that does not
    // loop has stopped. The field read through the pointer must change along with is_playing.
    f.frames(3);
    EXPECT_FALSE(blood->is_playing());
    EXPECT_FALSE(*readout);
    auto* smoke = f.find("/Smoke")->get_component<host::ParticleSystem>();
    smoke->play();
    EXPECT_FALSE(smoke->is_playing()) << "a hidden system plays nothing";
    blood->transform().set_position({4, 5, 6});
    blood->play();
    const auto& plays = host::animation().particle_plays();
    // Guards the indexing below, and shows that the refused play on the hidden Smoke left no
    // record.
    ASSERT_EQ(plays.size(), 2u);
    // Blood has moved since its first play, so finding the old position here shows that the record
    // holds a copy and does not follow the object.
    EXPECT_EQ(plays[0].position, (host::Vec3{1, 2, 3}));
    EXPECT_EQ(plays[1].position, (host::Vec3{4, 5, 6}));
    EXPECT_EQ(plays[1].path, "/Blood");
    EXPECT_TRUE(*readout);
    // The second play is still within its duration, so the stop comes from hiding the object and
    // not from time running out.
    blood->object().set_shown(false);
    EXPECT_FALSE(blood->is_playing());
    EXPECT_FALSE(*readout);
}

TEST(ColorFilter, FadeAmountStaysWithinZeroToOne) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Fade", "components": [
        {"type": "ColorFilter", "fadeAmount": 0.5, "color": "#FF0000"}]}]})");
    auto* c = f.get<host::ColorFilter>("/Fade");
    EXPECT_EQ(c->coverage(), 0.5f);
    // 2.0 lies above the range and is stored as 1.0, not rejected.
    c->set_fade_amount(2.0f);
    EXPECT_EQ(c->fade_amount(), 1.0f);
    // Coverage falls to 0 although the fade amount was just at its maximum, so disabling overrides
    // the amount.
    c->set_enabled(false);
    EXPECT_EQ(c->coverage(), 0.0f);
}

}  // namespace
}  // namespace moxie::test::animation_tests
