/*
 * Checks that the hooks of AdsWrapperScript can be called by name and leave the game as it was.
 * The test loads a scene with that component alone, notes the sizes of the log and the
 * preferences, calls the hooks and compares.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ads/AdsWrapperScript.h"
#include "game/ads/Handler.h"
#include "host/Event.h"

namespace {

using moxie::test::GameFixture;

class AdsWrapperScriptTest : public GameFixture {};

TEST_F(AdsWrapperScriptTest, HooksTakeTheirSlotAndChangeNothing) {
    prefs().set_int("haveCoins", 10);
    fx.load(
        R"({"name": "Arena", "objects": [{"name": "Ads", "components": [{"type": "AdsWrapperScript"}]}]})");
    game::AdsWrapperScript* ads = game::AdsWrapperScript::Instance.get();
    ASSERT_TRUE(ads);
    // Both sizes are taken after the load, so entries written while loading do not count.
    const auto log_before = host::the_log().entries().size();
    const auto prefs_before = prefs().entries().size();
    EXPECT_TRUE(host::call_op(*ads, "TriggerAdsByID", std::vector<host::Value>{host::Value::of(4)}));
    EXPECT_TRUE(host::call_op(*ads, "ShowBanner", {}));
    EXPECT_TRUE(host::call_op(*ads, "RemoveBanner", {}));
    EXPECT_TRUE(host::call_op(*ads, "StoreAnalytic",
                              std::vector<host::Value>{host::Value::of(std::string("Main Menu"))}));
    EXPECT_EQ(host::the_log().entries().size(), log_before);
    EXPECT_EQ(prefs().entries().size(), prefs_before);
    // The entry count would miss a value changed in place, so the coins set above are compared
    // too.
    EXPECT_EQ(prefs().get_int("haveCoins"), 10);
    EXPECT_EQ(host::time::scale(), 1.0f);
    // No façade in this scene: callers find none and skip their call.
    EXPECT_EQ(host::find_object_of_type<game::Handler>(), nullptr);
}

}  // namespace
