/*
 * Checks how the first-run values get into the preference store when a scene holding the
 * GameplayStatistic component is loaded. The key "v1.0" marks a finished initialisation: with it
 * present the profile is left alone, without it the whole set is written again. The isCleared flag
 * overrides the marker and wipes the store each time the component is enabled. Since the work
 * happens during the load, each test prepares its keys and random seed before calling fx.load, and
 * the "Reset" log line counts the runs.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/profile/GameplayStatistic.h"
#include "game/profile/Preferences.h"

namespace {

using moxie::test::GameFixture;

// Used as a printf format with one %s for the flag, so a literal percent sign added here would
// have to be doubled.
constexpr const char* kInitialiser = R"({"name": "Init", "objects": [
  {"name": "Stats", "components": [{"type": "GameplayStatistic", "isCleared": %s}]}]})";

std::string scene(bool cleared) {
    // The filled-in text has to fit 256 bytes; snprintf would cut a longer one short and leave
    // broken JSON.
    char buf[256];
    std::snprintf(buf, sizeof buf, kInitialiser, cleared ? "true" : "false");
    return buf;
}

class GameplayStatisticTest : public GameFixture {};

TEST_F(GameplayStatisticTest, FreshProfileGetsExactlyTheFirstRunValues) {
    fx.load(scene(false));
    const std::pair<const char*, int> ints[] = {{"v1.0", 1},
                                                {"EquipWeapon", 17},
                                                {"isAutoFire", 0},
                                                {"MMT", 0},
                                                {"isSound", 0},
                                                {"GrenadeCounter", 3},
                                                {"MediKitCounter", 3},
                                                {"EquipedWeaponID", 17},
                                                {"haveCoins", 1000},
                                                {"Pistol_1", 1},
                                                {"isRifle", 1},
                                                {"isShotgun", 0},
                                                {"isSniper", 0},
                                                {"isRPG", 0},
                                                {"WeaponSelected", 1},
                                                {"playerIconID", 3},
                                                {"SelectedFlagID", 11},
                                                {"PlayerKills", 0},
                                                {"PlayerHeadshots", 0},
                                                {"isMoxie_1", 1},
                                                {"isMoxie_2", 0},
                                                {"isMoxie_3", 0},
                                                {"isMoxie_4", 0},
                                                {"CharacterSelected", 0},
                                                {"isCompanion_1", 1},
                                                {"isCompanion_2", 1},
                                                {"isCompanion_3", 1},
                                                {"SelectedCompanion", 0},
                                                {"isTDMT", 0},
                                                {"PlayerKillRank", 0},
                                                {"PlayerHeadshotRank", 0},
                                                {"isTDMPlayed", 0}};
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(prefs().has_key(key)) << key;
        // The fallback of -99 matches no expected value, so a missing key cannot pass for a stored
        // 0.
        EXPECT_EQ(prefs().get_int(key, -99), value) << key;
    }
    EXPECT_FLOAT_EQ(prefs().get_float("sensitivity"), 1.0f);
    EXPECT_FLOAT_EQ(prefs().get_float("music"), 0.6f);
    EXPECT_FLOAT_EQ(prefs().get_float("sound"), 0.5f);
    // 32 ints, 3 floats and the name: nothing else is touched.
    EXPECT_EQ(prefs().entries().size(), std::size(ints) + 4);
    EXPECT_EQ(fx.log_count("Reset"), 1u);

    const std::string name = prefs().get_string("PlayerName");
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // prefix is six characters long, hence substr(6) for the number that follows.
    ASSERT_EQ(name.rfind("Moxie_", 0), 0u) << name;
    const long n = std::stol(name.substr(6));
    EXPECT_GE(n, 111);
    EXPECT_LT(n, 1235456);
}

TEST_F(GameplayStatisticTest, NamesDrawnOverManySeedsStayInRange) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Wiping the store removes the "v1.0" marker, so the next load draws a new name; without
        // it the first name would be kept and the other seeds would test nothing.
        prefs().delete_all();
        fx.world.random().seed_with(seed);
        fx.load(scene(false));
        const long n = std::stol(prefs().get_string("PlayerName").substr(6));
        ASSERT_GE(n, 111) << seed;
        ASSERT_LT(n, 1235456) << seed;
    }
}

TEST_F(GameplayStatisticTest, InitialisedProfileIsLeftAlone) {
    fx.load(scene(false));
    prefs().set_int("haveCoins", 42);
    const std::string name = prefs().get_string("PlayerName");
    // Hiding and showing the object enables the component a second time without reloading the
    // scene. The marker must stop it there, so the 42 coins stay and "Reset" is still logged once.
    fx.find("/Stats")->set_shown(false);
    fx.find("/Stats")->set_shown(true);
    EXPECT_EQ(prefs().get_int("haveCoins"), 42);
    EXPECT_EQ(prefs().get_string("PlayerName"), name);
    EXPECT_EQ(fx.log_count("Reset"), 1u);
}

TEST_F(GameplayStatisticTest, InterruptedInitialisationIsRedoneInFull) {
    prefs().set_int("haveCoins", 5);  // a run that stopped before "v1.0" was written
    fx.load(scene(false));
    // The 5 coins from the unfinished run are overwritten, not kept or added to.
    EXPECT_EQ(prefs().get_int("haveCoins"), 1000);
    EXPECT_EQ(prefs().get_int("v1.0"), 1);
}

TEST_F(GameplayStatisticTest, ClearedWipesEveryKeyAndReloadsTheSettingsRecord) {
    prefs().set_int("_score", 900);
    prefs().set_int("Cash", 5000);
    prefs().set_int("v1.0", 1);
    prefs().set_int("haveCoins", 3);
    // This check also creates the cached Preferences record while _score is still 900, which sets
    // up the stale copy that the wipe has to replace.
    ASSERT_EQ(game::Preferences::Instance().Score(), 900);

    fx.load(scene(true));
    EXPECT_FALSE(prefs().has_key("_score"));
    EXPECT_FALSE(prefs().has_key("Cash"));
    EXPECT_EQ(prefs().get_int("haveCoins"), 1000);
    // The record created before the wipe must not carry the old balance back into the store.
    EXPECT_EQ(game::Preferences::Instance().Score(), 0);
    // Any setter writes the whole record, so changing the diamonds would also write back an old
    // score of 900 if the cache still held one.
    game::Preferences::Instance().Diamond(2);
    EXPECT_EQ(prefs().get_int("_score", -1), 0);

    prefs().set_int("haveCoins", 7);
    // With isCleared set the marker gives no protection: enabling again wipes the 7 coins back to
    // 1000 and logs a second "Reset".
    fx.find("/Stats")->set_shown(false);
    fx.find("/Stats")->set_shown(true);
    EXPECT_EQ(prefs().get_int("haveCoins"), 1000);
    EXPECT_EQ(fx.log_count("Reset"), 2u);
}

}  // namespace
