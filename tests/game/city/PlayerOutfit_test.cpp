/*
 * Checks how stored choices become visible: clothing materials on the player's mesh, and locks,
 * buttons and pictures in the gun inventory. Each test writes its preferences first and then loads
 * the scene, because the components read them as they start. Results are read back from material
 * names, shown objects and log lines. Much of the weight is on stored numbers that do not fit the
 * lists, which must be bounded or refused without touching the rest.
 */
#include "game/city/PlayerOutfit.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "GameFixture.h"
#include "game/city/WeaponSelectionInventory.h"
#include "game/profile/Preferences.h"
#include "host/animation.h"
#include "host/log.h"

namespace moxie::test {
namespace {

// The city character's body (six material slots) with two wear items, and the HUD gun inventory of
// four guns with their lock marks and buttons.
constexpr const char* kOutfitScene = R"({
  "name": "OutfitTest",
  "assets": {"materials": {"base": {}, "shirt0": {}, "shirt1": {}, "tee0": {}, "tee1": {}, "pant0": {},
                           "pant1": {}, "shoes0": {}, "shoes1": {}}},
  "objects": [
    {"name": "Player", "components": [
      {"type": "Renderer", "materials": ["base", "base", "base", "base", "base", "base"]},
      {"type": "PlayerOutfit", "player": "./", "playerCustomization": [
        {"shirt": "shirt0", "Tshirt": "tee0", "pant": "pant0", "shoes": "shoes0"},
        {"shirt": "shirt1", "Tshirt": "tee1", "pant": "pant1", "shoes": "shoes1"}]},
      {"type": "SelectedWeapon"}]},
    {"name": "Guns", "components": [{"type": "WeaponSelectionInventory",
      "selectedGuns": ["./S0", "./S1", "./S2", "./S3"], "InventoryGunImages": ["./I0", "./I1", "./I2", "./I3"],
      "lockedGuns": ["./L0", "./L1", "./L2", "./L3"], "GunSelectionButton": ["./B0", "./B1", "./B2", "./B3"]}],
     "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"},
                  {"name": "I0"}, {"name": "I1"}, {"name": "I2"}, {"name": "I3"},
                  {"name": "L0"}, {"name": "L1"}, {"name": "L2"}, {"name": "L3"},
                  {"name": "B0", "components": [{"type": "Button", "interactable": false}]},
                  {"name": "B1", "components": [{"type": "Button", "interactable": false}]},
                  {"name": "B2", "components": [{"type": "Button", "interactable": false}]},
                  {"name": "B3", "components": [{"type": "Button", "interactable": false}]}]}
  ]
})";

class OutfitTest : public GameFixture {
protected:
    // Call this after the preferences are set; values stored later are not seen by the components
    // that have already started.
    void start() {
        fx.load(kOutfitScene);
        fx.frames(1);
    }
    std::string slot(int i) {
        const host::Material* m = get<host::Renderer>("/Player")->material(i);
        return m ? m->name : "<none>";
    }
    // Counts by prefix because the inventory writes a number after it, so the lines of one loop
    // differ in their endings.
    int lines_starting(std::string_view prefix) {
        int n = 0;
        for (const auto& l : host::the_log().entries())
            if (l.text.starts_with(prefix)) ++n;
        return n;
    }
};

TEST_F(OutfitTest, TheStoredPiecesAreWornEachInItsSlot) {
    prefs().set_int("shirtID", 1);
    prefs().set_int("TshirtID", 0);
    prefs().set_int("PantID", 1);
    prefs().set_int("shoesID", 1);
    start();
    // Shirt, trousers, shoes and T-shirt go to slots 0, 2, 3 and 5. Slots 1 and 4 belong to no
    // piece and must keep the base material.
    EXPECT_EQ(slot(0), "shirt1");
    EXPECT_EQ(slot(1), "base");
    EXPECT_EQ(slot(2), "pant1");
    EXPECT_EQ(slot(3), "shoes1");
    EXPECT_EQ(slot(4), "base");
    EXPECT_EQ(slot(5), "tee0");  // the T-shirt is its own choice
    for (const char* line : {"ShirtId1", "TShirtId0", "PantId1", "ShoesId1"})
        EXPECT_TRUE(fx.logged(line)) << line;
}

TEST_F(OutfitTest, ChoicesPastTheWearListLeaveThatPieceAsItIs) {
    // With two wear items the valid choices are 0 and 1, so 2 is the first one past the end. The
    // -1 and the largest int cover the other extremes, and the valid shoes prove that a refused
    // piece does not stop the ones after it.
    prefs().set_int("shirtID", 2);
    prefs().set_int("TshirtID", -1);
    prefs().set_int("PantID", std::numeric_limits<int>::max());
    prefs().set_int("shoesID", 1);
    start();
    EXPECT_EQ(slot(0), "base");
    EXPECT_EQ(slot(5), "base");
    EXPECT_EQ(slot(2), "base");
    EXPECT_EQ(slot(3), "shoes1");
    EXPECT_TRUE(fx.logged("[game] PlayerOutfit: no ShirtId item 2"));
}

TEST_F(OutfitTest, AMeshWithFewerSlotsKeepsWhatItHas) {
    fx.load(R"({"name": "S", "assets": {"materials": {"base": {}, "s": {}, "t": {}}}, "objects": [
      {"name": "Player", "components": [{"type": "Renderer", "materials": ["base", "base"]},
        {"type": "PlayerOutfit", "player": "./", "playerCustomization": [{"shirt": "s", "Tshirt": "t"}]}]}]})");
    fx.frames(1);
    // The shirt fits slot 0 of this two-slot mesh, while the T-shirt wants slot 5 and is reported
    // instead of applied.
    EXPECT_EQ(slot(0), "s");
    EXPECT_TRUE(fx.logged("[game] PlayerOutfit: the body mesh has no material slot 5"));
}

TEST_F(OutfitTest, TheInventoryUnlocksUpToTheStoredCountAndOpensOnTheChosenGun) {
    // The stored count is the highest unlocked index, not a number of guns: 2 opens guns 0, 1 and
    // 2, which is why three lines are expected below and only L3 stays visible.
    prefs().set_int("GunsUnlocked", 2);
    prefs().set_int("Guns", 1);
    start();
    EXPECT_TRUE(fx.logged("SelectedGun2"));
    for (int k = 0; k < 4; ++k) {
        const std::string i = std::to_string(k);
        EXPECT_EQ(shown("/Guns/L" + i), k > 2) << k;
        EXPECT_EQ(get<host::Button>("/Guns/B" + i)->interactable, k <= 2) << k;
        EXPECT_EQ(shown("/Guns/I" + i), k == 1) << k;
        EXPECT_EQ(shown("/Guns/S" + i), k == 1) << k;
    }
    EXPECT_EQ(lines_starting("TheValueOf i is:"), 3);
    EXPECT_EQ(get<game::SelectedWeapon>("/Player")->WeaponToUse, 1);
    EXPECT_TRUE(fx.logged("GunIndex1"));
}

TEST_F(OutfitTest, AHugeOrNegativeStoredCountIsBoundedByTheLists) {
    // (count, chosen) -> lines written, the gun opened on (-1: none)
    struct Case {
        int unlocked, chosen, lines, opened;
    };
    // The lines follow count + 1, kept between 0 and the four guns: 2000000000 gives 4, -5 gives 0
    // and 1 gives 2. A choice above the count falls back to it, so {1, 3} opens gun 1. In {7, 6}
    // the count allows the choice but there is no gun 6, so none opens.
    for (const Case c : {Case{2000000000, 0, 4, 0}, Case{-5, 0, 0, 0}, Case{1, 3, 2, 1}, Case{7, 6, 4, -1}}) {
        // The log outlives a scene load, so lines of the previous case would be counted again
        // without this.
        host::the_log().clear();
        prefs().set_int("GunsUnlocked", c.unlocked);
        prefs().set_int("Guns", c.chosen);
        game::Preferences::ReloadIfCreated();  // the record of this run was read by the last start
        start();
        EXPECT_EQ(lines_starting("TheValueOf i is:"), c.lines) << c.unlocked;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown("/Guns/I" + std::to_string(k)), k == c.opened) << c.unlocked;
    }
}

}  // namespace
}  // namespace moxie::test
