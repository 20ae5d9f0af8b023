/*
 * Checks smaller pieces of a level: trigger zones, a dropped gun, the victory dance, a health bar,
 * floating text and a second game manager. Each test takes the JSON of base_arena(), changes it
 * through root() or by adding objects, and only then calls load(), because the edits go to the
 * description and not to live objects. After loading, the tests call components directly or inject
 * contacts, let game time pass through fx, and read what is shown, written or played.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "game/arena/EnemyWrapperScript.h"
#include "game/arena/FloatingText.h"
#include "game/arena/PlayerDanceAnimationHandlerScript.h"
#include "host/physics.h"
#include "packages/shooter/GenericAction.h"
#include "packages/shooter/HealthBar.h"
#include "packages/shooter/WeaponHandler.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

TEST_F(ArenaTest, TriggersReactToThePlayerOnlyAndOnlyOnce) {
    json scene = base_arena();
    root(scene, "Player")["components"].push_back(
        json::parse(R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false})"));
    scene["objects"].push_back(json::parse(
        R"({"name": "Popup", "shown": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]})"));
    // These fields go to whichever component stands first on UI, so the test depends on
    // base_arena() keeping the one that runs the pop-up at index 0. The stay time of 2.0 is what
    // the 2.1 second wait below is measured against.
    root(scene, "UI")["components"][0]["popupDialog"] = "/Popup";
    root(scene, "UI")["components"][0]["popupText"] = "/Popup/Text";
    root(scene, "UI")["components"][0]["popupStayTime"] = 2.0;
    scene["objects"].push_back(json::parse(R"({"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
        {"type": "TriggerPopUpOnEnterScript", "message": "Find the key", "objToEnable": "/Door", "objToDisable": "/Wall"}]})"));
    scene["objects"].push_back(json::parse(R"({"name": "Door", "shown": false})"));
    scene["objects"].push_back(json::parse(R"({"name": "Wall"})"));
    load(scene);
    auto& ph = host::physics();
    auto* zone = find("/Zone")->get_component<host::BoxCollider>();
    // A bot walking in does nothing.
    host::Object* bot = spawn_bot();
    // A contact is given by its two colliders, so nobody has to be moved into the zone. The frames
    // after it let the zone react before the check.
    ph.inject_contact(*bot->get_component<host::Collider>(), *zone);
    fx.frames(3);
    EXPECT_FALSE(shown("/Popup"));
    ph.inject_contact(*find("/Player")->get_component<host::Collider>(), *zone);
    fx.frames(3);
    EXPECT_TRUE(shown("/Popup"));
    EXPECT_EQ(text("/Popup/Text"), "Find the key");
    EXPECT_TRUE(shown("/Door"));
    EXPECT_FALSE(shown("/Wall"));
    // Waiting just past the stay time of 2.0 lets the pop-up close by itself, so a second opening
    // would be noticed further down.
    fx.seconds(2.1);
    EXPECT_FALSE(shown("/Popup"));
    // Wall is shown again by hand so that a second firing would leave a trace: the zone would hide
    // it once more. The exit before the next contact makes this a true second entry and not a
    // longer stay.
    find("/Wall")->set_shown(true);
    ph.inject_exit(*find("/Player")->get_component<host::Collider>(), *zone);
    fx.frames(3);
    ph.inject_contact(*find("/Player")->get_component<host::Collider>(), *zone);
    fx.frames(3);
    EXPECT_FALSE(shown("/Popup"));
    EXPECT_TRUE(shown("/Wall"));
}

TEST_F(ArenaTest, DroppedGunFallsFreeAndTheBodyLeavesTheHitLayers) {
    json scene = base_arena();
    scene["objects"].push_back(json::parse(R"({"name": "Enemy", "layer": 9, "components": [
        {"type": "EnemyWrapperScript", "enemyWeapon": "./Hand/Gun", "Enemy": ".", "HBCanvas": "./Bar", "maxAmount": 80}],
      "children": [{"name": "Hand", "layer": 9, "children": [{"name": "Gun", "layer": 9,
                     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
                   {"name": "Bar", "shown": false}]})"));
    load(scene);
    auto* wrapper = find("/Enemy")->get_component<game::EnemyWrapperScript>();
    EXPECT_FLOAT_EQ(wrapper->currentHealth, 80.0f);
    wrapper->EnablingPlayerHBCanvas();
    EXPECT_TRUE(shown("/Enemy/Bar"));
    // Nothing in the test hides the bar; it has to go by itself within 2.1 seconds of being shown.
    fx.seconds(2.1);
    EXPECT_FALSE(shown("/Enemy/Bar"));
    // The reference is taken before the drop, because the path through Hand stops leading to the
    // gun once it has no parent. It also turns false when the gun is destroyed, which the last
    // check needs; a plain pointer would dangle there.
    host::Ref<host::Object> gun(find("/Enemy/Hand/Gun"));
    wrapper->DropEnemyGun();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_FALSE(gun->get_component<host::Rigidbody>()->is_kinematic);
    // Gun, enemy and hand all start on layer 9, so a 0 on each shows that the change reaches the
    // children and not just the enemy's own object.
    EXPECT_EQ(gun->layer(), 0);
    EXPECT_EQ(find("/Enemy")->layer(), 0);
    EXPECT_EQ(find("/Enemy/Hand")->layer(), 0);
    // The dropped gun is removed from the world without further calls, at the latest 5.1 seconds
    // after the drop.
    fx.seconds(5.1);
    EXPECT_FALSE(gun);
}

TEST_F(ArenaTest, VictoryDanceDrivesTheActionMusicAndAimingAdjustments) {
    json scene = base_arena();
    scene["assets"]["clips"]["tune0"] = {{"length", 5}};
    scene["assets"]["clips"]["tune1"] = {{"length", 5}};
    auto& router = root(scene, "Router");
    router["components"][0]["danceMusicSource"] = "./Dance";
    router["components"][0]["danceSFX"] = json::array({"tune0", "tune1"});
    router["children"].push_back(
        json::parse(R"({"name": "Dance", "components": [{"type": "AudioSource", "playOnAwake": false}]})"));
    auto& player = root(scene, "Player");
    player["components"].push_back(json::parse(
        R"({"type": "Animator", "states": {"Victory": {"length": 2}, "Dance0": {"length": 3}, "Dance1": {"length": 4}}})"));
    player["components"].push_back(json::parse(R"({"type": "GenericAction"})"));
    player["components"].push_back(json::parse(R"({"type": "WeaponHandler"})"));
    // The names and lengths here run in parallel with danceSFX on the Router, so one index picks
    // all three: index 1 stands for Dance1, 4 seconds and tune1. A dance added to one list has to
    // be added to the others at the same place.
    scene["objects"].push_back(
        json::parse(R"({"name": "Dance", "components": [{"type": "PlayerDanceAnimationHandlerScript",
        "playerAnimation": "/Player", "shooterManager": "/Player", "animationsStatsName": ["Dance0", "Dance1"],
        "animationLength": [3, 4], "UIToBeDisable": ["/Canvas/OtherUI"]}]})"));
    load(scene);
    auto* dance = find("/Dance")->get_component<game::PlayerDanceAnimationHandlerScript>();
    auto* hands = find("/Player")->get_component<pkg::shooter::WeaponHandler>();
    auto* action = find("/Player")->get_component<pkg::shooter::GenericAction>();
    // The victory pose comes first: it takes the left hand off the weapon, hides the listed UI and
    // puts the Animator into Victory, all before any frame has run.
    dance->TriggerVictoryAnimation();
    EXPECT_FALSE(hands->left_hand_ik);
    EXPECT_FALSE(shown("/Canvas/OtherUI"));
    EXPECT_EQ(find("/Player")->get_component<host::Animator>()->current_state(), "Victory");
    dance->ResetButtonStates();
    EXPECT_TRUE(hands->right_hand_ik);
    // Either dance may have been picked, so the test reads the index and derives the expected
    // state, end time and tune from it.
    const int id = dance->selectedDanceSFXID;
    ASSERT_TRUE(id == 0 || id == 1);
    EXPECT_EQ(action->action().state, id == 0 ? "Dance0" : "Dance1");
    EXPECT_FLOAT_EQ(action->action().end_time, id == 0 ? 3.0f : 4.0f);
    dance->DisableIK();
    EXPECT_FALSE(hands->left_hand_ik);
    EXPECT_TRUE(host::audio().played(id == 0 ? "tune0" : "tune1"));
    dance->TriggerMissionCompleteScreen();
    // The two waits bracket a delay of about one second: the screen is still hidden at 0.9 and
    // shown at 1.1.
    fx.seconds(0.9);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    fx.seconds(0.2);
    EXPECT_TRUE(shown("/Canvas/Complete"));
}

TEST_F(ArenaTest, HealthBarsFollowTheirCharacter) {
    json scene = base_arena();
    // Bar and label name the same object, which carries both the Image and the Text, so one path
    // serves for the two checks.
    scene["objects"].push_back(json::parse(R"({"name": "Hud", "children": [
        {"name": "Bar", "components": [{"type": "Image"}, {"type": "Text"},
          {"type": "HealthBar", "health": "/Player", "bar": "/Hud/Bar", "label": "/Hud/Bar"}]}]})"));
    load(scene);
    health(find("/Player"))->take_damage(35);
    fx.frames(1);
    // Damage of 35 leaves 65 of 100, hence a fill of 0.65 and the label 65%.
    EXPECT_FLOAT_EQ(fx.get<host::Image>("/Hud/Bar")->fill_amount(), 0.65f);
    EXPECT_EQ(text("/Hud/Bar"), "65%");
}

TEST_F(ArenaTest, FloatingTextCopiesGoUnderTheMainCanvasAndRemoveThemselves) {
    // The Rise state lasts 0.5 seconds, and the copy is expected to be gone at 0.6. The controller
    // in the scene refers to this template by its name.
    fx.add_template("Popup", R"({"name": "Popup", "components": [
        {"type": "Animator", "defaultState": "Rise", "states": {"Rise": {"length": 0.5}}},
        {"type": "FloatingText", "animator": "/"}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    json scene = base_arena();
    // The tag marks the canvas under which the copies are looked for below.
    root(scene, "Canvas")["tag"] = "MainCanvas";
    scene["objects"].push_back(json::parse(
        R"({"name": "Texts", "components": [{"type": "FloatingTextController", "popupText": {"template": "Popup"}}]})"));
    load(scene);
    auto* ctl = find("/Texts")->get_component<game::FloatingTextController>();
    fx.frames(1);
    EXPECT_EQ(game::FloatingTextController::instance.get(), ctl);
    ctl->Initialize();
    ctl->CreateFloatingText("+50");
    host::Object* copy = find("/Canvas/Popup");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->find("Label")->get_component<host::Text>()->text, "+50");
    // Taken while the copy still exists, so that its removal can be seen without touching a dead
    // pointer.
    host::Ref<host::Object> ref(copy);
    fx.seconds(0.6);
    EXPECT_FALSE(ref);
}

TEST_F(ArenaTest, GangManagerSkipsTheSetupAndKeepsItsOwnSlot) {
    json scene = base_arena();
    scene["objects"].push_back(
        json::parse(R"({"name": "Gang", "components": [{"type": "GameManagerScriptForGang"}]})"));
    load(scene);
    auto* gang = find("/Gang")->get_component<game::GameManagerScriptForGang>();
    // Both managers are in the scene, and each type keeps its own static instance, so the gang
    // manager must not replace the one gm() returns. Its enemy total stays 0, and the single "Solo
    // Mode" entry in the log shows that the mode was set up once and not once per manager.
    EXPECT_EQ(game::GameManagerScriptForGang::Instance.get(), gang);
    EXPECT_EQ(game::GameManagerScript::Instance.get(), gm());
    EXPECT_EQ(gang->totalInLevelEnemy, 0);
    EXPECT_EQ(fx.log_count("Solo Mode"), 1u);
}

}  // namespace
