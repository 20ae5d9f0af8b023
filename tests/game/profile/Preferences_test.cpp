/*
 * Pins down two cached views of the preference store. Preferences reads its keys once and
 * afterwards answers from memory, and any setter writes the complete record back, so stored values
 * have to be in place before the first Instance() call. SaveData has its own defaults and raises
 * an event when the coins change.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/profile/Preferences.h"
#include "game/profile/SaveData.h"

namespace {

using game::Preferences;
using moxie::test::GameFixture;

class PreferencesTest : public GameFixture {};

// The 19 integer keys of the record; with the two volume floats they make the 21 entries expected
// after a single setter call.
const char* const kIntKeys[] = {"_sound",
                                "_music",
                                "_graphicSelection",
                                "Guns",
                                "GunsUnlocked",
                                "_levels",
                                "_LevelUnlockCareerMode",
                                "_Mode",
                                "_score",
                                "_medKit",
                                "_diamond",
                                "shirtID",
                                "TshirtID",
                                "PantID",
                                "shoesID",
                                "_megaLevel",
                                "_Greanade",
                                "_Weather",
                                "TotalKill"};

TEST_F(PreferencesTest, FreshProfileReadsZeroDespiteTheConstructorValues) {
    const Preferences& p = Preferences::Instance();
    EXPECT_EQ(p.Sound(), 0);
    EXPECT_EQ(p.Music(), 0);
    EXPECT_FLOAT_EQ(p.SoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(p.MusicVolume(), 0.0f);
    EXPECT_EQ(p.GraphicSelection(), 0);
    EXPECT_EQ(p.Level(), 0);
    EXPECT_EQ(p.LevelUnlockCareerMode(), 0);
    // Creating the record and reading from it must not write any key.
    EXPECT_TRUE(prefs().entries().empty());
}

TEST_F(PreferencesTest, AnySetterWritesTheWholeRecord) {
    // Stored before the record is created, so the 12 is loaded and then survives the full write
    // that Score(250) triggers.
    prefs().set_int("_diamond", 12);
    Preferences& p = Preferences::Instance();
    p.Score(250);
    ASSERT_EQ(prefs().entries().size(), 21u);
    for (const char* k : kIntKeys) EXPECT_TRUE(prefs().has_key(k)) << k;
    EXPECT_EQ(prefs().get_int("_score"), 250);
    EXPECT_EQ(prefs().get_int("_diamond"), 12);
    EXPECT_EQ(prefs().get_int("_sound", -1), 0);  // never set: written as 0
    EXPECT_TRUE(prefs().has_key("_soundVolume"));
    EXPECT_TRUE(prefs().has_key("_musicVolume"));

    p.MusicVolume(0.55f);
    p.pantID(3);
    EXPECT_FLOAT_EQ(prefs().get_float("_musicVolume"), 0.55f);
    EXPECT_EQ(prefs().get_int("PantID"), 3);
    EXPECT_EQ(prefs().get_int("_score"), 250);
}

TEST_F(PreferencesTest, CachedValuesIgnoreDirectWritesUntilReset) {
    prefs().set_int("_score", 5);
    Preferences& p = Preferences::Instance();
    // Goes past the record straight to the store, so Score() still gives the 5 it loaded earlier.
    prefs().set_int("_score", 99);
    EXPECT_EQ(p.Score(), 5);
    p.Reset();
    // Reset empties the store as well as the cached values.
    EXPECT_TRUE(prefs().entries().empty());
    EXPECT_EQ(p.Score(), 0);
}

TEST_F(PreferencesTest, SaveDataDefaultsAndChangeEvents) {
    game::SaveData& s = game::SaveData::instance();
    EXPECT_EQ(s.ModeID(), 1);
    EXPECT_EQ(s.Level(), 1);
    // The default of 1 is only what SaveData returns; nothing is stored, so a direct read gives 0.
    EXPECT_EQ(prefs().get_int("Level"), 0);  // the candy challenge's own default for the same key
    s.ModeID(3);
    EXPECT_EQ(prefs().get_int("playMode"), 3);

    s.Coins(10);  // no subscriber: nothing to raise
    int raised = 0;
    game::SaveData::allCashUpdate().subscribe([&raised] { ++raised; });
    s.Coins(20);
    s.Gems(1);
    // Of the three calls only Coins(20) counts: Coins(10) came before the subscription, and Gems
    // does not raise this event.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(prefs().get_int("coins"), 20);
}

}  // namespace
