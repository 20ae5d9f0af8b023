#include <gtest/gtest.h>

#include "fixture.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/ui.h"

namespace moxie::test::animation_tests {

// Counts the calls animation events make, and journals the animator's time as on_frame sees it.
class AnimTestProbe : public host::Component {
    HOST_COMPONENT(AnimTestProbe, host::Component)
public:
    int hits = 0;
    int sum = 0;
    bool watch = false;
    void Hit() { ++hits; }
    void AddBoth(int a, int b) { sum += a * 10 + b; }
    void on_frame() override {
        if (!watch) return;
        if (auto* a = object().get_component<host::Animator>())
            journal().push_back(host::str(a->state_time()));
    }
};

HOST_REGISTER(AnimTestProbe) {
    r.field<&AnimTestProbe::watch>("watch");
    r.op<&AnimTestProbe::Hit>("Hit");
    r.op<&AnimTestProbe::AddBoth>("AddBoth");
}

namespace {

host::Animator* animator(Fixture& f, const char* path = "/Hero") {
    return f.get<host::Animator>(path);
}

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
    for (const Case c : {Case{"Idle", 1.25, 2.5f}, Case{"Jump", 1.0, 2.0f}, Case{"Run", 1.0, 2.0f}}) {
        a->play(c.state);
        f.seconds(c.seconds);
        EXPECT_EQ(a->current_state(), c.state);
        EXPECT_NEAR(a->normalized_time(), c.normalized, 0.01f) << c.state;
    }
    // Playing the state it is in restarts it.
    a->play("Run");
    EXPECT_EQ(a->state_time(), 0.0f);
    EXPECT_EQ(a->normalized_time(), 0.0f);
}

TEST(Animator, AdvancesAfterEveryFramesUpdatesInScaledTime) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Hero", "components": [
        {"type": "AnimTestProbe", "watch": true},
        {"type": "Animator", "defaultState": "Idle", "states": {"Idle": {"length": 1.0}}}]}]})");
    f.world.set_time_scale(0.5f);
    f.frames(3);
    // on_frame reads what the previous frame left: 0 in the first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"0", host::str(0.0083335f), host::str(0.016667f)}));
    f.world.set_time_scale(0.0f);
    const float held = animator(f)->state_time();
    f.frames(5);
    EXPECT_EQ(animator(f)->state_time(), held);
}

TEST(Animator, EventsFireOncePerPassInScaledTime) {
    struct Case {
        float time_scale;
        float state_speed;
        double seconds;
        int hits;
    };
    for (const Case c : {Case{1.0f, 1.0f, 2.5, 3}, Case{0.5f, 1.0f, 4.0, 2}, Case{1.0f, 2.0f, 1.0, 2},
                         Case{0.0f, 1.0f, 3.0, 0}}) {
        Fixture f;
        f.load(R"({"name": "S", "objects": [
            {"name": "Hero", "components": [{"type": "Animator", "defaultState": "Spin", "states": {
              "Spin": {"length": 1.0, "loop": true, "events": [
                {"time": 0.25, "target": "/Probe", "component": "AnimTestProbe", "op": "Hit"}]},
              "Win": {"length": 0.5, "events": [
                {"time": 0.4, "target": "/Probe", "component": "AnimTestProbe", "op": "AddBoth", "args": [1, 2]}]}}}]},
            {"name": "Probe", "components": [{"type": "AnimTestProbe"}]}]})");
        f.world.set_time_scale(c.time_scale);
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
    f.seconds(3.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Probe")->sum, 12);
    animator(f)->play("Win");
    f.seconds(1.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Probe")->sum, 24);
}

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

TEST(Animator, AnEventWithoutATargetCallsTheAnimatorsOwnObject) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Hero", "components": [{"type": "Animator", "defaultState": "A", "states": {
          "A": {"length": 1.0, "events": [{"time": 0.3, "component": "AnimTestProbe", "op": "Hit"}]}}},
          {"type": "AnimTestProbe"}]}]})");
    f.seconds(1.0);
    EXPECT_EQ(f.get<AnimTestProbe>("/Hero")->hits, 1);
}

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
    for (const Off o : {Off{"hidden", [](host::Animator&x, bool on) { x.object().set_shown(on); }},
                        Off{"switched off", [](host::Animator&x, bool on) { x.set_enabled(on); }}}) {
        o.turn(*a, false);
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
        EXPECT_EQ(a->current_state(), "Idle") << o.what;
        EXPECT_EQ(a->state_time(), 0.0f) << o.what;
        EXPECT_TRUE(a->get_bool("Grounded")) << o.what;
        a->play("Run");
        f.frames(3);
    }
    a->set_trigger("Attack");
    EXPECT_TRUE(a->get_trigger("Attack"));
    a->reset_trigger("Attack");
    EXPECT_FALSE(a->get_trigger("Attack"));
}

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
    ASSERT_TRUE(f.get<host::Button>("/Go")->press());
    EXPECT_EQ(a->current_state(), "Victory");
    EXPECT_TRUE(a->get_trigger("Cheer"));
    EXPECT_TRUE(a->get_bool("Happy"));
    EXPECT_TRUE(ps->is_playing());
    ASSERT_TRUE(f.get<host::Button>("/Back")->press());
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_FALSE(ps->is_playing());
}

TEST(LegacyAnimation, PlaysListedClipsForTheirLength) {
    Fixture f;
    f.load(R"({"name": "S", "assets": {"clips": {"open": {"length": 0.05}}}, "objects": [
        {"name": "Door", "components": [{"type": "Animation", "clips": ["open", "spin"]}]}]})");
    auto* anim = f.get<host::LegacyAnimation>("/Door");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->is_playing("open")) << "plays its first clip automatically";
    f.frames(3);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FALSE(anim->play("close"));
    EXPECT_TRUE(f.logged("[host] /Door: Animation has no clip \"close\""));
    EXPECT_TRUE(anim->play("spin"));  // no clip asset: plays until stopped
    f.frames(100);
    EXPECT_TRUE(anim->is_playing("spin"));
    anim->object().set_shown(false);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FALSE(anim->play("spin"));
    EXPECT_EQ(anim->play_count(), 2);
}

TEST(Renderer, MaterialSlotsAreCheckedAndOffsetsKeptByProperty) {
    Fixture f;
    f.load(
        R"({"name": "S", "assets": {"materials": {"red": {"color": "#FF0000"}, "blue": {"color": "#0000FF"}}},
        "objects": [{"name": "Car", "components": [{"type": "Renderer", "materials": ["red", "blue"]}]}]})");
    auto* r = f.get<host::Renderer>("/Car");
    ASSERT_EQ(r->material_count(), 2);
    EXPECT_EQ(r->material(1)->name, "blue");
    EXPECT_EQ(r->material(2), nullptr);
    EXPECT_TRUE(f.logged("[host] /Car: Renderer has no material slot 2 (it has 2)"));
    EXPECT_FALSE(r->set_material(-1, r->material(0)));
    EXPECT_TRUE(r->set_material(1, r->material(0)));
    EXPECT_EQ(r->material(1)->name, "red");
    r->set_texture_offset("_MainTex", {0.5f, 0});
    r->set_texture_offset("_MainTex", {0.25f, 1});
    EXPECT_EQ(r->texture_offset("_MainTex"), (host::Vec2{0.25f, 1}));
    EXPECT_EQ(r->texture_offset("_Detail"), (host::Vec2{0, 0}));
}

TEST(ParticleSystem, PlaysAreRecordedWithTheirPositionAndEndAfterTheDuration) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Blood", "position": [1, 2, 3], "components": [{"type": "ParticleSystem", "duration": 0.05, "loop": false}]},
        {"name": "Smoke", "shown": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})");
    auto* blood = f.get<host::ParticleSystem>("/Blood");
    EXPECT_TRUE(blood->is_playing());
    f.frames(3);
    EXPECT_FALSE(blood->is_playing());
    auto* smoke = f.find("/Smoke")->get_component<host::ParticleSystem>();
    smoke->play();
    EXPECT_FALSE(smoke->is_playing()) << "a hidden system plays nothing";
    blood->transform().set_position({4, 5, 6});
    blood->play();
    const auto& plays = host::animation().particle_plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].position, (host::Vec3{1, 2, 3}));
    EXPECT_EQ(plays[1].position, (host::Vec3{4, 5, 6}));
    EXPECT_EQ(plays[1].path, "/Blood");
    blood->object().set_shown(false);
    EXPECT_FALSE(blood->is_playing());
}

TEST(ColorFilter, FadeAmountStaysWithinZeroToOne) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Fade", "components": [
        {"type": "ColorFilter", "fadeAmount": 0.5, "color": "#FF0000"}]}]})");
    auto* c = f.get<host::ColorFilter>("/Fade");
    EXPECT_EQ(c->coverage(), 0.5f);
    c->set_fade_amount(2.0f);
    EXPECT_EQ(c->fade_amount(), 1.0f);
    c->set_enabled(false);
    EXPECT_EQ(c->coverage(), 0.0f);
}

}  // namespace
}  // namespace moxie::test::animation_tests
