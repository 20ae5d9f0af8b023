/*
 * Checks how street people lose health, die, chase and fight, using small JSON scenes instead of a
 * full level. The shared fixture loads two people and runs a frame before each of its tests; the
 * last two tests build smaller scenes of their own. A test drives a component by calling its
 * methods or by injecting a contact into physics, then steps frames and reads the result from the
 * components, the log and the record of played sounds. The order matters: state set inside a call
 * is read at once, while removals and contacts are checked after further frames.
 */
#include "game/street/Civilian.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/street/CivilianHealth.h"
#include "game/street/ReduceEnemyHealth.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/shooter/DamageInfo.h"
#include "packages/tpkit/ThirdPersonCharacter.h"
#include "packages/tpkit/WalkingAI.h"

namespace {

using game::Civilian;
using game::CivilianHealth;

// Two bodies with ragdolls: one dies with its animation (Civilian), one falls (CivilianHealth).
const char* bodies =
    R"({"name": "Street", "assets": {"clips": {"die": {"length": 1}, "scream": {"length": 1}}},
  "objects": [
    {"name": "Player", "tag": "Player", "position": [0, 0, 20],
     "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Walker", "position": [0, 0.1, 0], "components": [
      {"type": "CharacterController"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "AudioSource", "playOnAwake": false, "clip": "scream"},
      {"type": "NavAgent"}, {"type": "WalkingAI"}, {"type": "ThirdPersonCharacter"},
      {"type": "Civilian", "agent": "./", "dieClip": "die", "audio": "./", "playerRoot": "./Ragdoll",
       "targetSpot": "/Player", "controller": "./", "maxHealth": 50, "rotationSpeed": 100},
      {"type": "Animator", "bools": {"Run": false, "Fight": false, "Death": false}}],
     "children": [
      {"name": "Ragdoll", "children": [{"name": "Bone", "components": [{"type": "SphereCollider"},
        {"type": "Rigidbody", "isKinematic": false, "useGravity": false}]}]},
      {"name": "Detection", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3}, {"type": "Detection"}]}]},
    {"name": "Faller", "position": [10, 0, 0], "components": [
      {"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "AudioSource", "playOnAwake": false, "clip": "scream"},
      {"type": "NavAgent"}, {"type": "WalkingAI"}, {"type": "ThirdPersonCharacter"},
      {"type": "CivilianHealth", "agent": "./", "audio": "./", "playerRoot": "./Ragdoll", "Health": 30},
      {"type": "Animator"}],
     "children": [{"name": "Ragdoll", "children": [{"name": "Bone", "components": [
        {"type": "SphereCollider", "enabled": false}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]}]}
  ]})";

// The scene is loaded afresh for each test, so a death in one leaves nothing behind for the next.
// The single frame lets the components start, which is why health can be read straight away.
class CivilianTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        fx.load(bodies);
        fx.frames(1);
    }
    // The lookup is repeated at each use instead of keeping pointers, because dying removes
    // components. A missing component comes back as null, and the death checks below rely on that.
    template <typename T>
    T* on(const char* path) {
        return get<T>(path);
    }
};

// Zero counts as dead: 50 - 20 = 30 leaves the person alive, and 30 - 30 = 0 kills.
TEST_F(CivilianTest, DamageToExactlyZeroKillsOnceWithItsDeathAnimationAndSound) {
    auto* c = on<Civilian>("/Walker");
    ASSERT_EQ(c->Health, 50);
    c->Damage(20);
    EXPECT_FALSE(c->dead());
    c->Damage(30);
    ASSERT_TRUE(c->dead());
    // No frame has run since the fatal hit, so everything up to the ragdoll checks has to happen
    // inside the Damage call itself.
    EXPECT_TRUE(on<host::Animator>("/Walker")->get_bool("Death"));
    EXPECT_TRUE(played("die", "/Walker"));
    EXPECT_TRUE(played("scream", "/Walker"));
    EXPECT_TRUE(on<host::Rigidbody>("/Walker")->is_kinematic);
    EXPECT_TRUE(on<host::CharacterController>("/Walker")->is_trigger);
    EXPECT_FALSE(on<pkg::tpkit::ThirdPersonCharacter>("/Walker")->enabled());
    // The ragdoll stays kinematic and switched off: this body plays its death instead.
    EXPECT_TRUE(on<host::Rigidbody>("/Walker/Ragdoll/Bone")->is_kinematic);
    EXPECT_FALSE(on<host::SphereCollider>("/Walker/Ragdoll/Bone")->enabled());
    // The agent and the walking AI are looked up after a frame, which gives their removal time to
    // take effect.
    fx.frames(1);
    EXPECT_EQ(on<host::NavAgent>("/Walker"), nullptr);
    EXPECT_EQ(on<pkg::tpkit::WalkingAI>("/Walker"), nullptr);

    // Later hits lower the health but do not die again.
    const std::size_t plays = host::audio().plays().size();
    // The number of plays is taken before the extra hit, so a second death sound or clip would
    // show as a difference.
    c->Damage(10);
    // Health is not clamped: 0 - 10 gives -10.
    EXPECT_EQ(c->Health, -10);
    EXPECT_EQ(host::audio().plays().size(), plays);

    // A Ref tests false once its object is gone, whereas a plain pointer would dangle. With the
    // frame already run, 9.9 s is still just under ten seconds after the death, and the further
    // 0.2 s goes past it.
    host::Ref<host::Object> body(find("/Walker"));
    fx.seconds(9.9);
    EXPECT_TRUE(body);
    fx.seconds(0.2);
    EXPECT_FALSE(body);
}

TEST_F(CivilianTest, ARagdollBodyFallsOnceAndIsRemovedTenSecondsLater) {
    auto* h = on<CivilianHealth>("/Faller");
    // A hit through the shooter package (a car, a blast) reaches it as a damage receiver.
    pkg::shooter::DamageInfo hit;
    hit.damage = 30;
    EXPECT_TRUE(pkg::shooter::apply_damage(*find("/Faller"), hit));
    ASSERT_TRUE(h->dead());
    EXPECT_EQ(h->Health, 0);
    // The scene starts this bone kinematic with its collider off, so both checks show a real
    // change. The Walker's bone is the opposite case: written as free and enabled, it has to end
    // up frozen and off.
    EXPECT_FALSE(on<host::Rigidbody>("/Faller/Ragdoll/Bone")->is_kinematic);
    EXPECT_TRUE(on<host::SphereCollider>("/Faller/Ragdoll/Bone")->enabled());
    EXPECT_TRUE(on<host::Rigidbody>("/Faller")->is_kinematic);
    EXPECT_TRUE(on<host::CapsuleCollider>("/Faller")->is_trigger);
    EXPECT_FALSE(on<host::Animator>("/Faller")->enabled());
    EXPECT_TRUE(played("scream", "/Faller"));
    h->Damage(5);
    EXPECT_EQ(h->Health, -5);
    // Two hits have landed, 30 - 30 = 0 and 0 - 5 = -5, yet the scream was played for the first
    // alone.
    EXPECT_EQ(host::audio().play_count("scream"), 1u);
    fx.frames(1);
    EXPECT_EQ(on<host::NavAgent>("/Faller"), nullptr);
    host::Ref<host::Object> body(find("/Faller"));
    fx.seconds(10.1);
    EXPECT_FALSE(body);
}

TEST_F(CivilianTest, ChasesItsTargetUntilThePlayerIsInItsVolumeThenFightsFacingIt) {
    auto* c = on<Civilian>("/Walker");
    const float z0 = find("/Walker")->transform().position().z;
    // Chasing and facing are driven by these calls, once per frame. The player stands at z = 20
    // and the walker at 0, so progress shows as a growing z and a forward vector near +z.
    for (int k = 0; k < 10; ++k) {
        c->ChaseTarget();
        c->Facetarget();
        fx.frames(1);
    }
    EXPECT_TRUE(on<host::Animator>("/Walker")->get_bool("Run"));
    EXPECT_FLOAT_EQ(c->speed, 0.5f);
    EXPECT_GT(find("/Walker")->transform().position().z, z0);
    EXPECT_GT(find("/Walker")->transform().forward().z, 0.9f);
    // The scene has no floor, so the walker is never grounded and its vertical velocity builds up
    // downward.
    EXPECT_TRUE(fx.logged("Grounded: False"));
    EXPECT_TRUE(fx.logged("GroundedFalse"));
    EXPECT_LT(c->verticalVelocity, 0.0f);

    auto& ph = host::physics();
    host::Collider& player = *on<host::CapsuleCollider>("/Player");
    host::Collider& volume = *on<host::SphereCollider>("/Walker/Detection");
    // The player is really 20 m away from a volume of radius 3; the contact is injected so that no
    // walk is needed. The flag is read after two frames, once the contact has been delivered.
    ph.inject_contact(player, volume);
    fx.frames(2);
    EXPECT_TRUE(c->stopRunning);
    // Entering the volume sets the flag, and this next chase call turns it into a speed of 0 and
    // the fighting pose.
    c->ChaseTarget();
    EXPECT_FLOAT_EQ(c->speed, 0.0f);
    EXPECT_TRUE(on<host::Animator>("/Walker")->get_bool("Fight"));
    ph.inject_exit(player, volume);
    fx.frames(2);
    EXPECT_FALSE(c->stopRunning);
}

TEST(CivilianNoTarget, OnlyLogsThatThePlayerIsNotFound) {
    moxie::test::Fixture f;
    f.load(
        R"({"name": "S", "objects": [{"name": "C", "components": [{"type": "Civilian", "maxHealth": 40}]}]})");
    f.frames(1);
    auto* c = f.get<Civilian>("/C");
    EXPECT_TRUE(f.logged("PlayerNotFound"));
    EXPECT_EQ(c->Health, 40);
    // With no target, controller or agent given, both calls have to return without moving the
    // object.
    c->ChaseTarget();
    c->Facetarget();
    f.frames(1);
    EXPECT_TRUE(host::approx_equal(f.find("/C")->transform().position(), {0, 0, 0}));
}

TEST(HealthCounter, APersonWalkingInTakesTenAndItGoesBelowZeroWithoutEffect) {
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Counter", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ReduceEnemyHealth", "maxHealth": 15}]},
        {"name": "Man", "tag": "Human", "position": [0, 0, 5], "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Dog", "position": [0, 0, 5], "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]})");
    f.frames(1);
    auto& ph = host::physics();
    auto* counter = f.find("/Counter")->get_component<game::ReduceEnemyHealth>();
    // The Dog touches first and has no tag, so it must cost nothing. Were it counted too, the
    // result would be 15 - 20 = -5 instead of 5.
    ph.inject_contact(*f.get<host::CapsuleCollider>("/Dog"), *f.get<host::BoxCollider>("/Counter"));
    ph.inject_contact(*f.get<host::CapsuleCollider>("/Man"), *f.get<host::BoxCollider>("/Counter"));
    f.frames(2);
    EXPECT_EQ(counter->GetHealth(), 5);
    EXPECT_TRUE(f.logged("Health5"));
    counter->Damage(10);
    EXPECT_EQ(counter->GetHealth(), -5);
    EXPECT_TRUE(f.logged("Health-5"));
    // Passing zero has no consequence here: 5 - 10 gives -5 and the counter stays in the scene.
    EXPECT_TRUE(f.find("/Counter")->shown());
}

}  // namespace
