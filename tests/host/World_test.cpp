/*
 * Checks three promises of the world: removal in the middle of a frame silences the whole subtree,
 * offscene objects stay apart from scenes, and cached world poses match their parents. The first
 * two read the hooks that a probe component writes to the journal. The pose test instead applies a
 * chain of changes and compares each object with a pose worked out anew from local values.
 */
#include "host/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "fixture.h"
#include "probes.h"

namespace moxie::test {
namespace {

// Removes its target from its per-frame call.
class FrameRemover : public host::Component {
    HOST_COMPONENT(FrameRemover, host::Component)
public:
    host::Ref<host::Object> target;
    void on_frame() override { host::remove(target.get()); }
};
HOST_REGISTER(FrameRemover) {
    r.field<&FrameRemover::target>("target");
}

// R stands before A in the scene, so A is removed before the walk reaches its child B. B still
// gets its first, disable and remove hooks, but no per-frame call.
TEST(FrameWalk, ChildrenOfAnObjectRemovedMidFrameGetNoMoreFrameCalls) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "R", "components": [{"type": "FrameRemover", "target": "/A"}]},
        {"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "frames": true}]}]}]})");
    journal().clear();
    f.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"B:first", "B:disable", "B:remove"}));
}

TEST(OffsceneObject, GetsNoHooksIsNeverFoundAndOutlivesSceneLoads) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "A"}]})");
    host::Object* spare = f.world.create_offscene_object("Spare");
    // Held as a Ref so that the check after the scene load can tell whether the component still
    // lives.
    host::Ref<Probe> probe(spare->add_component<Probe>());
    f.frames(2);
    EXPECT_EQ(f.world.find("Spare"), nullptr);
    EXPECT_EQ(host::find_object_of_type<Probe>(), nullptr);
    ASSERT_TRUE(f.world.add_scene_text("Next", R"({"name": "Next", "objects": []})"));
    ASSERT_TRUE(f.world.load_scene_now("Next"));
    f.frames(1);
    ASSERT_TRUE(probe);
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal().empty()) << journal().front();
}

// The pose derived afresh through the parents, as the cached one must come out bit for bit.
struct FreshPose {
    host::Vec3 position;
    host::Quat rotation;
    host::Vec3 scale;
};
// Recurses up to the root and then applies each parent on the way down: scale, then rotate, then
// move. In the loaded scene B's local (0, 1, 0) is doubled by A to (0, 2, 0), is unchanged by A's
// turn about y, and ends at (1, 4, 3). The comparison is exact, so the order of the floating-point
// operations matters here.
FreshPose fresh_pose(const host::Object& o) {
    const host::Transform& t = o.transform();
    if (!o.parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
    const FreshPose p = fresh_pose(*o.parent());
    return {p.position + p.rotation * host::scale(p.scale, t.local_position()),
            host::normalized(p.rotation * t.local_rotation()), host::scale(p.scale, t.local_scale())};
}

TEST(WorldPose, FollowsEveryChangeOfAnAncestorOrParent) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2], "children": [
            {"name": "B", "position": [0, 1, 0], "rotation": [10, 0, 5], "children": [
                {"name": "C", "position": [0.5, 0, 1], "scale": [1, 3, 1]}]}]},
        {"name": "D", "position": [-4, 0, 7], "rotation": [0, -70, 20]}]})");
    host::Object* a = f.find("/A");
    host::Object* b = f.find("/A/B");
    host::Object* c = f.find("/A/B/C");
    host::Object* d = f.find("/D");
    ASSERT_TRUE(a && b && c && d);
    // The changes build on each other and must keep this order: "old parent moved", for one, means
    // something only after B has gone from A to D.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moved",
         [&] {
             a->transform().set_local_position({5, -1, 2});
         }},
        {"middle turned",
         [&] {
             b->transform().set_local_rotation(host::euler({40, 15, 0}));
         }},
        {"root scaled",
         [&] {
             a->transform().set_local_scale({1, 0.5f, 4});
         }},
        {"leaf placed in world space",
         [&] {
             c->transform().set_position({3, 3, 3});
         }},
        {"middle turned in world space",
         [&] {
             b->transform().set_rotation(host::euler({0, 90, 0}));
         }},
        {"middle re-parented keeping its pose", [&] { b->set_parent(d); }},
        {"new parent moved",
         [&] {
             d->transform().set_local_position({0, 8, 0});
         }},
        {"old parent moved, no longer above",
         [&] {
             a->transform().set_local_position({9, 9, 9});
         }},
        {"middle re-parented keeping its local pose", [&] { b->set_parent(a, false); }},
        {"middle made a root", [&] { b->set_parent(nullptr); }},
        {"leaf looks at",
         [&] {
             c->transform().look_at({0, 0, 20});
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // All four objects are checked after each change, so both a stale descendant and an object
        // wrongly touched by the change show up.
        for (host::Object* o : {a, b, c, d}) {
            // Read twice: the second read comes from the cache the first one filled.
            for (int read = 0; read < 2; ++read) {
                // Built from the local values as they are now, so after a world-space setter this
                // compares the cache with the local values the setter stored.
                const FreshPose want = fresh_pose(*o);
                EXPECT_EQ(o->transform().position(), want.position) << what << ": " << o->path();
                EXPECT_EQ(o->transform().rotation(), want.rotation) << what << ": " << o->path();
                EXPECT_EQ(o->transform().lossy_scale(), want.scale) << what << ": " << o->path();
            }
        }
    }
}

}  // namespace
}  // namespace moxie::test
