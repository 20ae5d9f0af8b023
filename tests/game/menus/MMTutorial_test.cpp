// The menu tutorial: its progress object, the home screen's and the weapon screen's steps, and the upgrade
// panel's tabs.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/menus/MMHandler.h"
#include "game/menus/MMTutorial.h"
#include "game/menus/MMTutorialHandlerScript.h"
#include "game/menus/PlayerUpGradationHandlerScript.h"

namespace {

using game::MMTutorial;
using moxie::test::GameFixture;

// Each test starts on a new profile with the tutorial still to do and the menu open for one frame.
class MenuTutorialTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
    }
    game::MMHandler& menu() { return *host::find_object_of_type<game::MMHandler>(); }
    // Reads the object's own flag. The lookup is not checked, so the path has to exist.
    bool own(std::string_view path) { return find(path)->shown_self(); }
    // Loads the menu again within the same run; the tutorial object survives this, which the stage
    // checks rely on.
    void reload() {
        load_scene("MM");
        fx.frames(1);
    }
};

TEST_F(MenuTutorialTest, AFirstVisitIsGuidedFromTheTutorialBattleToTheLevelList) {
    ASSERT_TRUE(MMTutorial::Current());
    // While the tutorial runs, its own button takes the place of the normal Play button, so the
    // player has a single way on.
    EXPECT_TRUE(own("/Canvas/Home/TutorialSteps/BtnTutorialBattle"));
    EXPECT_TRUE(own("/Canvas/Home/TutorialSteps/Pointer"));
    EXPECT_FALSE(own("/Canvas/Home/BtnPlay"));

    ASSERT_TRUE(get<host::Button>("/Canvas/Home/TutorialSteps/BtnTutorialBattle")->press());
    EXPECT_TRUE(shown("/Canvas/Loadout"));
    EXPECT_TRUE(own("/Canvas/Loadout/TutorialStep/BtnContinue"));
    EXPECT_FALSE(own("/Canvas/Loadout/BtnBack"));

    ASSERT_TRUE(get<host::Button>("/Canvas/Loadout/TutorialStep/BtnContinue")->press());
    // Continue moves the stage from 0 to 1. That stage is what makes the reloaded menu open on the
    // level list.
    EXPECT_EQ(MMTutorial::Current()->sceneID, 1);
    EXPECT_TRUE(shown("/Canvas/Levels"));
    EXPECT_FALSE(shown("/Canvas/Home"));

    // Re-entering the menu: the same surviving object, so the menu opens on the level list.
    MMTutorial* first = MMTutorial::Current();
    reload();
    // Comparing pointers shows that the same object is still in charge, with its stage, and not a
    // new one that happens to hold equal values.
    EXPECT_EQ(MMTutorial::Current(), first);
    EXPECT_EQ(fx.world.all_of_type(MMTutorial::static_class()).size(), 1u);  // the new scene's copy went
    EXPECT_TRUE(shown("/Canvas/Levels"));
    EXPECT_FALSE(own("/Canvas/Home"));
    // The weapon screen no longer offers its step.
    menu().BtnOnWeaponStoreClick();
    EXPECT_FALSE(own("/Canvas/Loadout/TutorialStep/BtnContinue"));
}

TEST_F(MenuTutorialTest, OnceOverNoHandlerChangesAnything) {
    prefs().set_int("MMTutorial", 1);
    // Both stages are forced by hand to show that the stored preference outranks them: with
    // MMTutorial at 1, neither stage hides Play or the loadout's Back.
    for (int stage : {0, 1}) {
        MMTutorial::Current()->sceneID = stage;
        reload();
        EXPECT_TRUE(own("/Canvas/Home"));
        EXPECT_TRUE(own("/Canvas/Home/BtnPlay"));
        EXPECT_FALSE(own("/Canvas/Home/TutorialSteps/BtnTutorialBattle"));
        menu().BtnOnWeaponStoreClick();
        EXPECT_FALSE(own("/Canvas/Loadout/TutorialStep/BtnContinue"));
        EXPECT_TRUE(own("/Canvas/Loadout/BtnBack"));
        menu().BtnHomeClick();
    }
}

TEST_F(MenuTutorialTest, WithoutASurvivingObjectTheStepsSkip) {
    // A run whose first menu had the tutorial over: the object stays inert and claims nothing.
    prefs().set_int("MMTutorial", 1);
    // SetUp loaded the menu with the tutorial still open, so an object is already registered. It
    // has to be cleared before the reload, or Current() would still find it.
    MMTutorial::Instance = nullptr;
    reload();
    EXPECT_FALSE(MMTutorial::Current());
    // The preference says the tutorial is open again, but there is no object to hold a stage. The
    // steps must skip because of the missing object and not because of the preference.
    prefs().set_int("MMTutorial", 0);
    menu().BtnHomeClick();
    menu().BtnOnWeaponStoreClick();
    EXPECT_FALSE(own("/Canvas/Loadout/TutorialStep/BtnContinue"));
    // Called directly because the button is hidden; without a tutorial object it has to log and
    // return.
    get<game::MMWeaponSelectionTutorialHandler>("/Canvas/Loadout/TutorialStep")->ChangeSceneIDFOrTutorial();
    EXPECT_TRUE(fx.logged("[game] MMWeaponSelectionTutorialHandler: no tutorial"));
    menu().BtnHomeClick();
    EXPECT_TRUE(own("/Canvas/Home/BtnPlay"));
}

TEST_F(MenuTutorialTest, AStageOtherThanZeroOrOneLeavesTheHomeScreenAsItIs) {
    // The preference is still 0 here, so only the unknown stage can keep the guided steps from
    // appearing.
    MMTutorial::Current()->sceneID = 2;
    reload();
    EXPECT_TRUE(own("/Canvas/Home"));
    EXPECT_TRUE(own("/Canvas/Home/BtnPlay"));
    EXPECT_FALSE(own("/Canvas/Home/TutorialSteps/BtnTutorialBattle"));
}

// A small scene with two tabs whose buttons both call OnPanelClickByID, with 0 and 1. The panel
// starts hidden and the camera disabled, so the test sees what opening changes.
constexpr const char* kTabs = R"({"name": "Tabs", "objects": [
  {"name": "Cam", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "Hero", "components": [{"type": "Animator", "triggers": {"isChange": false}}]},
  {"name": "Upgrade", "shown": false, "components": [
    {"type": "PlayerUpGradationHandlerScript", "panelIDs": ["./P0", "./P1"], "highLighter": ["./H0", "./H1"],
     "buttons": ["./T0", "./T1"], "playerAnim": "/Hero", "mmCam": "/Cam"}],
   "children": [{"name": "P0", "shown": false}, {"name": "P1", "shown": false},
                {"name": "H0", "shown": false}, {"name": "H1", "shown": false},
                {"name": "T0", "components": [{"type": "Button", "onClick": [
                  {"target": "/Upgrade", "component": "PlayerUpGradationHandlerScript", "op": "OnPanelClickByID", "args": [0]}]}]},
                {"name": "T1", "components": [{"type": "Button", "onClick": [
                  {"target": "/Upgrade", "component": "PlayerUpGradationHandlerScript", "op": "OnPanelClickByID", "args": [1]}]}]}]}]})";

class UpgradeTabsTest : public GameFixture {
protected:
    void SetUp() override { fx.load(kTabs); }
    host::Button& tab(int i) { return *get<host::Button>("/Upgrade/T" + std::to_string(i)); }
};

TEST_F(UpgradeTabsTest, OpeningShowsTabZeroAndTapsLockTheTabsForHalfASecond) {
    // Showing the panel runs its enabling step: the camera comes on, tab 0 opens, the hero's
    // trigger is set and the tabs lock.
    find("/Upgrade")->set_shown(true);
    EXPECT_TRUE(get<host::Camera>("/Cam")->enabled());
    EXPECT_TRUE(find("/Upgrade/P0")->shown_self());
    EXPECT_TRUE(find("/Upgrade/H0")->shown_self());
    EXPECT_TRUE(get<host::Animator>("/Hero")->get_trigger("isChange"));
    EXPECT_FALSE(tab(1).press());  // locked by the opening
    // Just past the half-second lock, so the next press is accepted and starts a new lock.
    fx.seconds(0.51);
    ASSERT_TRUE(tab(1).press());
    EXPECT_FALSE(find("/Upgrade/P0")->shown_self());
    EXPECT_TRUE(find("/Upgrade/P1")->shown_self());
    EXPECT_FALSE(find("/Upgrade/H0")->shown_self());
    EXPECT_TRUE(find("/Upgrade/H1")->shown_self());
    // Only 0.4 s have passed since the tap on tab 1, so the lock is still on.
    fx.seconds(0.4);
    EXPECT_FALSE(tab(0).press());

    // Closed while locked: the tabs unlock all the same, and the camera is off.
    find("/Upgrade")->set_shown(false);
    EXPECT_FALSE(get<host::Camera>("/Cam")->enabled());
    // This makes 0.6 s since the tap, past the 0.5 s lock. The unlocking has to run while the
    // panel is hidden; if it stopped with the panel, both tabs would stay locked.
    fx.seconds(0.2);
    EXPECT_TRUE(tab(0).interactable);
    EXPECT_TRUE(tab(1).interactable);
}

}  // namespace
