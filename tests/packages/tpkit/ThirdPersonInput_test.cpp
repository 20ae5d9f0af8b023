/*
 * Checks how ThirdPersonInput answers a stretch request raised on a ControlHub: a frame picks the
 * request up, clears it on the hub and counts it. Without a hub in the scene the count stays at
 * zero.
 */
#include "packages/tpkit/ThirdPersonInput.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "packages/vehicle/ControlHub.h"

namespace {

using pkg::tpkit::ThirdPersonInput;

TEST(ThirdPersonInputStretch, WithoutAHubThereIsNoRequest) {
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Hero", "components": [{"type": "ThirdPersonInput"}]}]})");
    f.frames(2);
    EXPECT_EQ(f.get<ThirdPersonInput>("/Hero")->stretches(), 0);
}

TEST(ThirdPersonInputStretch, AnswersTheHubsRequestOnceWithHooksGoneAndNoAnimator) {
    moxie::test::Fixture g;
    g.load(R"({"name": "S", "objects": [{"name": "Hub", "components": [{"type": "ControlHub"}]},
        {"name": "Hero", "components": [{"type": "ThirdPersonInput", "leftHook": "/Gone"}]}, {"name": "Gone"}]})");
    auto* hub = g.get<pkg::vehicle::ControlHub>("/Hub");
    // The hook's object is removed before the first frame, so the input has to cope with a
    // reference that leads nowhere.
    host::remove(g.find("/Gone"));
    g.frames(1);
    // No player animator: the request alone.
    hub->Stretching();
    EXPECT_TRUE(hub->stretch_requested());
    g.frames(1);
    EXPECT_FALSE(hub->stretch_requested());
    // One more frame shows that a cleared request is not counted twice.
    g.frames(1);
    EXPECT_EQ(g.get<ThirdPersonInput>("/Hero")->stretches(), 1);
}

}  // namespace
