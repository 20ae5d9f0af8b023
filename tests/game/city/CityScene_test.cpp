/*
 * Loads the real GamePlayScene from the bundled data, to check wiring that a hand-made scene
 * cannot: the grenade reward hook up to the HUD text, and the bank mode's opening.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ads/RewardTargets.h"
#include "game/city/GameManager.h"
#include "game/profile/Keys.h"
#include "host/ui.h"
#include "packages/shooter/GrenadeThrower.h"

namespace moxie::test {
namespace {

// Derives from the plain game fixture, since these tests bring their own scene and need nothing
// from the small city.
class CityScene : public GameFixture {};

TEST_F(CityScene, GrenadeRewardRefillsThePlayersThrowerThroughTheRewardHook) {
    use_bundled_data();
    prefs().set_int(game::key::playMode, 1);
    load_scene("GamePlayScene");
    fx.frames(2);
    auto* thrower = get<pkg::shooter::GrenadeThrower>("/Player/Grenades");
    ASSERT_NE(thrower, nullptr);
    thrower->set_amount(0);
    // No frame runs between the change and this check, so set_amount has to update the HUD text by
    // itself.
    EXPECT_EQ(text("/Canvas/HUD/Grenades"), "0/3");
    ASSERT_NE(game::RewardTargets::AddGrenadeCount, nullptr);
    game::RewardTargets::AddGrenadeCount();
    EXPECT_EQ(thrower->amount, 3);
    EXPECT_EQ(text("/Canvas/HUD/Grenades"), "3/3");
}

TEST_F(CityScene, BankRobberyOpensTheTownWithoutTheStory) {
    use_bundled_data();
    prefs().set_int(game::key::playMode, 3);
    load_scene("GamePlayScene");
    // Longer than the 15 s first count-down seen in the small city, so a phone call would have had
    // time to appear.
    fx.seconds(20);
    EXPECT_FALSE(shown("/Story"));
    EXPECT_TRUE(shown("/Bank"));
    EXPECT_FALSE(shown("/Canvas/PhoneCall"));
    EXPECT_TRUE(shown("/Canvas/HUD"));
}

}  // namespace
}  // namespace moxie::test
