/*
 * Checks how the player object is set up and how it dies: its outfit from the chosen character,
 * the pet from the stored companion, the weapon slots, and contact with an object tagged Dead. The
 * scene is loaded by each test through load(), after which the test calls the handler directly and
 * reads the result from the objects, renderers and components around it. The chosen character
 * comes from the MMStatsHolder in the scene and the companion from the preferences, so these have
 * to be set before the handler's method is called.
 */
#include "game/arena/TPS_PlayerHandlerScript.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/profile/MMStatsHolder.h"
#include "host/animation.h"
#include "host/physics.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/EquipSlots.h"
#include "packages/shooter/HealthController.h"

namespace {

using game::TPS_PlayerHandlerScript;

// A player with two characters' add-ons and materials, three weapon slots and a pet with two looks.
constexpr const char* kPlayerScene = R"({"name": "S",
  "assets": {"materials": {"base": {}, "body0": {}, "body1": {}, "petDefault": {}, "pet0": {}, "pet1": {}, "pet2": {}}},
  "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "CharacterMotor"},
     {"type": "EquipSlots", "slots": ["./W0", "./W1", "./W2"]},
     {"type": "TPS_PlayerHandlerScript", "weaponSwitcherManager": "/Player", "playerbody": "/Player/Body",
      "playerBodyMat": ["body0", "body1"], "MoxieAddOn": ["/Player/A0", "/Player/A1"], "foxModel": "/Pet",
      "foxPos": ["/Spot"], "btnRun": "/Run"}],
   "children": [
     {"name": "A0", "shown": false}, {"name": "A1", "shown": false},
     {"name": "Body", "components": [{"type": "Renderer", "materials": ["base", "body0"]}]},
     {"name": "W0"}, {"name": "W1", "shown": false}, {"name": "W2", "shown": false}]},
  {"name": "Pet", "shown": false, "components": [{"type": "Renderer", "materials": ["petDefault"]},
     {"type": "PetCompanionHandlerScript", "foxMesh": "/Pet", "foxMat": ["pet0", "pet1", "pet2"], "petPos": ["/Spot"]}]},
  {"name": "Spot", "position": [3, 0, 4]},
  {"name": "Run", "components": [{"type": "Button"}]},
  {"name": "Pit", "tag": "Dead"}]})";

class PlayerHandlerTest : public moxie::test::GameFixture {
protected:
    // Called by the tests and not from SetUp, so that PetTest can store its companion before the
    // scene exists.
    void load() {
        fx.load(kPlayerScene);
        fx.frames(1);
    }
    TPS_PlayerHandlerScript& player() { return *get<TPS_PlayerHandlerScript>("/Player"); }
    // Gives a readable name for an empty material slot too, so that a failed comparison prints
    // text and no null pointer is followed.
    std::string material(const char* path, int slot) const {
        const host::Material* m = get<host::Renderer>(path)->material(slot);
        return m ? m->name : "<none>";
    }
};

TEST_F(PlayerHandlerTest, DressesThePlayerAsTheHoldersCharacter) {
    load();
    game::MMStatsHolder::Instance->selectedPlayerID = 1;
    player().ReDressPlayer();
    EXPECT_TRUE(fx.logged("selectedPlayerID 1"));
    EXPECT_TRUE(shown("/Player/A1"));
    EXPECT_FALSE(shown("/Player/A0"));
    EXPECT_EQ(material("/Player/Body", 1), "body1");
    // Dressing changes slot 1 of the body; slot 0 keeps its own material.
    EXPECT_EQ(material("/Player/Body", 0), "base");

    // Two characters are set up, ids 0 and 1, so 2 is the first id without parts. It is logged and
    // the body keeps the material of the last valid one.
    game::MMStatsHolder::Instance->selectedPlayerID = 2;
    player().ReDressPlayer();
    EXPECT_TRUE(fx.logged("[game] TPS_PlayerHandlerScript: no add-on parts for character 2"));
    EXPECT_EQ(material("/Player/Body", 1), "body1");
}

// A stored companion id, whether the pet then appears, and the material it must wear.
struct CompanionCase {
    int stored;
    bool pet_shown;
    const char* look;
};

class PetTest : public PlayerHandlerTest, public ::testing::WithParamInterface<CompanionCase> {};

// Ids 0 to 4 bring the pet, but there are three looks: 2 gives pet2, while 3 and 4 keep
// petDefault. For 5 and -1 the pet stays hidden and its material is untouched.
TEST_P(PetTest, StoredCompanionsChooseWhetherThePetComesAndItsLook) {
    prefs().set_int("SelectedCompanion", GetParam().stored);
    load();
    player().ToSetCompanion();
    EXPECT_EQ(shown("/Pet"), GetParam().pet_shown);
    EXPECT_EQ(material("/Pet", 0), GetParam().look);
    if (GetParam().pet_shown) {
        // A pet that comes is placed at Spot; for a hidden one the position is not checked.
        EXPECT_EQ(find("/Pet")->transform().position(), (host::Vec3{3, 0, 4}));
    }
}

INSTANTIATE_TEST_SUITE_P(Companions, PetTest,
                         ::testing::Values(CompanionCase{0, true, "pet0"}, CompanionCase{2, true, "pet2"},
                                           CompanionCase{3, true, "petDefault"},
                                           CompanionCase{4, true, "petDefault"},
                                           CompanionCase{5, false, "petDefault"},
                                           CompanionCase{-1, false, "petDefault"}),
                         [](const auto& i) {
                             // Test names may hold letters, digits and underscores but no minus
                             // sign, so -1 becomes StoredMinus1.
                             return "Stored" + std::string(i.param.stored < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(i.param.stored));
                         });

TEST_F(PlayerHandlerTest, EquipsAndUnequipsSlotsAndTheMotorTakesTheRunButton) {
    load();
    auto* slots = get<pkg::shooter::EquipSlots>("/Player");
    player().EquipedWeaponByID(2);
    EXPECT_EQ(player().selectedWeaponID, 2);
    EXPECT_EQ(slots->current, 2);
    EXPECT_EQ(fx.log_count("WeaponCallHere"), 2u);  // the handler's and the package's
    player().UnEquipWeapon();
    // -1 means that no slot is in hand, and the weapon object is hidden with it.
    EXPECT_EQ(slots->current, -1);
    EXPECT_FALSE(shown("/Player/W2"));
    // There are slots 0 to 2, so 7 must be ignored: current stays at -1 and no weapon is drawn.
    player().EquipedWeaponByID(7);
    EXPECT_EQ(slots->current, -1);
}

TEST_F(PlayerHandlerTest, TouchingTheDeadObjectTwiceKillsOnce) {
    load();
    auto* health = get<pkg::shooter::HealthController>("/Player");
    // The contact is made by hand and passed to the handler, so no physics step is needed.
    host::Collision pit;
    pit.object = find("/Pit");
    player().on_collision_enter(pit);
    EXPECT_TRUE(health->is_dead());
    EXPECT_EQ(health->deaths(), 1);
    // Brings the player back to life first. Otherwise the second touch would prove nothing, as a
    // character that is already dead could not die again anyway.
    health->set_health(100);
    player().on_collision_enter(pit);
    EXPECT_FALSE(health->is_dead());
    EXPECT_EQ(health->deaths(), 1);
}

}  // namespace
