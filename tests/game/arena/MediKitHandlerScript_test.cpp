/*
 * Checks the med kits of the bundled level: the first-match bonus, use, refusal at full health or
 * with no kits, and the video reward. The fixture has already entered the match, so each test
 * starts with four kits, the profile's three and the bonus.
 */
#include "game/arena/MediKitHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutArenaFixture.h"
#include "game/ads/RewardTargets.h"

namespace {

using game::MediKitHandlerScript;
using moxie::test::LoadoutArenaTest;

constexpr const char* kKit = "/Canvas/PlayerUI/MedKit";

class MedKitTest : public LoadoutArenaTest {
protected:
    MediKitHandlerScript& kit() { return *get<MediKitHandlerScript>(kKit); }
};

TEST_F(MedKitTest, TheFirstMatchOfAnInstallBringsOneBonusKitOnce) {
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 4);
    EXPECT_EQ(text(std::string(kKit) + "/Count"), "4");
    EXPECT_EQ(prefs().get_int("playOnce"), 1);
    // Showing the object a second time must not grant the bonus again.
    find(kKit)->set_shown(false);
    find(kKit)->set_shown(true);
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 4);
}

TEST_F(MedKitTest, AKitAddsHalfTheMaximumAndIsCounted) {
    EXPECT_EQ(kit().maxHealth, 100.0f);
    // Half of the maximum of 100 is added: 30 + 50 = 80.
    health().set_health(30);
    kit().UseMediKit();
    EXPECT_EQ(health().health(), 80);
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 3);
    EXPECT_EQ(text(std::string(kKit) + "/Count"), "3");
}

TEST_F(MedKitTest, AtFullHealthOnlyTheNoticeShows) {
    kit().UseMediKit();
    EXPECT_TRUE(shown(std::string(kKit) + "/Full"));
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 4);
}

TEST_F(MedKitTest, WithoutKitsOrACityDirectorNothingHappensAndAVideoAddsAKit) {
    prefs().set_int("MediKitCounter", 0);
    health().set_health(30);
    kit().UseMediKit();
    EXPECT_EQ(health().health(), 30);
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 0);
    // The reward works from a count of zero, and the kit it adds can be used at once.
    kit().MedReward();
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 1);
    EXPECT_EQ(text(std::string(kKit) + "/Count"), "1");
    kit().UseMediKit();
    EXPECT_EQ(health().health(), 80);
}

TEST_F(MedKitTest, ARewardForAGoneHandlerIsNoFault) {
    // The callback stays set after its handler is removed; calling it then must leave the count
    // alone.
    fx.world.remove(find(kKit));
    fx.frames(1);
    ASSERT_TRUE(game::RewardTargets::AddMedKit);
    game::RewardTargets::AddMedKit();
    EXPECT_EQ(prefs().get_int("MediKitCounter"), 4);
}

}  // namespace
