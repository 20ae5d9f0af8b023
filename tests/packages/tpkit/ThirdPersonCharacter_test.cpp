/*
 * Walks a hero by stick input and checks where it ends up and which way it faces. ThirdPersonInput
 * and ThirdPersonCharacter sit on the same object, and the stick is read relative to the main
 * camera, so turning the camera would change every expected axis.
 */
#include "packages/tpkit/ThirdPersonCharacter.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/input.h"

namespace {

using pkg::tpkit::ThirdPersonCharacter;

// The camera looks along +X, so "forward" on the stick walks along +X.
constexpr const char* kWalk = R"({"name": "W", "objects": [
  {"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0], "components": [{"type": "Camera"}]},
  {"name": "Hero", "components": [{"type": "ThirdPersonInput"}, {"type": "ThirdPersonCharacter"}]}]})";

TEST(ThirdPersonCharacter, WalksRelativeToTheCameraAndTurnsTowardsItsWalkUnlessToldNotTo) {
    moxie::test::Fixture f;
    f.load(kWalk);
    host::Object* hero = f.find("/Hero");
    auto* ch = f.get<ThirdPersonCharacter>("/Hero");
    host::input().set_axis("Joystick", host::Vec2{0.0f, 1.0f});
    f.seconds(1.0);
    EXPECT_NEAR(hero->transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ch->velocity().x, 2.0f, 1e-3f);

    host::input().set_key("Sprint", true);
    const float from = hero->transform().position().x;
    f.seconds(1.0);
    // Sprinting covers 5 m in a second against 2 m walking, measured from where the walk ended.
    EXPECT_NEAR(hero->transform().position().x - from, 5.0f, 0.05f);

    ch->set_rotate_on_move(false);
    host::input().set_axis("Joystick", host::Vec2{-1.0f, 0.0f});  // walks along +Z now, facing kept
    f.seconds(0.5);
    EXPECT_NEAR(hero->transform().forward().x, 1.0f, 1e-3f);
    // Half a second at sprint speed is about 2.5 m, so the bound of 1 leaves room for the change
    // of direction.
    EXPECT_GT(hero->transform().position().z, 1.0f);
    host::input().set_axis("Joystick", host::Vec2{0.0f, 0.0f});
    host::input().set_key("Sprint", false);
}

}  // namespace
