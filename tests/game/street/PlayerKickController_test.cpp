/*
 * Checks kicks, explosions, fire and lightning through their effects on nearby objects. A kick
 * looks for something kickable in front of the player, pushes it and fires its listed actions,
 * which here damage a barrel until it blows up. The blast tests follow timed stages by stepping
 * just short of each moment and then past it. The burn tests inject contacts between people and
 * volumes and watch health, ragdoll, animation and removal. Log counts serve as evidence of how
 * often something happened.
 */
#include "game/street/PlayerKickController.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/street/BarrelExplotionHandlerScript.h"
#include "game/street/BlastKnockDown.h"
#include "game/street/BurnOnFire.h"
#include "game/street/CivilianHealth.h"
#include "game/street/EnableParticles.h"
#include "game/street/PlayerControllerFire.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"

namespace {

// The player looking north at a barrel 1.5 m ahead.
const char* kick_scene = R"({"name": "Kick", "objects": [
    {"name": "Player", "tag": "Player", "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "PlayerKickController"},
      {"type": "Animator", "triggers": {"Kick": false, "Loco": false}}]},
    {"name": "Barrel", "position": [0, 0.05, 1.5], "components": [{"type": "BoxCollider", "size": [0.8, 1.2, 0.8], "center": [0, 0.6, 0]},
      {"type": "Rigidbody", "mass": 20, "drag": 5, "useGravity": false},
      {"type": "KickableObject", "onKick": [{"target": "./", "component": "BarrelExplotionHandlerScript", "op": "DoDamageExplodeBarrel"}]},
      {"type": "BarrelExplotionHandlerScript", "explosion": {"template": "Boom"}}]}
  ]})";

class KickTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        // Registered before the scene is loaded, as the barrel names this template as its
        // explosion.
        fx.add_template("Boom", R"({"name": "Boom"})");
        fx.load(kick_scene);
        fx.frames(1);
    }
    // An explosion is a new root object, and none is removed during these tests, so the number of
    // roots with this name is the number of blasts so far.
    int booms() {
        int n = 0;
        for (host::Object* r : fx.world.roots()) n += r->name() == "Boom";
        return n;
    }
    // The short run of about three frames lets physics turn the push into a velocity before it is
    // read.
    void kick() {
        get<game::PlayerKickController>("/Player")->Kick();
        fx.seconds(0.05);
    }
};

// The barrel starts with 50 and a kick costs 20, so it goes 50, 30, 10, -10 and blows when it
// passes zero.
TEST_F(KickTest, ABarrelSurvivesTwoKicksAndBlowsOnTheThirdAndAgainOnEveryLaterOne) {
    auto* barrel = get<game::BarrelExplotionHandlerScript>("/Barrel");
    kick();
    EXPECT_EQ(fx.log_count("Kick"), 1u);
    EXPECT_GT(get<host::Rigidbody>("/Barrel")->velocity.z, 0.0f) << "pushed forward";
    kick();
    EXPECT_FLOAT_EQ(barrel->health, 10.0f);
    EXPECT_EQ(booms(), 0);
    kick();
    EXPECT_FLOAT_EQ(barrel->health, -10.0f);
    ASSERT_EQ(booms(), 1);
    for (host::Object* r : fx.world.roots()) {
        if (r->name() == "Boom") {
            // The blast appears where the barrel is at that moment, not where the scene put it.
            // The tolerance allows for the barrel sliding on during the frames run after the kick.
            EXPECT_NEAR(r->transform().position().z, find("/Barrel")->transform().position().z, 0.3f);
        }
    }
    // The barrel stays in the scene after its first blast and has no memory of it, so another kick
    // below zero makes a second one.
    kick();
    EXPECT_EQ(booms(), 2);
    EXPECT_EQ(get<game::KickableObject>("/Barrel")->kicks(), 4);
    auto* anim = get<host::Animator>("/Player");
    EXPECT_TRUE(anim->get_trigger("Kick"));
    EXPECT_TRUE(anim->get_trigger("Loco"));
}

TEST_F(KickTest, AKickAtNothingOnlyPlaysTheAnimations) {
    // Facing south leaves the barrel behind the player. The animation triggers are set before or
    // apart from finding a target, so they must come even on a miss.
    find("/Player")->transform().set_euler_angles({0, 180, 0});
    kick();
    EXPECT_EQ(fx.log_count("Kick"), 0u);
    EXPECT_TRUE(get<host::Animator>("/Player")->get_trigger("Kick"));
    EXPECT_TRUE(get<host::Animator>("/Player")->get_trigger("Loco"));
    EXPECT_FLOAT_EQ(get<game::BarrelExplotionHandlerScript>("/Barrel")->health, 50.0f);
    // Something in reach that is not kickable is not pushed either.
    find("/Player")->transform().set_euler_angles({0, 0, 0});
    // The barrel keeps its collider and body and stands within reach, so the missing log line is
    // due to the removed component alone. The frame lets the removal take effect.
    host::remove(get<game::KickableObject>("/Barrel"));
    fx.frames(1);
    kick();
    EXPECT_EQ(fx.log_count("Kick"), 0u);
}

// ---- blasts ---------------------------------------------------------------------------------------------

const char* blasts_scene = R"({"name": "Blasts", "objects": [
    {"name": "Player", "components": [
      {"type": "PlayerControllerFire", "fireEffect": "./Fire", "fireSecondStage": "./Fire2"},
      {"type": "PlayerControllerLigthening", "lightningEffect": "./Light", "LightCollider": "./Light2"}],
     "children": [{"name": "Fire", "shown": false, "components": [{"type": "ParticleSystem"}]},
                  {"name": "Fire2", "shown": false}, {"name": "Light", "shown": false}, {"name": "Light2", "shown": false}]}
  ]})";

TEST(BlastTest, TheEffectShowsItsSecondStageJoinsASecondLaterAndTheEffectGoesHalfASecondAfter) {
    // Fire and lightning follow the same timetable, so one body of checks serves both. A new
    // fixture in each round keeps timers from the first out of the second.
    for (const bool fire : {true, false}) {
        moxie::test::Fixture f;
        f.load(blasts_scene);
        f.frames(1);
        const std::string first = fire ? "/Player/Fire" : "/Player/Light";
        const std::string second = fire ? "/Player/Fire2" : "/Player/Light2";
        if (fire)
            f.get<game::PlayerControllerFire>("/Player")->FireButtonClicked();
        else
            f.get<game::PlayerControllerLigthening>("/Player")->LightButtonClicked();
        EXPECT_TRUE(f.find(first)->shown());
        // The three waits end at 0.95, 1.05 and 1.55 s. They fall just before and after the second
        // stage at 1 s, and then after the first effect ends at 1.5 s.
        f.seconds(0.95);
        EXPECT_FALSE(f.find(second)->shown());
        f.seconds(0.1);
        EXPECT_TRUE(f.find(second)->shown());
        EXPECT_TRUE(f.find(first)->shown());
        f.seconds(0.5);
        EXPECT_FALSE(f.find(first)->shown());
        EXPECT_TRUE(f.find(second)->shown()) << "the second stage stays";
        if (fire) {
            // Checked for fire alone, because the lightning object in this scene has no particle
            // system. A count of 1 means that showing the object did not start the effect a second
            // time.
            EXPECT_EQ(f.get<host::ParticleSystem>(first)->play_count(), 1);
        }
    }
}

// A person in a fire volume's way; the fire, a lightning volume and a particle switch beside it.
const char* burn_scene = R"({"name": "Burn", "objects": [
    {"name": "Man", "tag": "Human", "position": [0, 0, 2], "components": [{"type": "CapsuleCollider"},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BurnOnFire", "BlastParticle": "./Flames"}, {"type": "CivilianHealth", "playerRoot": "./Ragdoll", "Health": 50},
      {"type": "Animator", "triggers": {"Death": false}}],
     "children": [{"name": "Flames", "shown": false},
       {"name": "Ragdoll", "children": [{"name": "Bone", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "enabled": false},
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]}]},
    {"name": "Dog", "position": [0, 0, -2], "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Fire", "tag": "Fire", "position": [0, 0, 40], "components": [{"type": "SphereCollider", "isTrigger": true}]},
    {"name": "Smoke", "tag": "Smoke", "position": [0, 0, 40], "components": [{"type": "SphereCollider", "isTrigger": true}]},
    {"name": "Bolt", "position": [0, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.1},
      {"type": "BlastKnockDown", "damage": 100, "force": 800, "radius": 6}]},
    {"name": "Switch", "position": [0, 0, -40], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "EnableParticles", "particle": "/Sparks"}]},
    {"name": "Sparks"},
    {"name": "Player", "tag": "Player", "position": [0, 0, -60], "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}]}
  ]})";

class BurnTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        fx.load(burn_scene);
        fx.frames(1);
    }
    void touch(const char* a, const char* b) {
        // Looks up the base collider type, so the same helper serves capsules, spheres and boxes.
        // The objects stay apart, which makes the injected contact the sole cause of the reaction.
        host::physics().inject_contact(*get<host::Collider>(a), *get<host::Collider>(b));
        fx.frames(2);
    }
};

TEST_F(BurnTest, AFireVolumeBurnsAPersonOnceAndTakesItAwayFiveSecondsLater) {
    // Smoke goes first and has a different tag, so it must not set the person alight.
    touch("/Man", "/Smoke");
    EXPECT_FALSE(fx.logged("Fire"));
    touch("/Man", "/Fire");
    EXPECT_EQ(fx.log_count("Fire"), 1u);
    EXPECT_TRUE(find("/Man/Flames")->shown());
    EXPECT_TRUE(get<host::Animator>("/Man")->get_trigger("Death"));
    // Leaving and entering again gives the person a second, separate contact with the fire. The
    // log count staying at 1 shows that burning is not started twice.
    host::physics().inject_exit(*get<host::Collider>("/Man"), *get<host::Collider>("/Fire"));
    fx.frames(2);
    touch("/Man", "/Fire");
    EXPECT_EQ(fx.log_count("Fire"), 1u);
    host::Ref<host::Object> man(find("/Man"));
    // About six frames, or 0.1 s, have passed since the person caught fire. Adding 4.8 s ends near
    // 4.9 s, still before the removal at 5 s, and 0.3 s more goes past it.
    fx.seconds(4.8);
    EXPECT_TRUE(man);
    fx.seconds(0.3);
    EXPECT_FALSE(man);
}

TEST_F(BurnTest, ALightningVolumeKillsAPersonAndThrowsItsRagdollAwayAndSparesOthers) {
    // The Dog has no tag, so it is not counted as knocked down even though it touches the volume.
    touch("/Dog", "/Bolt");
    EXPECT_EQ(get<game::BlastKnockDown>("/Bolt")->knocked(), 0);
    touch("/Man", "/Bolt");
    EXPECT_EQ(get<game::BlastKnockDown>("/Bolt")->knocked(), 1);
    EXPECT_TRUE(get<game::CivilianHealth>("/Man")->dead());
    auto* bone = get<host::Rigidbody>("/Man/Ragdoll/Bone");
    // The bone starts kinematic and would take no push in that state. The 100 damage against 50
    // health has to kill and release the ragdoll before the force is applied.
    EXPECT_FALSE(bone->is_kinematic);
    // The bolt is at the origin and the bone at (0, 1, 2), about 2.2 m away and well inside the
    // radius of 6. The direction away from the blast is therefore forward and up, which gives both
    // velocities their sign.
    EXPECT_GT(bone->velocity.z, 0.5f) << "away from the blast";
    EXPECT_GT(bone->velocity.y, 0.0f);
}

TEST_F(BurnTest, AParticleSwitchHidesItsParticleForThePlayerOnlyAndTurnsItselfOff) {
    // The Dog is untagged, so the sparks have to stay; this comes first because the switch works
    // once.
    touch("/Dog", "/Switch");
    EXPECT_TRUE(find("/Sparks")->shown());
    touch("/Player", "/Switch");
    EXPECT_FALSE(find("/Sparks")->shown());
    // The component is switched off rather than the object, so its collider stays in the scene.
    EXPECT_FALSE(get<game::EnableParticles>("/Switch")->enabled());
}

TEST(OnKickTest, TheKickingFootThrowsAPersonToItsRight) {
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Foot", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "OnKick"}]},
        {"name": "Man", "tag": "Human", "position": [0, 0, 30], "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "useGravity": false}]}]})");
    f.frames(1);
    host::physics().inject_contact(*f.get<host::Collider>("/Man"), *f.get<host::Collider>("/Foot"));
    f.frames(3);
    EXPECT_TRUE(f.logged("Kick"));
    // The foot is not rotated, so its right is +x. The person has no gravity and starts at rest,
    // which leaves the kick as the source of this speed.
    EXPECT_GT(f.get<host::Rigidbody>("/Man")->velocity.x, 1.0f);
}

}  // namespace
