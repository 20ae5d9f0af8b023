/*
 * Loads scenes and templates from JSON text and checks both the exact error strings and the
 * behaviour of what was built: references, event bindings, template copies, size limits and
 * delayed loads. Small components registered here, together with Probe, give the scene text
 * something to name. Most tests make a Fixture, add any templates first, then call load for a
 * scene that should succeed or try_load, which returns the errors and is empty when the scene was
 * accepted. Objects are then looked up by path. Operations and lifecycle steps of Probe show up in
 * a shared journal, which tests clear after loading so that it holds just what follows.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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
    // The key "*" puts the binding's own keys (target, component, op, args) beside "time" in the
    // same JSON object, instead of under a nested key.
    r.field<&TimedCall::call>("*");
}

// Nests a map, a list and a record, so that errors must name a place through all three, as in
// Timeline.tracks["Win"][0].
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
    // Carries an int, which is handed to a binding that gives no args of its own.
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

// Holds a template, so that scene data can name one through a field.
struct Spawner : host::Component {
    HOST_COMPONENT(Spawner, host::Component)
public:
    host::TemplateRef spawn;
};
HOST_REGISTER(Spawner) {
    r.field<&Spawner::spawn>("spawn");
}

// Looks for one exact message and tolerates others beside it; tests that care about the whole list
// compare vectors instead. A miss is recorded as a failure that prints every error, and the test
// goes on, so callers need not look at the result.
bool has_error(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e == text) return true;
    ADD_FAILURE() << "no error \"" << text << "\" among:\n" << ::testing::PrintToString(errors);
    return false;
}

TEST(SceneLoader, FaultsNameTheFilePlaceObjectAndFieldWithANearMiss) {
    // The expected messages share one layout: the source, a JSON pointer to the faulty value, the
    // object's path with component and field in parentheses, then the fault. A suggestion is added
    // just where a known name is close, as with "countr" and "counter".
    struct Case {
        const char* scene;
        // Text that cannot be parsed has no scene name yet, so the last case names the source
        // "test" with line and column. In 2:15 the stray brace is the 15th character of the second
        // line, right after the opening bracket.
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

// A key written twice keeps its last value, as the JSON reader always had it; a key's '/' and '~' are
// escaped in the pointer that names it.
TEST(SceneLoader, ARepeatedKeyKeepsItsLastValueAndPointersEscapeKeys) {
    // The first "shown" is the number 1, which is not a boolean. The empty error list shows that
    // an overwritten value is not even checked, and the object ends up hidden by the last one.
    Fixture f;
    EXPECT_TRUE(
        f.try_load(R"({"name": "S", "objects": [{"name": "A", "shown": 1, "tag": "x", "shown": false}]})")
            .empty());
    ASSERT_NE(f.find("/A"), nullptr);
    EXPECT_FALSE(f.find("/A")->shown_self());
    // An empty object read before any other value has a member.
    Fixture e;
    EXPECT_TRUE(e.try_load(R"({"map": {}, "name": "S", "objects": []})").empty());
    Fixture g;
    // The pointer has ~1 for the slash and ~0 for the tilde, while the message itself quotes the
    // key as it was written.
    has_error(g.try_load(R"({"name": "S", "objects": [{"name": "A", "a/b~": 1}]})"),
              "scene S: /objects/0/a~1b~0 (/A): unknown key \"a/b~\"");
}

TEST(SceneLoader, ARefusedSceneLeavesTheCurrentOneRunning) {
    Fixture f;
    f.load(R"({"name": "Good", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // Drops what the good scene journalled while starting, so that any entry found later must come
    // from the refused load.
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
    // Each pass opens an object and an array, so with the outer pair the text nests 2 + 2 × 70 =
    // 142 brackets deep. Every one is closed again, which makes the depth the only fault.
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
    // 1e300 fits a double, so the reader takes it where it refused 1e999, but it is too large for
    // a float. The refusal therefore comes from the check on "position", and names the place.
    auto errors = f.try_load(R"({"name": "S", "objects": [{"name": "A", "position": [1e300, 0, 0]}]})");
    has_error(errors, "scene S: /objects/0/position (/A): \"position\" is [x, y, z] of finite numbers");
    // Text cut off in the middle of a key. Only the refusal matters here, not its wording.
    EXPECT_FALSE(f.try_load(R"({"name": "S", "objects": [{"name": "A", "compo)").empty());
    // Out of the declared range: clamped with a warning, and the scene loads.
    EXPECT_TRUE(
        f.try_load(
             R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "counter": 1e12}]}]})")
            .empty());
    // 1e12 does not fit a 32-bit int either, so getting exactly 100 shows that the limit is
    // applied to the number as written and not to a wrapped one.
    EXPECT_EQ(f.get<Probe>("/A")->counter, 100);
    // A clamp is a warning and is not in the list try_load returns, so it has to be looked for in
    // the log.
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
    // "../Q" is relative to the object that holds the component: up from /T to the top level, then
    // down to Q. "/P" beside it starts at the top.
    EXPECT_EQ(&t->probes[1]->object(), f.find("/Q"));
    journal().clear();
    std::vector<std::string> order;
    // A subscriber added by code shares the event with the bindings from scene data, and one raise
    // must reach both.
    t->onFire.subscribe([&] { order.push_back("code"); });
    t->onFire.raise();
    // The journal keeps the order in which the bindings are written. "P:disable" is the effect of
    // SetShown(false), an operation of the object itself, which is why that binding names "Object"
    // as its component.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Q:Named first", "P:disable", "Q:Bump"}));
    EXPECT_EQ(order, std::vector<std::string>{"code"});
    EXPECT_FALSE(f.find("/P")->shown_self());
    t->onCount.raise(5);  // no args of its own: the event's value is passed
    // The counter stood at 1 after the first raise, and Add received the raised 5, which makes 6.
    EXPECT_EQ(f.get<Probe>("/Q")->counter, 6);
}

TEST(SceneLoader, RecordsCanCarryAnInlineBinding) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "P", "components": [{"type": "Probe"}, {"type": "Timeline",
        "tracks": {"Win": [{"time": 2.5, "target": "/P", "component": "Probe", "op": "Add", "args": [4]}]}}]}]})");
    auto* t = f.get<Timeline>("/P");
    // Indexing a map adds an empty entry for a missing key, so the size is asserted before row 0
    // is touched.
    ASSERT_EQ(t->tracks["Win"].size(), 1u);
    EXPECT_EQ(t->tracks["Win"][0].time, 2.5f);
    // Runs the binding directly, with no event around it, and reports whether the call was made.
    // Its own argument 4 takes the counter from 0 to 4.
    EXPECT_TRUE(host::call_binding(t->tracks["Win"][0].call));
    EXPECT_EQ(f.get<Probe>("/P")->counter, 4);
    // Here the target does not exist. The pointer goes down to the inline "target" key, while the
    // field path stops at the row, because the binding has no key of its own.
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
    // The callback subscribes to the very event that is calling it, so the event has to cope with
    // its list growing in the middle of a raise.
    t->onFire.subscribe([&] {
        ++calls;
        t->onFire.subscribe([&] { calls += 10; });
    });
    t->onFire.raise();
    EXPECT_EQ(calls, 1);
    t->onFire.raise();
    // The second raise adds 1 from the outer callback and 10 from the one subscribed during the
    // first raise: 1 + 1 + 10 = 12. Had the one added during this raise run as well, the result
    // would be 22.
    EXPECT_EQ(calls, 12);
}

TEST(SceneLoader, TemplatesRemapTheirPathsOnEveryCopy) {
    Fixture f;
    // Inside a template, "/Child" counts from the template's own root and ".." climbs from Child
    // to that root. Neither depends on the name or place the copy gets in the scene.
    f.add_template("Pair", R"({"name": "Pair", "components": [{"type": "Probe", "other": "/Child"}],
                               "children": [{"name": "Child", "components": [{"type": "Probe", "other": ".."}]}]})");
    f.load(R"({"name": "S", "objects": [{"name": "Placed", "template": "Pair"}]})");
    host::Object* placed = f.find("/Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_component<Probe>()->other.get(), placed->find("Child"));
    // A second copy, made from code this time. Its references must lead to its own objects, not to
    // those of the template or of /Placed.
    host::Object* copy = f.world.instantiate(*f.world.load_template("Pair"));
    EXPECT_EQ(copy->get_component<Probe>()->other.get(), copy->find("Child"));
    EXPECT_EQ(copy->find("Child")->get_component<Probe>()->other.get(), copy);
}

// A fixture scene brings its own templates: they take their names for the run, ahead of any other, may
// copy one another, and their faults are the scene's.
TEST(SceneLoader, ASceneMayCarryItsOwnTemplates) {
    Fixture f;
    // The same name with a different counter: 1 here, 7 in the scene's own version, so the value
    // read later tells which of the two was used.
    f.add_template("Unit", R"({"name": "Unit", "components": [{"type": "Probe", "counter": 1}]})");
    f.load(R"({"name": "S", "templates": {
        "Unit": {"name": "Unit", "components": [{"type": "Probe", "counter": 7, "other": "/Badge"}],
                 "children": [{"name": "Badge"}]},
        "Squad": {"name": "Squad", "children": [{"name": "Lead", "template": "Unit"}]}},
      "objects": [{"name": "Placed", "template": "Squad"}]})");
    // Lead is reached through Squad, which itself places Unit, so this also covers one scene
    // template copying another.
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

    // A fault in a scene's own template carries the scene's name and a pointer that starts at
    // /templates/Bad, but the object path still counts from the template's root.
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
    // The path leaves the template and comes back by a name equal to the root's own. It is refused
    // all the same, since what lies above the root depends on where a copy is placed.
    f.add_template("T", R"({"name": "T", "components": [{"type": "Probe", "other": "../T"}]})");
    EXPECT_EQ(f.world.load_template("T"), nullptr);
    EXPECT_TRUE(
        f.logged("template T: /components/0/other (/T, Probe.other): object \"../T\" not found (did you mean "
                 "\"/T\"?)"));
    // Placing the refused template makes the whole scene fail, and no object named T is left
    // behind.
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
    // The key is accepted at the top of a scene or template but must hold a string. Further down,
    // on an object, it is just another unknown key.
    has_error(f.try_load(R"({"name": "S", "generated_by": 3, "objects": []})"),
              "scene S: /generated_by: \"generated_by\" names the script that wrote the file");
    has_error(f.try_load(R"({"name": "S", "objects": [{"name": "A", "generated_by": "x"}]})"),
              "scene S: /objects/0/generated_by (/A): unknown key \"generated_by\"");
}

TEST(SceneLoader, UnknownSceneNamesAreLoggedAndNeverBecomePaths) {
    Fixture f;
    f.load(R"({"name": "S", "objects": []})");
    // The name is looked up in the build list as plain text, so one that looks like a path is
    // simply not found and scene S stays active.
    f.world.load_scene("../../etc/passwd");
    f.frames(1);
    EXPECT_EQ(f.world.active_scene_name(), "S");
    EXPECT_TRUE(f.logged("[host] load_scene: \"../../etc/passwd\" is not in the build list"));
    // An unknown name still gives the caller an operation, not null; it stays at progress 0 and is
    // not done.
    auto op = f.world.load_scene_async("Nowhere");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->done());
    EXPECT_EQ(op->progress(), 0.0f);
}

// F0 … F(depth): each template holds two copies of the next, so F0 makes 2^(depth+1) - 1 objects from a few
// lines of data.
void add_fan_out(Fixture& f, int depth) {
    for (int i = 0; i < depth; ++i) {
        const std::string me = "F" + std::to_string(i), next = "F" + std::to_string(i + 1);
        f.add_template(me, R"({"name": ")" + me + R"(", "children": [{"template": ")" + next +
                               R"("}, {"template": ")" + next + R"("}]})");
    }
    // Ends the chain with a template that places nothing and makes one object. With depth 2 the
    // counts are 1 for F2, 1 + 2 × 1 = 3 for F1 and 1 + 2 × 3 = 7 for F0.
    f.add_template("F" + std::to_string(depth), R"({"name": "Leaf"})");
}

// Counts the object itself and everything below it. It recurses once per level, so it suits the
// shallow trees used here and not very deep ones.
std::size_t tree_size(const host::Object& o) {
    std::size_t n = 1;
    for (const host::Object* c : o.children()) n += tree_size(*c);
    return n;
}

TEST(SceneLoader, TemplatesThatCopyTemplatesGeometricallyAreRefusedBeforeAnythingIsMade) {
    Fixture f;
    f.load(R"({"name": "Good", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    journal().clear();
    add_fan_out(f, 20);
    // F0 makes 2^21 - 1 = 2097151 objects. Building it also builds F1 to F20, whose sizes add up
    // to 2^21 - 2 - 20 = 2097130. The chain has 21 names, so the message shows the first eight and
    // the last eight with a gap between them.
    const std::string why =
        "too many objects: template \"F0\" makes 2097151 and the templates built for it 2097130 more, more "
        "than the 100000 one load may make (template chain F0 → F1 → F2 → F3 → F4 → F5 → F6 → F7 → … → F13 → "
        "F14 → F15 → F16 → F17 → F18 → F19 → F20)";
    EXPECT_EQ(f.try_load(R"({"name": "S", "objects": [{"name": "Root", "template": "F0"}]})"),
              std::vector<std::string>{"scene S: /objects/0/template: " + why});
    EXPECT_EQ(f.world.active_scene_name(), "Good");
    EXPECT_NE(f.find("/A"), nullptr);
    EXPECT_TRUE(journal().empty());
    // Asked for by code: the same refusal, logged.
    EXPECT_EQ(f.world.load_template("F0"), nullptr);
    EXPECT_TRUE(f.logged("[host] load_template: " + why));
    // Deep inside the chain the count is the same, and what lies below the cap still loads.
    EXPECT_FALSE(f.try_load(R"({"name": "S", "objects": [{"template": "F3"}]})").empty());
    // F10 makes 2^11 - 1 = 2047 objects and F11 to F20 another 2036, so the load stays far below
    // the cap. F3 above would already make 2^18 - 1 = 262143.
    f.load(R"({"name": "S", "objects": [{"name": "Root", "template": "F10"}]})");
    EXPECT_EQ(tree_size(*f.find("/Root")), 2047u);
}

TEST(SceneLoader, TheCapCountsTheTemplatesALoadBuildsAndARefusedLoadKeepsNoneOfThem) {
    {
        // F0 makes 65,535 objects, under the cap, but building it builds F1 … F15 too.
        Fixture f;
        // F0 makes 2^16 - 1 = 65535 and F1 to F15 add 65519, together 131054. The 16 names of this
        // chain are few enough to be listed without a gap.
        add_fan_out(f, 15);
        EXPECT_EQ(
            f.try_load(R"({"name": "S", "objects": [{"template": "F0"}]})"),
            std::vector<std::string>{
                "scene S: /objects/0/template: too many objects: template \"F0\" makes 65535 and the "
                "templates built for it 65519 more, more than the 100000 one load may make (template chain "
                "F0 → F1 → F2 → F3 → F4 → F5 → F6 → F7 → F8 → F9 → F10 → F11 → F12 → F13 → F14 → F15)"});
    }
    // Building F0 (32,767 objects) and F1 … F14 and one copy fit; the second copy does not.
    Fixture f;
    // Building F0 to F14 takes 32767 + 32752 = 65519 objects, and the first copy brings the total
    // to 98286. The second copy would make it 131053, which is why the error points at /objects/1.
    add_fan_out(f, 14);
    const std::vector<std::string> refused = {
        "scene S: /objects/1/template: too many objects: more than the 100000 one load may make (template "
        "chain F0 → F1 → F2 → F3 → F4 → F5 → F6 → F7 → F8 → F9 → F10 → F11 → F12 → F13 → F14)"};
    const std::string twice = R"({"name": "S", "objects": [{"template": "F0"}, {"template": "F0"}]})";
    EXPECT_EQ(f.try_load(twice), refused);
    // Had the templates been kept, this attempt would only copy them, and would load.
    EXPECT_EQ(f.try_load(twice), refused);
    // The first object was within the cap by itself, yet nothing of it may remain once the load as
    // a whole is refused.
    EXPECT_TRUE(f.world.roots().empty());
    f.load(R"({"name": "S", "objects": [{"name": "Once", "template": "F0"}]})");
    EXPECT_EQ(tree_size(*f.find("/Once")), 32767u);
}

TEST(SceneLoader, ACopyOverTheCapIsRefusedAndMakesNothing) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Big"}]})");
    host::Object* big = f.find("/Big");
    // With its 100000 children /Big is a tree of 100001 objects, one more than a copy may make.
    // Adding children one at a time is not held to that cap.
    for (int i = 0; i < 100000; ++i) f.world.create_object("Part", big);
    EXPECT_EQ(f.world.instantiate(*big), nullptr);
    EXPECT_TRUE(f.logged(
        "[host] instantiate: a copy of /Big would make more than the 100000 objects one copy may make"));
    EXPECT_EQ(f.world.roots().size(), 1u);
    EXPECT_EQ(big->children().size(), 100000u);
    // The cap concerns the size of the copy, not of the world: a single Part can still be copied,
    // and it becomes the second root.
    ASSERT_NE(f.world.instantiate(*big->children().front()), nullptr);
    EXPECT_EQ(f.world.roots().size(), 2u);
}

TEST(SceneLoader, TemplateCyclesAreNamedAsCycles) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> templates;
        const char* scene;
        // The whole list in order, innermost first: the template where the cycle closes, then each
        // template refused because of it, and last the scene that asked. In the Gun case the cycle
        // runs through a component's field and not through a placed child.
        std::vector<std::string> errors;
    } cases[] = {
        {{{"CycA", R"({"name": "CycA", "children": [{"template": "CycB"}]})"},
          {"CycB", R"({"name": "CycB", "children": [{"template": "CycA"}]})"}},
         R"({"name": "S", "objects": [{"template": "CycA"}]})",
         {"template CycB: /children/0/template: template cycle: CycA → CycB → CycA",
          "template CycA: /children/0/template: template \"CycB\" was refused",
          "scene S: /objects/0/template: template \"CycA\" was refused"}},
        {{{"Loop", R"({"name": "Loop", "children": [{"name": "In", "children": [{"template": "Loop"}]}]})"}},
         R"({"name": "S", "objects": [{"template": "Loop"}]})",
         {"template Loop: /children/0/children/0/template: template cycle: Loop → Loop",
          "scene S: /objects/0/template: template \"Loop\" was refused"}},
        {{{"Gun", R"({"name": "Gun", "components": [{"type": "Spawner", "spawn": {"template": "Gun"}}]})"}},
         R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Spawner", "spawn": {"template": "Gun"}}]}]})",
         {"template Gun: /components/0/spawn (/Gun, Spawner.spawn): template cycle: Gun → Gun",
          "scene S: /objects/0/components/0/spawn (/A, Spawner.spawn): template \"Gun\" was refused"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        // All the templates are added before the load, since they name one another.
        for (const auto& [name, text] : c.templates) f.add_template(name, text);
        EXPECT_EQ(f.try_load(c.scene), c.errors);
    }
}

TEST(SceneLoader, TemplatesNestedTooDeepAreRefusedBeforeTheirBuildsRecurse) {
    // D0 places D1 … places D(n-1), each inside `levels` objects of its own.
    auto chain = [](Fixture& f, int n, int levels) {
        for (int i = 0; i < n; ++i) {
            // The text is built from both ends: t collects the opening part and close the matching
            // brackets, so t + close is balanced for any number of levels.
            std::string t = R"({"name": "D)" + std::to_string(i) + "\"", close = "}";
            for (int k = 0; k < levels; ++k) {
                t += R"(, "children": [{"name": "L")";
                close += "]}";
            }
            // The next template is placed inside the innermost L object. The last template places
            // nothing, which ends the chain.
            if (i + 1 < n) t += R"(, "children": [{"template": "D)" + std::to_string(i + 1) + "\"}]";
            f.add_template("D" + std::to_string(i), t + close);
        }
    };
    const std::string scene = R"({"name": "S", "objects": [{"name": "Top", "template": "D0"}]})";
    {
        Fixture f;
        // 32 templates are the most that may nest, so this chain just loads; the first case below
        // has 33. A placed template without a name keeps its own, hence the path /Top/D1/D2.
        chain(f, 32, 0);
        f.load(scene);
        EXPECT_NE(f.find("/Top/D1/D2"), nullptr);
    }
    const struct {
        int templates, levels;
        const char* last;
    } cases[] = {
        {33, 0, "D25 → D26 → D27 → D28 → D29 → D30 → D31 → D32"},
        // 93,000 objects, 93,000 deep: within the object cap, but past what recursion can walk.
        {3000, 30, "D2992 → D2993 → D2994 → D2995 → D2996 → D2997 → D2998 → D2999"},
    };
    for (const auto& c : cases) {
        Fixture f;
        chain(f, c.templates, c.levels);
        // The expected text starts with the same eight names in both cases, so a case supplies
        // only the last eight.
        EXPECT_EQ(
            f.try_load(scene),
            std::vector<std::string>{"scene S: /objects/0/template: templates nested too deep: 32 levels at "
                                     "most (template chain D0 → D1 → D2 → D3 → D4 → D5 → D6 → D7 → … → " +
                                     std::string(c.last) + ")"});
    }
}

TEST(SceneLoader, ARefusedTemplateSaysWhyOnceAndOnlyUnknownNamesGetANearMiss) {
    Fixture f;
    f.add_template("Bad", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    const std::string fault = "template Bad: /components/0 (/Bad): unknown component type \"Nope\"";
    // The scene asks for Bad twice but its fault is listed once, ahead of a refusal for each
    // placement. Bda is unknown and close to Bad, so it gets a suggestion; Zzz is close to
    // nothing.
    EXPECT_EQ(f.try_load(R"({"name": "S", "objects": [{"template": "Bad"}, {"template": "Bad"},
                                                      {"template": "Bda"}, {"template": "Zzz"}]})"),
              (std::vector<std::string>{fault, "scene S: /objects/0/template: template \"Bad\" was refused",
                                        "scene S: /objects/1/template: template \"Bad\" was refused",
                                        "scene S: /objects/2/template: template \"Bda\" not found (did you "
                                        "mean \"Bad\"?)",
                                        "scene S: /objects/3/template: template \"Zzz\" not found"}));
    EXPECT_EQ(f.log_count(fault), 1u);
    EXPECT_EQ(f.world.load_template("Bad"), nullptr);
    EXPECT_EQ(f.log_count(fault), 2u);  // a new load says it again, once
    EXPECT_EQ(f.world.load_template("Bda"), nullptr);
    // The same wording as in a scene's error, but logged under the call's name, as there is no
    // place in a file to point at.
    EXPECT_TRUE(f.logged("[host] load_template: template \"Bda\" not found (did you mean \"Bad\"?)"));
    // A scene's own template too, though the scene both holds it and places it.
    EXPECT_EQ(
        f.try_load(R"({"name": "S", "templates": {"Own": {"name": "Own", "components": [{"type": "Nope"}]}},
                            "objects": [{"template": "Own"}]})"),
        (std::vector<std::string>{
            "scene S: /templates/Own/components/0 (/Own): unknown component type \"Nope\"",
            "scene S: /objects/0/template: template \"Own\" was refused"}));
}

TEST(SceneLoader, CheckingTheDataReportsATemplatesFaultOnceThoughAScenePlacesIt) {
    namespace fs = std::filesystem;
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the name is
    // held in a string whose buffer can be written to.
    std::string dir = (fs::temp_directory_path() / "moxie-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    fs::create_directories(fs::path(dir) / "scenes");
    fs::create_directories(fs::path(dir) / "templates");
    auto write = [&](const std::string& file, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the data is checked.
        std::ofstream(fs::path(dir) / file) << text;
    };
    write("build.json", R"({"scenes": ["S"]})");
    write("scenes/S.json", R"({"name": "S", "objects": [{"template": "Bad"}]})");
    write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    Fixture f;
    f.world.set_data_root(dir);
    std::vector<std::string> errors, warnings;
    f.world.check_data(errors, warnings);
    const std::string tfile = (fs::path(dir) / "templates/Bad.json").string();
    // Read from disk, errors start with the file's path instead of "scene S" or "template Bad".
    // The template's fault appears once, although the template is both a file of its own and
    // placed by the scene.
    EXPECT_EQ(errors,
              (std::vector<std::string>{tfile + ": /components/0 (/Bad): unknown component type \"Nope\"",
                                        (fs::path(dir) / "scenes/S.json").string() +
                                            ": /objects/0/template: template \"Bad\" was refused"}));
    // The comparison above does not stop the test when it fails, so the directory is removed in
    // that case too.
    fs::remove_all(dir);
}

TEST(SceneLoader, AsyncLoadMovesProgressAndWaitsAtNinetyPercentWhileHeld) {
    Fixture f;
    f.world.add_scene_text("Next", R"({"name": "Next", "objects": []})");
    f.load(R"({"name": "S", "objects": []})");
    auto op = f.world.load_scene_async("Next");
    // Holds the switch to the new scene, so progress can be watched without the scene changing
    // underneath.
    op->allow_activation = false;
    EXPECT_EQ(f.world.load_scene_async("Next"), op);  // a second request returns the pending one
    f.frames(15);
    // 0.45 after 15 frames is 0.03 a frame. At that pace 0.9 is reached at frame 30, so the 30
    // further frames run well past it and show that progress stops there.
    EXPECT_NEAR(op->progress(), 0.45f, 1e-5);
    f.frames(30);
    EXPECT_NEAR(op->progress(), 0.9f, 1e-5);
    EXPECT_EQ(f.world.active_scene_name(), "S");
    op->allow_activation = true;
    // Once released, a single frame is enough to finish the operation and make Next the active
    // scene.
    f.frames(1);
    EXPECT_TRUE(op->done());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(f.world.active_scene_name(), "Next");
}

}  // namespace
}  // namespace moxie::test
