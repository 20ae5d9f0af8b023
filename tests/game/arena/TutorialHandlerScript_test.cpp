// The shooter tutorial: its lessons in order and time, the firing-lesson volume, the end that releases the
// level, steps that come too late, and the gate that decides whether a level is the demo level.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/arena/TriggeringFireTutorial.h"
#include "game/arena/TutorialHandlerScript.h"
#include "game/arena/TutorialLevelGate.h"
#include "game/profile/MMStatsHolder.h"
#include "host/animation.h"
#include "host/physics.h"

namespace {

using game::TutorialHandlerScript;
using moxie::test::GameFixture;

// The volume sits 10 m from the hero and starts hidden, so it cannot be entered before the
// joystick lesson shows it. The hero is a kinematic body, which lets a moved position be noticed
// by the trigger without gravity pulling it away. Enemies stand outside T and start hidden, so
// they can outlive the tutorial that releases them.
constexpr const char* kLesson = R"({"name": "Lesson", "objects": [
  {"name": "Fire", "components": [{"type": "Button"}]},
  {"name": "Hero", "tag": "Player", "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                                  {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Enemies", "shown": false},
  {"name": "T", "components": [{"type": "TutorialHandlerScript",
     "tutorialText": ["look", "move", "fire", "switch", "done"], "tutorialDialogue": "./D", "desTM": "./D",
     "btnFire": ["/Fire"], "lookAreaTutorial": "./Look", "joystickTutorial": "./Stick",
     "weaponSwitcherTutorial": "./Switch", "fireTriggerer": "./Volume", "demoEnemy": "./Demo",
     "SwitcherT": "./Switch/Arrow", "blocker": "./Blocker", "enemies": ["/Enemies"]}],
   "children": [
     {"name": "D", "shown": false, "components": [{"type": "Text"}]},
     {"name": "Look", "shown": false}, {"name": "Stick", "shown": false},
     {"name": "Switch", "shown": false, "children": [{"name": "Arrow"}]},
     {"name": "Volume", "shown": false, "position": [0, 0, 10], "children": [{"name": "Mark"}], "components": [
       {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
       {"type": "TriggeringFireTutorial", "effect": "./Mark", "fireBoardAnimation": "../Board", "tHandler": ".."}]},
     {"name": "Board", "components": [{"type": "Animation", "clips": ["swing"], "playAutomatically": false,
                                       "enabled": false}]},
     {"name": "Demo", "components": [{"type": "Animator", "bools": {"isTrue": true}}]},
     {"name": "Blocker"}]}]})";

// Loads the lesson and runs its first frame, on which the tutorial hides the fire button.
class ShooterTutorialTest : public GameFixture {
protected:
    void SetUp() override {
        fx.load(kLesson);
        fx.frames(1);
    }
    TutorialHandlerScript& t() { return *get<TutorialHandlerScript>("/T"); }
    // Reads the object's own flag, not whether it can be seen: a child of a hidden parent can
    // still answer true.
    bool own(std::string_view p) { return find(p)->shown_self(); }
    std::string said() { return own("/T/D") ? text("/T/D") : "<hidden>"; }
    // Jumps straight into the volume; the frames after it give the physics time to report the
    // entry.
    void walk_into_volume() {
        find("/Hero")->transform().set_position({0, 0, 10});
        fx.frames(3);
    }
};

TEST_F(ShooterTutorialTest, TheLessonsComeInOrderAndInTime) {
    EXPECT_FALSE(own("/Fire"));  // hidden on the first frame
    t().TriggerLookAreaWithDelay();
    // The look lesson comes 12 s after its trigger: nothing at 11.9 s, the text at 12.1 s.
    fx.seconds(11.9);
    EXPECT_EQ(said(), "<hidden>");
    fx.seconds(0.2);
    EXPECT_EQ(said(), "look");
    EXPECT_TRUE(own("/T/Look"));

    t().TriggerJoyStickTutorialWithDelay();
    // The joystick lesson waits 4 s. It takes the look hint away and opens the volume for the next
    // step.
    fx.seconds(4.05);
    EXPECT_EQ(said(), "move");
    EXPECT_FALSE(own("/T/Look"));
    EXPECT_TRUE(own("/T/Stick"));
    EXPECT_TRUE(own("/T/Volume"));

    walk_into_volume();
    EXPECT_EQ(said(), "fire");
    EXPECT_TRUE(own("/Fire"));
    EXPECT_FALSE(own("/T/Stick"));
    EXPECT_FALSE(own("/T/Volume/Mark"));
    EXPECT_TRUE(get<host::LegacyAnimation>("/T/Board")->enabled());
    // The firing dialogue goes away by itself after 4 s.
    fx.seconds(4.05);
    EXPECT_EQ(said(), "<hidden>");
    // A second entry does nothing.
    find("/Hero")->transform().set_position({0, 0, 0});
    // The hero has to be seen leaving the volume, or coming back would not be a new entry.
    fx.frames(3);
    walk_into_volume();
    EXPECT_EQ(said(), "<hidden>");
    EXPECT_EQ(get<host::LegacyAnimation>("/T/Board")->play_count(), 1);

    t().TriggerWeaponSwitcherTutorial();
    // The switch lesson has two steps: at 3 s the demo enemy's isTrue flag is cleared, and at 5 s
    // the enemy goes, the dialogue shows and the fire button is hidden.
    fx.seconds(3.05);
    EXPECT_FALSE(get<host::Animator>("/T/Demo")->get_bool("isTrue"));
    EXPECT_TRUE(own("/T/Demo"));
    EXPECT_TRUE(own("/Fire"));
    fx.seconds(2.0);
    EXPECT_FALSE(own("/T/Demo"));
    EXPECT_EQ(said(), "switch");
    EXPECT_FALSE(own("/Fire"));
    EXPECT_TRUE(own("/T/Switch"));
    EXPECT_TRUE(fx.logged("Swicher T Triggered!"));

    t().TriggerMissionTutorialComplete();
    EXPECT_EQ(said(), "done");
    EXPECT_TRUE(own("/Fire"));
    EXPECT_FALSE(own("/T/Switch/Arrow"));
    EXPECT_FALSE(own("/T/Blocker"));
    EXPECT_TRUE(own("/Enemies"));
    // The closing message stays for 5 s, then the whole tutorial object is hidden.
    fx.seconds(4.9);
    EXPECT_TRUE(own("/T"));
    fx.seconds(0.2);
    EXPECT_FALSE(own("/T"));
    // The dialogue's own flag must be off too, not just its parent's.
    EXPECT_FALSE(own("/T/D"));
}

TEST_F(ShooterTutorialTest, EndingBeforeTheSwitchLessonReleasesTheLevelAndLateStepsDoNothing) {
    // Three delayed steps are now waiting together, due at 12 s, 4 s and 5 s, and the end comes at
    // 1 s, before any of them.
    t().TriggerLookAreaWithDelay();
    t().TriggerJoyStickTutorialWithDelay();
    t().TriggerWeaponSwitcherTutorial();
    fx.seconds(1.0);
    t().TriggerMissionTutorialComplete();  // a weapon equipped early
    EXPECT_TRUE(own("/Enemies"));
    EXPECT_TRUE(own("/Fire"));
    // 1.0 + 4.5 = 5.5 s: past both of those steps, but before the tutorial hides itself at 6 s.
    fx.seconds(4.5);  // the switch step would have come at 5 s, the joystick at 4 s
    EXPECT_TRUE(own("/Fire"));
    EXPECT_EQ(said(), "done");
    EXPECT_FALSE(own("/T/Switch"));
    EXPECT_FALSE(own("/T/Stick"));
    EXPECT_FALSE(fx.logged("Swicher T Triggered!"));
    // The firing-lesson volume's dialogue step after the end leaves the closing message up.
    t().TriggerMissionTutorialComplete();  // the shop closed as well: once is enough
    EXPECT_EQ(said(), "done");
    // Runs on to 18.5 s, past the look lesson's 12 s, which must not show up either.
    fx.seconds(13.0);
    EXPECT_FALSE(own("/T"));
    EXPECT_FALSE(own("/T/Look"));
}

TEST_F(ShooterTutorialTest, TooFewInstructionsShowAnEmptyDialogue) {
    // Leaves "look" and "move", so the texts of the firing lesson and of the end are both missing.
    // said() must give an empty text and not "<hidden>": the dialogue opens all the same.
    t().tutorialText.resize(2);
    t().TriggerFireTutorial();
    EXPECT_EQ(said(), "");
    t().TriggerMissionTutorialComplete();
    EXPECT_EQ(said(), "");
}

TEST_F(ShooterTutorialTest, TheDemoLevelNeedsTheSurvivingMenuTutorialLevelZeroAndNoLevelWon) {
    fx.load(R"({"name": "Gate", "objects": [
      {"name": "Holder", "components": [{"type": "MMStatsHolder"}]}]})");
    // The holder is present and no level has been won, so the missing MMTutorial alone makes this
    // false.
    EXPECT_FALSE(game::TutorialLevelGate::IsDemoLevel(0));  // no menu tutorial object
    fx.load(R"({"name": "Gate2", "objects": [
      {"name": "Holder", "components": [{"type": "MMStatsHolder"}]},
      {"name": "Menu", "components": [{"type": "MMTutorial"}]}]})");
    EXPECT_TRUE(game::TutorialLevelGate::IsDemoLevel(0));
    // From here one condition is broken at a time: first the argument, then the holder's selected
    // level, then the stored LevelCount.
    EXPECT_FALSE(game::TutorialLevelGate::IsDemoLevel(1));
    game::MMStatsHolder::Instance->selectedLevelID = 3;
    EXPECT_FALSE(game::TutorialLevelGate::IsDemoLevel(0));
    // Put back to 0 so that the last check fails because of LevelCount and not because of the
    // level chosen above.
    game::MMStatsHolder::Instance->selectedLevelID = 0;
    prefs().set_int("LevelCount", 1);
    EXPECT_FALSE(game::TutorialLevelGate::IsDemoLevel(0));
}

}  // namespace
