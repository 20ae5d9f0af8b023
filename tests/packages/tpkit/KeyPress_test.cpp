/*
 * Checks two small components frame by frame: KeyPress counts the moment its own key goes down,
 * and WalkingAI hands its target's position to the NavAgent on the same object. Each test changes
 * the input or the target, runs frames and reads the result.
 */
#include "packages/tpkit/KeyPress.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/input.h"
#include "host/navigation.h"
#include "packages/tpkit/WalkingAI.h"

namespace {

TEST(KeyPress, TheFrameItsKeyGoesDownItRaisesItsEventOnce) {
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "K", "components": [{"type": "KeyPress", "key": "Kick"},
        {"type": "KeyPress", "key": "Other"}]}]})");
    f.frames(1);
    host::input().set_key("Kick", true);
    // Three frames with the key held still count as one press, since only the change to down
    // matters.
    f.frames(3);
    host::input().set_key("Kick", false);
    f.frames(1);
    const auto& comps = f.find("/K")->components();
    EXPECT_EQ(static_cast<pkg::tpkit::KeyPress*>(comps[0].get())->presses(), 1);
    EXPECT_EQ(static_cast<pkg::tpkit::KeyPress*>(comps[1].get())->presses(), 0);
}

TEST(WalkingAI, SendsItsAgentToWhereItsTargetStandsNow) {
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "position": [5, 0, 0]},
        {"name": "W", "components": [{"type": "NavAgent"}, {"type": "WalkingAI", "target": "/T"}]}]})");
    f.frames(1);
    EXPECT_TRUE(host::approx_equal(f.get<host::NavAgent>("/W")->destination(), {5, 0, 0}));
    f.find("/T")->transform().set_position({0, 0, 7});
    f.frames(1);
    EXPECT_TRUE(host::approx_equal(f.get<host::NavAgent>("/W")->destination(), {0, 0, 7}));
    // Hiding the target does not clear the destination; the agent keeps the last one it was given.
    f.find("/T")->set_shown(false);
    f.frames(1);
    EXPECT_TRUE(host::approx_equal(f.get<host::NavAgent>("/W")->destination(), {0, 0, 7}));
}

}  // namespace
