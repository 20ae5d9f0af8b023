#include <gtest/gtest.h>

#include "fixture.h"
#include "host/Event.h"
#include "host/World.h"
#include "probes.h"

namespace moxie::test {
namespace {

// A record with a bound call written inline, like an animation event.
struct TimedCall {
    HOST_RECORD_DECL
    float time = 0;
    host::Binding call;
};
HOST_RECORD(TimedCall) {
    r.field<&TimedCall::time>("time");
    r.field<&TimedCall::call>("*");
}

struct Timeline : host::Component {
    HOST_COMPONENT(Timeline, host::Component)
public:
    std::map<std::string, std::vector<TimedCall>> tracks;
};
HOST_REGISTER(Timeline) {
    r.field<&Timeline::tracks>("tracks");
}

// An event source whose scene-data bindings the tests raise.
struct Trigger : host::Component {
    HOST_COMPONENT(Trigger, host::Component)
public:
    host::Event<> onFire;
    host::Event<int> onCount;
    std::vector<host::Ref<Probe>> probes;
    host::Ref<Probe> probe;
};
HOST_REGISTER(Trigger) {
    r.field<&Trigger::onFire>("onFire");
    r.field<&Trigger::onCount>("onCount");
    r.field<&Trigger::probes>("probes");
    r.field<&Trigger::probe>("probe");
}

bool has_error(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e == text) return true;
    ADD_FAILURE() << "no error \"" << text << "\" among:\n" << ::testing::PrintToString(errors);
    return false;
}

TEST(SceneLoader, FaultsNameTheFilePlaceObjectAndFieldWithANearMiss) {
    struct Case {
        const char* scene;
        const char* error;
    } cases[] = {
        {R"({"name": "S", "objects": [{"name": "Canvas", "children": [{"name": "CoinsLabel"}]},
             {"name": "Menu", "components": [{"type": "Probe", "other": "/Canvas/CoinLabel"}]}]})",
         "scene S: /objects/1/components/0/other (/Menu, Probe.other): object \"/Canvas/CoinLabel\" not "
         "found "
         "(did you mean \"/Canvas/CoinsLabel\"?)"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Prob"}]}]})",
         "scene S: /objects/0/components/0 (/A): unknown component type \"Prob\" (did you mean \"Probe\"?)"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "countr": 1}]}]})",
         "scene S: /objects/0/components/0/countr (/A, Probe): unknown field \"countr\" of Probe (did you "
         "mean \"counter\"?)"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "counter": "x"}]}]})",
         "scene S: /objects/0/components/0/counter (/A, Probe.counter): expected an integer, got string"},
        {R"({"name": "S", "objects": [{"name": "A", "shwn": false}]})",
         "scene S: /objects/0/shwn (/A): unknown key \"shwn\" (did you mean \"shown\"?)"},
        {R"({"name": "S", "objects": [{"name": "Bare"}, {"name": "A", "components": [{"type": "Trigger",
             "probe": "/Bare"}]}]})",
         "scene S: /objects/1/components/0/probe (/A, Trigger.probe): object \"/Bare\" has no Probe "
         "component"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Trigger",
             "onFire": [{"target": "/A", "component": "Probe", "op": "Bump"}]}]}]})",
         "scene S: /objects/0/components/0/onFire/0/target (/A, Trigger.onFire): object \"/A\" has no Probe "
         "component"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Trigger",
             "onFire": [{"target": "/A", "component": "Probe", "op": "Bmp"}]}]}]})",
         "scene S: /objects/0/components/1/onFire/0/op (/A, Trigger.onFire): Probe has no operation \"Bmp\" "
         "(did you mean \"Bump\"?)"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Trigger",
             "onFire": [{"target": "/A", "component": "Probe", "op": "Add", "args": ["two"]}]}]}]})",
         "scene S: /objects/0/components/1/onFire/0/args (/A, Trigger.onFire): arguments [\"two\"] do not "
         "fit Add(int)"},
        {"{\"name\": \"S\",\n  \"objects\": [}",
         "scene test:2:15: parse error: unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases) {
        Fixture f;
        has_error(f.try_load(c.scene), c.error);
    }
}

TEST(SceneLoader, ARefusedSceneLeavesTheCurrentOneRunning) {
    Fixture f;
    f.load(R"({"name": "Good", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    journal().clear();
    auto errors =
        f.try_load(R"({"name": "Bad", "objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(f.world.active_scene_name(), "Good");
    EXPECT_NE(f.find("/A"), nullptr);
    EXPECT_TRUE(journal().empty());  // nothing of the refused scene ran, nothing of the good one stopped
}

TEST(SceneLoader, LimitsAndHugeNumbersAreRefusedOrClampedWithoutACrash) {
    Fixture f;
    std::string deep = R"({"name": "S", "objects": [)";
    for (int i = 0; i < 70; ++i) deep += R"({"name": "x", "children": [)";
    for (int i = 0; i < 70; ++i) deep += "]}";
    deep += "]}";
    has_error(f.try_load(deep), "scene test: nesting deeper than 64 levels");
    // A comment must not hide the nesting from the limit.
    has_error(f.try_load(R"(// " ]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]
)" + deep),
              "scene test: nesting deeper than 64 levels");
    has_error(f.try_load(R"({"name": "S", "objects": [{"name": "A", "position": [1e999, 0, 0]}]})"),
              "scene test: parse error: number overflow parsing '1e999'");
    auto errors = f.try_load(R"({"name": "S", "objects": [{"name": "A", "position": [1e300, 0, 0]}]})");
    has_error(errors, "scene S: /objects/0/position (/A): \"position\" is [x, y, z] of finite numbers");
    EXPECT_FALSE(f.try_load(R"({"name": "S", "objects": [{"name": "A", "compo)").empty());
    // Out of the declared range: clamped with a warning, and the scene loads.
    EXPECT_TRUE(
        f.try_load(
             R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "counter": 1e12}]}]})")
            .empty());
    EXPECT_EQ(f.get<Probe>("/A")->counter, 100);
    bool warned = false;
    for (const auto& e : host::the_log().entries())
        warned |= e.text.find("clamped to 100") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(SceneLoader, BindingsRunInOrderWithTypedArgsOrTheEventsValue) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "P", "components": [{"type": "Probe"}]},
        {"name": "Q", "components": [{"type": "Probe"}]},
        {"name": "T", "components": [{"type": "Trigger", "probes": ["/P", "../Q"],
            "onFire": [{"target": "/Q", "component": "Probe", "op": "Named", "args": ["first"]},
                       {"target": "/P", "component": "Object", "op": "SetShown", "args": [false]},
                       {"target": "/Q", "component": "Probe", "op": "Bump"}],
            "onCount": [{"target": "/Q", "component": "Probe", "op": "Add"}]}]}]})");
    auto* t = f.get<Trigger>("/T");
    ASSERT_EQ(t->probes.size(), 2u);
    EXPECT_EQ(&t->probes[1]->object(), f.find("/Q"));
    journal().clear();
    std::vector<std::string> order;
    t->onFire.subscribe([&] { order.push_back("code"); });
    t->onFire.raise();
    EXPECT_EQ(journal(), (std::vector<std::string>{"Q:Named first", "P:disable", "Q:Bump"}));
    EXPECT_EQ(order, std::vector<std::string>{"code"});
    EXPECT_FALSE(f.find("/P")->shown_self());
    t->onCount.raise(5);  // no args of its own: the event's value is passed
    EXPECT_EQ(f.get<Probe>("/Q")->counter, 6);
}

TEST(SceneLoader, RecordsCanCarryAnInlineBinding) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "P", "components": [{"type": "Probe"}, {"type": "Timeline",
        "tracks": {"Win": [{"time": 2.5, "target": "/P", "component": "Probe", "op": "Add", "args": [4]}]}}]}]})");
    auto* t = f.get<Timeline>("/P");
    ASSERT_EQ(t->tracks["Win"].size(), 1u);
    EXPECT_EQ(t->tracks["Win"][0].time, 2.5f);
    EXPECT_TRUE(host::call_binding(t->tracks["Win"][0].call));
    EXPECT_EQ(f.get<Probe>("/P")->counter, 4);
    auto errors = f.try_load(R"({"name": "S", "objects": [{"name": "P", "components": [{"type": "Timeline",
        "tracks": {"Win": [{"time": 1, "target": "/Q", "component": "Probe", "op": "Add"}]}}]}]})");
    has_error(errors,
              "scene S: /objects/0/components/0/tracks/Win/0/target (/P, Timeline.tracks[\"Win\"][0]): "
              "object \"/Q\" not found (did you mean \"/P\"?)");
}

TEST(SceneLoader, EventSubscribersAddedDuringARaiseWaitForTheNext) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "components": [{"type": "Trigger"}]}]})");
    auto* t = f.get<Trigger>("/T");
    int calls = 0;
    t->onFire.subscribe([&] {
        ++calls;
        t->onFire.subscribe([&] { calls += 10; });
    });
    t->onFire.raise();
    EXPECT_EQ(calls, 1);
    t->onFire.raise();
    EXPECT_EQ(calls, 12);
}

TEST(SceneLoader, TemplatesRemapTheirPathsOnEveryCopy) {
    Fixture f;
    f.add_template("Pair", R"({"name": "Pair", "components": [{"type": "Probe", "other": "/Child"}],
                               "children": [{"name": "Child", "components": [{"type": "Probe", "other": ".."}]}]})");
    f.load(R"({"name": "S", "objects": [{"name": "Placed", "template": "Pair"}]})");
    host::Object* placed = f.find("/Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_component<Probe>()->other.get(), placed->find("Child"));
    host::Object* copy = f.world.instantiate(*f.world.load_template("Pair"));
    EXPECT_EQ(copy->get_component<Probe>()->other.get(), copy->find("Child"));
    EXPECT_EQ(copy->find("Child")->get_component<Probe>()->other.get(), copy);
}

// A fixture scene brings its own templates: they take their names for the run, ahead of any other, may
// copy one another, and their faults are the scene's.
TEST(SceneLoader, ASceneMayCarryItsOwnTemplates) {
    Fixture f;
    f.add_template("Unit", R"({"name": "Unit", "components": [{"type": "Probe", "counter": 1}]})");
    f.load(R"({"name": "S", "templates": {
        "Unit": {"name": "Unit", "components": [{"type": "Probe", "counter": 7, "other": "/Badge"}],
                 "children": [{"name": "Badge"}]},
        "Squad": {"name": "Squad", "children": [{"name": "Lead", "template": "Unit"}]}},
      "objects": [{"name": "Placed", "template": "Squad"}]})");
    host::Object* lead = f.find("/Placed/Lead");
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->get_component<Probe>()->counter, 7);
    EXPECT_EQ(lead->get_component<Probe>()->other.get(), lead->find("Badge"));
    host::Object* copy = f.world.instantiate(*f.world.load_template("Unit"));
    EXPECT_EQ(copy->get_component<Probe>()->counter, 7);
    // Loading the scene again keeps the same template, built once.
    host::Object* built = f.world.load_template("Unit");
    f.load(R"({"name": "S", "templates": {
        "Unit": {"name": "Unit", "components": [{"type": "Probe", "counter": 7, "other": "/Badge"}],
                 "children": [{"name": "Badge"}]},
        "Squad": {"name": "Squad", "children": [{"name": "Lead", "template": "Unit"}]}},
      "objects": [{"name": "Placed", "template": "Squad"}]})");
    EXPECT_EQ(f.world.load_template("Unit"), built);

    has_error(f.try_load(R"({"name": "T", "templates": {"Bad": {"name": "Bad", "components": [
                  {"type": "Probe", "countr": 1}]}}, "objects": []})"),
              "scene T: /templates/Bad/components/0/countr (/Bad, Probe): unknown field \"countr\" of Probe "
              "(did you mean \"counter\"?)");
    has_error(f.try_load(R"({"name": "T", "templates": [], "objects": []})"),
              "scene T: /templates: \"templates\" must be an object of named templates");
    has_error(f.try_load(R"({"name": "T", "templats": {}, "objects": []})"),
              "scene T: /templats: unknown key \"templats\" (did you mean \"templates\"?)");
}

TEST(SceneLoader, APathInATemplateMayNotClimbAboveItsRoot) {
    Fixture f;
    f.add_template("T", R"({"name": "T", "components": [{"type": "Probe", "other": "../T"}]})");
    EXPECT_EQ(f.world.load_template("T"), nullptr);
    EXPECT_TRUE(
        f.logged("template T: /components/0/other (/T, Probe.other): object \"../T\" not found (did you mean "
                 "\"/T\"?)"));
    EXPECT_FALSE(f.try_load(R"({"name": "S", "objects": [{"name": "T", "template": "T"}]})").empty());
    EXPECT_EQ(f.find("/T"), nullptr);
}

TEST(SceneLoader, GeneratedFilesNameTheirScriptAtTheTopOnly) {
    Fixture f;
    f.add_template("Gen", R"({"name": "Gen", "generated_by": "tools/scenegen/x.py",
                              "children": [{"name": "Child"}]})");
    f.load(
        R"({"name": "S", "generated_by": "tools/scenegen/x.py", "objects": [{"name": "P", "template": "Gen"}]})");
    EXPECT_NE(f.find("/P/Child"), nullptr);
    has_error(f.try_load(R"({"name": "S", "generated_by": 3, "objects": []})"),
              "scene S: /generated_by: \"generated_by\" names the script that wrote the file");
    has_error(f.try_load(R"({"name": "S", "objects": [{"name": "A", "generated_by": "x"}]})"),
              "scene S: /objects/0/generated_by (/A): unknown key \"generated_by\"");
}

TEST(SceneLoader, UnknownSceneNamesAreLoggedAndNeverBecomePaths) {
    Fixture f;
    f.load(R"({"name": "S", "objects": []})");
    f.world.load_scene("../../etc/passwd");
    f.frames(1);
    EXPECT_EQ(f.world.active_scene_name(), "S");
    EXPECT_TRUE(f.logged("[host] load_scene: \"../../etc/passwd\" is not in the build list"));
    auto op = f.world.load_scene_async("Nowhere");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->done());
    EXPECT_EQ(op->progress(), 0.0f);
}

TEST(SceneLoader, AsyncLoadMovesProgressAndWaitsAtNinetyPercentWhileHeld) {
    Fixture f;
    f.world.add_scene_text("Next", R"({"name": "Next", "objects": []})");
    f.load(R"({"name": "S", "objects": []})");
    auto op = f.world.load_scene_async("Next");
    op->allow_activation = false;
    EXPECT_EQ(f.world.load_scene_async("Next"), op);  // a second request returns the pending one
    f.frames(15);
    EXPECT_NEAR(op->progress(), 0.45f, 1e-5);
    f.frames(30);
    EXPECT_NEAR(op->progress(), 0.9f, 1e-5);
    EXPECT_EQ(f.world.active_scene_name(), "S");
    op->allow_activation = true;
    f.frames(1);
    EXPECT_TRUE(op->done());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(f.world.active_scene_name(), "Next");
}

}  // namespace
}  // namespace moxie::test
