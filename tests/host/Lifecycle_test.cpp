#include <gtest/gtest.h>

#include "fixture.h"
#include "host/World.h"
#include "probes.h"

namespace moxie::test {
namespace {

using host::Object;

std::vector<std::string> take_journal() {
    auto j = journal();
    journal().clear();
    return j;
}

TEST(Lifecycle, LoadRunsCreateThenEnableDepthFirstAndSkipsHidden) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "enabled": false}],
         "children": [{"name": "A1", "components": [{"type": "Probe"}]},
                      {"name": "Hidden", "shown": false, "components": [{"type": "Probe"}]}]},
        {"name": "B", "components": [{"type": "Probe"}]}]})");
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A:create", "A:enable", "A:create", "A1:create",
                                                        "A1:enable", "B:create", "B:enable"}));
    f.frames(1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A:first", "A1:first", "B:first"}));
    // The hidden object's first show runs its created call, then its enabled call, at once.
    f.find("/A/Hidden")->set_shown(true);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"Hidden:create", "Hidden:enable"}));
    // The disabled component was created at load; enabling it runs only its enabled call.
    f.find("/A")->components()[1]->set_enabled(true);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A:enable"}));
}

TEST(Lifecycle, TheLoadWalkTestsShownWhenItReachesEachObject) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "A", "components": [{"type": "Probe", "hideOnEnable": "/B", "showOnEnable": "/C"}]},
        {"name": "B", "components": [{"type": "Probe"}]},
        {"name": "C", "shown": false, "components": [{"type": "Probe"}]}]})");
    // B was hidden before the walk reached it: no calls at all, so never a disabled call either.
    // C was shown by A and had its calls then, once.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A:create", "A:enable", "C:create", "C:enable"}));
}

TEST(Lifecycle, HidingRunsDisabledChildrenFirstAndAHiddenChildStaysHidden) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "P", "components": [{"type": "Probe"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]}]})");
    take_journal();
    Object* p = f.find("/P");
    Object* c = f.find("/P/C");
    p->set_shown(false);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"C:disable", "P:disable"}));
    EXPECT_TRUE(c->shown_self());
    EXPECT_FALSE(c->shown());
    c->set_shown(false);  // already inactive: its own flag changes, nothing runs
    EXPECT_TRUE(take_journal().empty());
    p->set_shown(true);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"P:enable"}));
    p->set_shown(true);  // the state it already has runs nothing
    EXPECT_TRUE(take_journal().empty());
}

TEST(Lifecycle, InstantiateRunsHooksBeforeReturningAndRemapsReferences) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Outside", "components": [{"type": "Probe"}]},
        {"name": "T", "shown": true, "components": [{"type": "Probe", "counter": 5, "other": "./Part"}],
         "children": [{"name": "Part", "components": [{"type": "Probe", "other": "/Outside"}]}]}]})");
    f.frames(1);
    take_journal();
    Object* t = f.find("/T");
    t->get_component<Probe>()->counter = 9;  // copies take the current values
    Object* copy = f.world.instantiate(*t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(take_journal(),
              (std::vector<std::string>{"T:create", "T:enable", "Part:create", "Part:enable"}));
    auto* p = copy->get_component<Probe>();
    EXPECT_EQ(p->counter, 9);
    EXPECT_EQ(p->other.get(), copy->find("Part"));
    EXPECT_EQ(copy->find("Part")->get_component<Probe>()->other.get(), f.find("/Outside"));
    f.frames(1);  // copies get their first frame after the scene's objects
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"T:first", "Part:first"}));
}

TEST(Lifecycle, CopyOfHiddenTemplateIsHiddenAndPoseRules) {
    Fixture f;
    f.add_template(
        "Thing",
        R"({"name": "Thing", "shown": false, "position": [1, 2, 3], "components": [{"type": "Probe"}]})");
    f.load(R"({"name": "S", "objects": [{"name": "Parent", "position": [10, 0, 0]}]})");
    Object* t = f.world.load_template("Thing");
    ASSERT_NE(t, nullptr);
    Object* a = f.world.instantiate(*t, f.find("/Parent"));
    EXPECT_FALSE(a->shown_self());
    EXPECT_TRUE(take_journal().empty());
    EXPECT_TRUE(host::approx_equal(a->transform().position(), host::Vec3{11, 2, 3}));  // local to the parent
    Object* b = f.world.instantiate(*t, host::Pose{{5, 5, 5}, host::Quat::identity()}, f.find("/Parent"));
    EXPECT_TRUE(
        host::approx_equal(b->transform().position(), host::Vec3{5, 5, 5}));  // a given pose is world space
    EXPECT_EQ(a->name(), "Thing");
}

struct SlotHolder : host::Component {
    HOST_COMPONENT(SlotHolder, host::Component)
public:
    static host::ClassSlot<SlotHolder> Instance;
    void on_create() override {
        if (!Instance.claim_if_empty(this)) journal().push_back("second");
    }
};
host::ClassSlot<SlotHolder> SlotHolder::Instance;
HOST_REGISTER(SlotHolder) {}

TEST(Lifecycle, RefsAndClassSlotsReadEmptyOnceTheTargetIsRemoved) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "SlotHolder"}]}]})");
    Object* a = f.find("/A");
    host::Ref<Object> ref(a);
    ASSERT_TRUE(SlotHolder::Instance);
    f.world.remove(a);
    EXPECT_TRUE(ref);  // removal is deferred to the end of the frame
    EXPECT_EQ(f.world.find("A"), nullptr);
    f.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(SlotHolder::Instance);
    // In the next scene the slot is empty again and the new object takes it.
    f.load(R"({"name": "S2", "objects": [{"name": "B", "components": [{"type": "SlotHolder"}]}]})");
    ASSERT_TRUE(SlotHolder::Instance);
    EXPECT_EQ(&SlotHolder::Instance->object(), f.find("/B"));
    EXPECT_TRUE(journal().empty());
}

TEST(Lifecycle, RemovalIsDeferredAndItsCallsComeAtTheEndOfTheFrame) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "frames": true}]}]})");
    f.frames(1);
    take_journal();
    f.world.remove(f.find("/A"));
    f.world.remove(f.find("/A"));  // twice does nothing more
    EXPECT_TRUE(take_journal().empty());
    f.frames(1);  // no frame call once pending; disabled and removed at the end of the frame
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"A:disable", "A:remove"}));
}

TEST(Lifecycle, RemovingAParentRemovesItsChildrenInTheSameStep) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "P", "children": [{"name": "C", "components": [{"type": "Probe", "frames": true}]}]}]})");
    f.frames(1);
    take_journal();
    host::Ref<Object> child(f.find("/P/C"));
    f.world.remove(f.find("/P"));
    f.frames(1);  // the child is pending with its parent: no frame call, then its disabled and removed calls
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"C:disable", "C:remove"}));
    EXPECT_FALSE(child);
}

TEST(Lifecycle, DelayedRemovalCountsScaledTime) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A"}]})");
    host::Ref<Object> a(f.find("/A"));
    f.world.set_time_scale(0.0f);
    f.world.remove(a.get(), 0.1);
    f.seconds(1.0);
    EXPECT_TRUE(a);
    f.world.set_time_scale(1.0f);
    f.seconds(0.15);
    EXPECT_FALSE(a);
}

TEST(Lifecycle, DelayedRemovalFiresOnAHiddenObject) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    host::Ref<Object> a(f.find("/A"));
    f.world.remove(a.get(), 0.1);
    a->set_shown(false);
    f.seconds(0.08);
    EXPECT_TRUE(a);
    f.seconds(0.05);
    EXPECT_FALSE(a);
    EXPECT_EQ(journal().back(), "A:remove");
}

TEST(Lifecycle, ALoadRequestedInAHookHappensAfterTheHookReturns) {
    Fixture f;
    ASSERT_TRUE(f.world.add_scene_text(
        "Next", R"({"name": "Next", "objects": [{"name": "N", "components": [{"type": "Probe"}]}]})"));
    f.load(R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    take_journal();
    f.world.load_scene("Next");
    journal().push_back("after request");
    EXPECT_EQ(f.world.active_scene_name(), "S");
    f.frames(1);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"after request", "A:first", "A:disable", "A:remove",
                                                        "N:create", "N:enable"}));
    EXPECT_EQ(f.world.active_scene_name(), "Next");
}

// Reads a reference to another object in its disabled call: unload must not have freed it yet.
struct UnloadReader : host::Component {
    HOST_COMPONENT(UnloadReader, host::Component)
public:
    host::Ref<Probe> peer;
    void on_disable() override { journal().push_back(peer ? "peer alive" : "peer gone"); }
};
HOST_REGISTER(UnloadReader) {
    r.field<&UnloadReader::peer>("peer");
}

TEST(Lifecycle, UnloadRunsEveryDisabledCallBeforeAnyObjectIsFreed) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "First", "components": [{"type": "Probe"}]},
        {"name": "Reader", "components": [{"type": "UnloadReader", "peer": "/First"}]}]})");
    f.world.add_scene_text("Empty", R"({"name": "Empty", "objects": []})");
    take_journal();
    ASSERT_TRUE(f.world.load_scene_now("Empty"));
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"First:disable", "peer alive", "First:remove"}));
}

TEST(Lifecycle, SurvivorsKeepStateAndComeFirstInSearches) {
    Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "Keep", "keepAcrossLoads": true, "components": [{"type": "Probe", "counter": 3}]}]})");
    f.world.add_scene_text(
        "T", R"({"name": "T", "objects": [{"name": "Fresh", "components": [{"type": "Probe"}]}]})");
    take_journal();
    ASSERT_TRUE(f.world.load_scene_now("T"));
    EXPECT_EQ(take_journal(),
              (std::vector<std::string>{"Fresh:create", "Fresh:enable"}));  // no new created call for Keep
    auto* p = host::find_object_of_type<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->object().name(), "Keep");
    EXPECT_EQ(p->counter, 3);
}

struct SubProbe : Probe {
    HOST_COMPONENT(SubProbe, Probe)
};
HOST_REGISTER(SubProbe) {}

TEST(Lifecycle, SearchesSkipHiddenAndPendingObjectsAndMatchSubclasses) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Hidden", "shown": false, "tag": "Enemy", "components": [{"type": "SubProbe"}]},
        {"name": "Doomed", "tag": "Enemy", "components": [{"type": "SubProbe"}]},
        {"name": "Off", "tag": "Enemy", "components": [{"type": "SubProbe", "enabled": false}]}]})");
    f.world.remove(f.find("/Doomed"));
    auto* p = host::find_object_of_type<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->object().name(), "Off");  // a disabled component is still found
    EXPECT_EQ(host::find_objects_of_type<Probe>().size(), 1u);
    EXPECT_EQ(host::find_with_tag("Enemy"), f.find("/Off"));
    EXPECT_EQ(host::find_all_with_tag("Enemy").size(), 1u);
}

// A search repeated between changes gives the answer of the moment: each change below moves it.
TEST(Lifecycle, RepeatedSearchesFollowShowHideParentsAndRemovals) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Box", "shown": false, "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]},
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "SubProbe"}]},
        {"name": "Plain"}]})");
    auto found = [] {
        auto* p = host::find_object_of_type<Probe>();
        return p ? p->object().name() : std::string("none");
    };
    EXPECT_EQ(found(), "A");
    f.find("/Box")->set_shown(true);
    EXPECT_EQ(found(), "Inner");
    f.find("/Plain")->set_shown(false);
    f.find("/Box/Inner")->set_parent(f.find("/Plain"));
    EXPECT_EQ(found(), "A");
    f.find("/Plain/Inner")->set_parent(nullptr);
    EXPECT_EQ(found(), "Inner");  // its place in the order is its own, wherever it hangs
    f.find("/Inner")->set_shown(false);
    f.find("/A")->set_shown(false);
    EXPECT_EQ(found(), "B");
    f.find("/A")->set_shown(true);
    EXPECT_EQ(found(), "A");
    f.world.remove(f.find("/A")->get_component<Probe>());
    EXPECT_EQ(found(), "B");  // at once, though the removal is carried out at the end of the frame
    f.world.step();
    EXPECT_EQ(found(), "B");
    f.find("/Box")->add_component<Probe>();
    EXPECT_EQ(found(), "B");  // a component added at run time comes after the scene's
    f.world.remove(f.find("/B"));
    EXPECT_EQ(found(), "Box");
    f.world.remove(f.find("/Box"));
    EXPECT_EQ(found(), "none");
}

}  // namespace
}  // namespace moxie::test
