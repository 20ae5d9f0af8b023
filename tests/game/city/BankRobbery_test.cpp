/*
 * Drives the bank robbery chain from outside, the way a mission script and a player would. The
 * static BankBranches calls stand for the script's steps, and a player with a BankTriggerWatcher
 * is put onto trigger boxes tagged Key, Locker and LockerIn. The holder's BankRobbery component
 * reacts by showing and hiding scene objects, playing clips and changing the objective text, and
 * the tests read those results back. Two tests cover a holder with no objects set and a scene with
 * no holder; the last walks the whole chain, where each stage has to finish before the next spot
 * is worth entering.
 */
#include "game/city/BankRobbery.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/city/BankBranches.h"
#include "host/World.h"
#include "host/physics.h"
#include "host/ui.h"

namespace {

using game::BankRobbery;

using BankTest = moxie::test::GameFixture;

// A holder with no objects at all: every step of the chain is skipped, none crashes.
TEST_F(BankTest, AHolderWithoutItsObjectsSkipsEveryStep) {
    // The holder sets no fields, but all three tagged triggers are present and shown, so the
    // player still has something to enter at each stage.
    fx.load(R"({"name": "Bank", "objects": [{"name": "Holder", "components": [{"type": "BankRobbery"}]},
      {"name": "Player", "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BankTriggerWatcher"}]},
      {"name": "K", "tag": "Key", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "L", "tag": "Locker", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "M", "tag": "LockerIn", "position": [60, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    get<BankRobbery>("/Holder")->OpenObjectivePanel();
    game::BankBranches::LaptopAtDoor();
    game::BankBranches::CounterDone();
    game::BankBranches::PoliceCutScene();
    game::BankBranches::AfterPoliceCutScene();
    // The spots are visited in chain order: key, locker, inside of the locker. Three frames at
    // each give physics time to report the overlap.
    for (float x : {20.0f, 40.0f, 60.0f}) {
        find("/Player")->transform().set_position({x, 0, 0});
        fx.frames(3);
    }
    // Delayed steps could still fail after the calls return, so the test outlasts them. The
    // longest wait in the full chain below is 8.1 s.
    fx.seconds(12);
    EXPECT_TRUE(shown("/Player"));
}

// Without a holder the mission scripts' bank steps are refused, not run.
TEST_F(BankTest, TheBranchesNeedALiveHolder) {
    // The scene loads without any BankRobbery component, so the static calls find nothing to act
    // on and must return by themselves.
    fx.load(R"({"name": "NoBank", "objects": [{"name": "X"}]})");
    game::BankBranches::LaptopAtDoor();
    game::BankBranches::AfterPoliceCutScene();
    EXPECT_TRUE(fx.logged("[game] BankRobbery: no bank holder for the car stop"));
}

// Later checks depend on earlier ones here: each walk relies on the trigger that the previous
// stage revealed.
TEST_F(BankTest, TheChainRunsInOrderFromTheKeyToTheMoney) {
    // The director's police list names this template twice, so it is registered before the scene
    // loads.
    fx.add_template("Cop", R"({"name": "Cop"})");
    fx.load(
        R"({"name": "Bank", "assets": {"clips": {"alarm": {"length": 2}, "buzz": {"length": 1}}}, "objects": [
      {"name": "Director", "components": [{"type": "GameManager", "police": [{"template": "Cop"}, {"template": "Cop"}]}]},
      {"name": "Missions", "components": [{"type": "LevelsDesign", "AtmHackObjects": {"policePos": ["/P0", "/P1"]}}]},
      {"name": "P0", "position": [0, 0, 50]}, {"name": "P1", "position": [0, 0, -50]},
      {"name": "Holder", "components": [{"type": "BankRobbery", "Key": "/Key", "Locker": "/Locker", "LockerIn": "/LockerIn",
        "LockerClosed": "/Closed", "LockerOpened": "/Opened", "CutsceneKey": "/CutKey", "CutsceneLocker": "/CutLocker",
        "Objective": "/Objective", "objText": "/Objective/Text", "Robbery": "/Alarm", "bankAlarm": "alarm",
        "bankbuzzer": "buzz", "PlayerCar": "/Getaway", "fade": "/Fade", "money": "/Money", "bag": "/Bag",
        "RobberyBg": "/Robbery", "EscapeBg": "/Escape", "KeyIndicator": "/KeyMark"}]},
      {"name": "Objective", "shown": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Alarm", "components": [{"type": "AudioSource", "playOnAwake": false}]},
      {"name": "CutKey", "shown": false}, {"name": "CutLocker", "shown": false}, {"name": "Closed"},
      {"name": "Opened", "shown": false}, {"name": "Getaway", "shown": false}, {"name": "Fade", "shown": false},
      {"name": "Money"}, {"name": "Bag", "shown": false}, {"name": "Robbery"}, {"name": "Escape", "shown": false},
      {"name": "KeyMark", "shown": false},
      {"name": "Player", "position": [0, 0, -20], "components": [{"type": "CapsuleCollider"},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BankTriggerWatcher"}]},
      {"name": "Key", "tag": "Key", "shown": false, "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Locker", "tag": "Locker", "shown": false, "position": [40, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "LockerIn", "tag": "LockerIn", "position": [60, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    fx.frames(1);
    // Sets the position outright instead of moving there. The body is kinematic, so it stays where
    // it is put while the three frames run.
    auto walk_to = [&](float x) {
        find("/Player")->transform().set_position({x, 0, 0});
        fx.frames(3);
    };
    auto objective = [&] { return text("/Objective/Text"); };
    // Before the hack's police cut scene the key is not there to take.
    walk_to(20);
    // A hidden key must not be picked up. Had it been taken, the locker would now be shown, as it
    // is after the real pickup below.
    EXPECT_FALSE(shown("/Locker"));
    // Leaves the key's spot, so that walking back to 20 later is a new entry and not an overlap
    // that was there when the key appeared.
    walk_to(-20);
    game::BankBranches::PoliceCutScene();
    game::BankBranches::AfterPoliceCutScene();
    EXPECT_TRUE(played("alarm", "/Alarm"));
    // The waits in this test run slightly over the expected time, here 2 s plus 0.1 s, so that a
    // step landing a frame late still counts.
    fx.seconds(2.1);
    EXPECT_TRUE(shown("/CutKey"));
    fx.seconds(5.1);
    // Compared with the class's own constant, so rewording the line does not break the test.
    EXPECT_EQ(objective(), BankRobbery::key_line);
    walk_to(20);
    EXPECT_FALSE(shown("/Key"));
    EXPECT_TRUE(shown("/Locker"));
    EXPECT_EQ(objective(), BankRobbery::locker_line);
    walk_to(40);
    EXPECT_FALSE(shown("/Locker"));
    // The buzzer goes through the same audio source as the alarm.
    EXPECT_TRUE(played("buzz", "/Alarm"));
    // The closed door goes at once, while the opened one is checked only after the 8.1 s wait.
    EXPECT_FALSE(shown("/Closed"));
    fx.seconds(8.1);
    EXPECT_TRUE(shown("/Opened"));
    EXPECT_EQ(objective(), BankRobbery::money_line);
    walk_to(60);
    // The two police units come at once, a second before the getaway car.
    int cops = 0;
    // Police copies are expected at the top level of the world and carry the template's name,
    // which is how they are told apart here.
    for (host::Object* r : fx.world.roots())
        if (r->name() == "Cop") ++cops;
    EXPECT_EQ(cops, 2);
    EXPECT_FALSE(shown("/Getaway"));
    EXPECT_TRUE(shown("/Fade"));
    fx.seconds(1.05);
    EXPECT_TRUE(shown("/Getaway"));
    EXPECT_FALSE(shown("/Money"));
    EXPECT_TRUE(shown("/Bag"));
    EXPECT_EQ(objective(), BankRobbery::escape_line);
    // The backgrounds swap in a later step than the car, the bag and the escape line, about two
    // seconds after the player entered the locker.
    fx.seconds(1.05);
    EXPECT_FALSE(shown("/Robbery"));
    EXPECT_TRUE(shown("/Escape"));
}

}  // namespace
