/*
 * Drives a hold-to-pick item by trigger contacts and button calls, and watches the gauge, the HUD
 * objects and the objective it records. The tests enter the zone, which brings up the hold button,
 * then press and wait. While the hold lasts, more and more chains feed the gauge, so it fills ever
 * faster; a full gauge completes the pick, while releasing or leaving empties it.
 */
#include "game/arena/PlayerPickUpItemScript.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "game/arena/LevelPlacemenetManager.h"
#include "host/physics.h"

namespace {

using game::PlayerPickUpItemScript;
using moxie::test::Fixture;

// A designed level's hold-to-pick objective, with the placement manager that records the objective of
// level index 6 and the match UI's pop-up.
constexpr const char* kPickScene = R"({"name": "S", "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder", "selectedLevelID": 6}]},
  {"name": "Placement", "components": [{"type": "LevelPlacemenetManager",
     "isKillBAse": [false, false, false, false, false, false, false]}]},
  {"name": "Popup", "shown": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "UI", "components": [{"type": "UIManagerScript", "popupDialog": "/Popup", "popupText": "/Popup/Text",
     "popupStayTime": 3}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "CapsuleCollider"}]},
  {"name": "Hud", "children": [
     {"name": "Hold", "shown": false},
     {"name": "Gauge", "shown": false, "components": [{"type": "Image", "fillAmount": 0}]},
     {"name": "Bomb", "shown": false}]},
  {"name": "Pick", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
     {"type": "PlayerPickUpItemScript", "objToPick": "/Pick/Bomb", "filler": "/Hud/Gauge", "btnPressButton": "/Hud/Hold",
      "effect": "/Pick/Glow", "bombIcon": "/Hud/Bomb", "messageOnPickup": "Bomb picked up!"}],
   "children": [{"name": "Bomb", "shown": false}, {"name": "Glow"}]}]})";

// Loads the scene and runs one frame before a test touches the item. enter() and leave() inject
// the contact instead of moving the player, and run two frames so that the item has reacted when
// the checks follow.
class PickUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.load(kPickScene);
        f.frames(1);
        pick = f.get<PlayerPickUpItemScript>("/Pick");
    }
    void enter() {
        host::physics().inject_contact(*f.get<host::Collider>("/Player"), *f.get<host::Collider>("/Pick"));
        f.frames(2);
    }
    void leave() {
        host::physics().inject_exit(*f.get<host::Collider>("/Player"), *f.get<host::Collider>("/Pick"));
        f.frames(2);
    }
    float gauge() { return f.get<host::Image>("/Hud/Gauge")->fill_amount(); }
    Fixture f;
    // Belongs to the scene held by f and is set only after loading, so it must not be used before
    // SetUp has run.
    PlayerPickUpItemScript* pick = nullptr;
};

TEST_F(PickUpTest, HoldingFillsTheGaugeFasterAndFasterAndCompletesOnce) {
    enter();
    EXPECT_TRUE(f.find("/Hud/Hold")->shown());
    EXPECT_FALSE(f.find("/Pick/Glow")->shown());
    pick->OnButtonDown();
    f.seconds(1.0);
    const float after_one = gauge();
    EXPECT_GT(after_one, 0.0f);
    f.seconds(1.0);
    // An even fill would gain the same amount in both seconds. With 0.2 after the first, say, the
    // gauge has to stand above 0.4 after the second.
    EXPECT_GT(gauge() - after_one, after_one) << "more chains fill the second second";
    f.seconds(1.0);
    EXPECT_TRUE(pick->isComplete);
    EXPECT_EQ(gauge(), 1.0f);
    EXPECT_FALSE(f.find("/Pick")->shown());
    EXPECT_FALSE(f.find("/Hud/Hold")->shown());
    EXPECT_TRUE(f.find("/Hud/Bomb")->shown());
    EXPECT_TRUE(f.find("/Popup")->shown());
    EXPECT_EQ(f.get<host::Text>("/Popup/Text")->text, "Bomb picked up!");
    auto* placement = game::LevelPlacemenetManager::Instance.get();
    ASSERT_TRUE(placement);
    // The entry matches the holder's selectedLevelID of 6, the last of the seven flags, which all
    // start as false.
    EXPECT_TRUE(placement->isKillBAse[6].value);
    // The chains still running stopped with the object: nothing more happens, the pop-up goes after its time.
    const std::size_t presses = f.log_count("Is Press!");
    // Four seconds outlast the pop-up's stay time of 3, and the unchanged log count shows that no
    // chain took another step.
    f.seconds(4.0);
    EXPECT_FALSE(f.find("/Popup")->shown());
    EXPECT_EQ(f.log_count("Is Press!"), presses);
    EXPECT_FALSE(f.find("/Pick/Bomb")->shown_self());
}

TEST_F(PickUpTest, ReleasingOrLeavingEmptiesTheGauge) {
    enter();
    pick->OnButtonDown();
    f.seconds(1.0);
    ASSERT_GT(gauge(), 0.0f);
    pick->OnButtonUp();
    f.frames(1);
    EXPECT_EQ(gauge(), 0.0f);
    EXPECT_FALSE(pick->isTap);
    // Chains from the first press may still be waiting for their next step, so the gauge is
    // checked again after a second and not only right after the release.
    f.seconds(1.0);
    EXPECT_EQ(gauge(), 0.0f) << "chains end at their next step";

    pick->OnButtonDown();
    f.seconds(1.0);
    // The button is still down here: leaving alone has to empty the gauge, hide the hold button
    // and bring the glow back.
    leave();
    EXPECT_EQ(gauge(), 0.0f);
    EXPECT_FALSE(f.find("/Hud/Hold")->shown());
    EXPECT_TRUE(f.find("/Pick/Glow")->shown());
    // Away from the pick the hold is over: the gauge stays empty and the pick is not made.
    f.seconds(3.0);
    EXPECT_EQ(gauge(), 0.0f);
    // Three seconds are enough for a full hold in the test above, so a chain that had lived on
    // would have completed the pick by now.
    EXPECT_FALSE(pick->isComplete);
}

}  // namespace
