/*
 * Checks how host::shared picks an object: a kept reference first, then the class's slot, then a
 * search of the scene for a shown one. Each test gives these sources different objects, so the
 * result tells which one was used, and then removes objects to force the next choice.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/Shared.h"
#include "host/World.h"

namespace moxie::test {
namespace {

class SharedThing : public host::Behaviour {
    HOST_COMPONENT(SharedThing, host::Behaviour)
public:
    static host::ClassSlot<SharedThing> Instance;
};
host::ClassSlot<SharedThing> SharedThing::Instance;
HOST_REGISTER(SharedThing) {}

// The hidden object comes first, so a search that ignored visibility would return it instead of A.
constexpr const char* kTwo = R"({"name": "S", "objects": [
  {"name": "Hidden", "shown": false, "components": [{"type": "SharedThing"}]},
  {"name": "A", "components": [{"type": "SharedThing"}]},
  {"name": "B", "components": [{"type": "SharedThing"}]}]})";

TEST(SharedObject, SlotFirstThenTheScenesShownOneUnlessTheCallerMustNotSearch) {
    Fixture fx;
    fx.load(kTwo);
    auto* a = fx.get<SharedThing>("/A");
    auto* b = fx.get<SharedThing>("/B");
    // An empty slot: the first shown one in scene order, never the hidden one.
    EXPECT_EQ(host::shared(SharedThing::Instance), a);
    EXPECT_EQ(host::shared(SharedThing::Instance, host::Fallback::none), nullptr);
    SharedThing::Instance = b;
    EXPECT_EQ(host::shared(SharedThing::Instance), b);
    EXPECT_EQ(host::shared(SharedThing::Instance, host::Fallback::none), b);
    // A slot holding a removed object reads as empty; a pending removal is no longer found by search.
    host::remove(fx.find("/B"));
    fx.frames(1);
    EXPECT_EQ(host::shared(SharedThing::Instance), a);
    // No frame runs after this removal, so A is still pending when the search must pass over it;
    // only the hidden object is left.
    host::remove(fx.find("/A"));
    EXPECT_EQ(host::shared(SharedThing::Instance), nullptr);
    EXPECT_EQ(host::shared(host::Ref<SharedThing>{}), nullptr);
    // The slot is static and outlives the fixture, so it is emptied for the next test.
    SharedThing::Instance = nullptr;
}

TEST(SharedObject, AKeptReferenceComesBeforeTheSlotWhileItLives) {
    Fixture fx;
    fx.load(kTwo);
    auto* a = fx.get<SharedThing>("/A");
    auto* b = fx.get<SharedThing>("/B");
    SharedThing::Instance = a;
    host::Ref<SharedThing> kept = b;
    EXPECT_EQ(host::shared(kept, SharedThing::Instance), b);
    EXPECT_EQ(host::shared(kept), b);
    host::remove(fx.find("/B"));
    fx.frames(1);
    EXPECT_EQ(host::shared(kept, SharedThing::Instance), a);
    // No slot is given here, so with the kept object gone A is found by the scene search.
    EXPECT_EQ(host::shared(kept), a);
    SharedThing::Instance = nullptr;
}

}  // namespace
}  // namespace moxie::test
