#include "host/World.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "probes.h"

namespace moxie::test {
namespace {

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
