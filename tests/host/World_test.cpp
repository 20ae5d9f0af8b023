#include "host/World.h"

#include <gtest/gtest.h>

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
    host::Ref<Probe> probe(spare->add_component<Probe>());
    f.frames(2);
    EXPECT_EQ(f.world.find("Spare"), nullptr);
    EXPECT_EQ(host::find_object_of_type<Probe>(), nullptr);
    ASSERT_TRUE(f.world.add_scene_text("Next", R"({"name": "Next", "objects": []})"));
    ASSERT_TRUE(f.world.load_scene_now("Next"));
    f.frames(1);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(journal().empty()) << journal().front();
}

}  // namespace
}  // namespace moxie::test
