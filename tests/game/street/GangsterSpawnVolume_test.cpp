/*
 * Checks two trigger volumes: one that brings in a gang when the player enters, and a police car's
 * sensor that ends its pursuit at a marked spot. Entries are injected as contacts between
 * colliders, and frames are then run so that the components receive them. Spawned characters are
 * counted by name among the world's root objects, while the sensor is judged by its flag, the
 * state of the pursuit driver and the log. Both are entered twice, since acting once is the rule
 * they share.
 */
#include "game/street/GangsterSpawnVolume.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/street/RaycastDetection.h"
#include "host/World.h"
#include "host/physics.h"
#include "packages/traffic/RoadNode.h"

namespace {

using game::GangsterSpawnVolume;

// The given fields are pasted after a comma at the end of the component, so the text must hold at
// least one field and must not begin with a comma. The player carries two colliders, the body's
// and one on the hands, both on objects tagged Player.
std::string volume_scene(const std::string& fields) {
    return R"({"name": "Hideout", "objects": [
    {"name": "Player", "tag": "Player", "components": [{"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}],
     "children": [{"name": "Hands", "tag": "Player", "components": [{"type": "SphereCollider", "isTrigger": true}]}]},
    {"name": "Spots", "children": [{"name": "S0", "position": [1, 0, 0]}, {"name": "S1", "position": [2, 0, 0]},
                                   {"name": "S2", "position": [3, 0, 0]}, {"name": "B", "position": [0, 0, 5]}]},
    {"name": "Volume", "position": [0, 0, 30], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
      {"type": "GangsterSpawnVolume", )" +
           fields + R"(}]}]})";
}

class GangsterTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        // The templates are registered here, while loading is left to each test, because the
        // volume's fields differ between them.
        fx.add_template("Gangster", R"({"name": "Gangster"})");
        fx.add_template("Boss", R"({"name": "Boss"})");
    }
    int count(const std::string& name) {
        int n = 0;
        // Adds 1 for each root whose name matches. Children are not searched, so this relies on
        // spawned objects being placed at the root.
        for (host::Object* r : fx.world.roots()) n += r->name() == name;
        return n;
    }
    void walk_in() {
        auto& ph = host::physics();
        // Both contacts are queued before a frame runs. A volume that acted per collider would
        // bring the group twice.
        host::Collider& v = *get<host::BoxCollider>("/Volume");
        // Two of the player's colliders in the same step.
        ph.inject_contact(*get<host::CapsuleCollider>("/Player"), v);
        ph.inject_contact(*get<host::SphereCollider>("/Player/Hands"), v);
        fx.frames(2);
    }
};

// Three spots and two gangsters give two arrivals: the shorter list sets the number.
TEST_F(GangsterTest, ThePlayerBringsTheGroupAsFarAsBothListsGoAndTheBossOnce) {
    fx.load(volume_scene(R"("pos": ["/Spots/S0", "/Spots/S1", "/Spots/S2"],
        "Gangsters": [{"template": "Gangster"}, {"template": "Gangster"}], "Boos": {"template": "Boss"},
        "BoosPos": "/Spots/B", "isboss": true)"));
    walk_in();
    EXPECT_EQ(count("Gangster"), 2);
    EXPECT_EQ(count("Boss"), 1);
    EXPECT_FALSE(find("/Volume")->shown_self());
    host::Object* boss = nullptr;
    for (host::Object* r : fx.world.roots())
        if (r->name() == "Boss") boss = r;
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(host::approx_equal(boss->transform().position(), {0, 0, 5}));
    // The volume is shown again by hand, so being hidden cannot be what prevents a second group;
    // it has to remember that it already acted.
    find("/Volume")->set_shown(true);
    walk_in();
    EXPECT_EQ(count("Gangster"), 2) << "once";
}

TEST_F(GangsterTest, WithoutTheBossFlagOnlyTheGroupComesAndRemovedSpotsAreSkipped) {
    fx.load(volume_scene(R"("pos": ["/Spots/S0", "/Spots/S1"],
        "Gangsters": [{"template": "Gangster"}, {"template": "Gangster"}, {"template": "Gangster"}],
        "Boos": {"template": "Boss"}, "BoosPos": "/Spots/B", "isboss": false)"));
    // Three gangsters meet two spots, and one spot is removed before the player arrives. The list
    // still has two entries, but the second refers to nothing, so one gangster comes.
    host::remove(find("/Spots/S1"));
    fx.frames(1);
    walk_in();
    EXPECT_EQ(count("Gangster"), 1);
    EXPECT_EQ(count("Boss"), 0);
}

// The police car's stop sensor, on a car whose officers are not needed here.
const char* sensor_scene = R"({"name": "Stop", "objects": [
    {"name": "Mark", "tag": "carStop", "position": [0, 0, 50], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 5}]},
    {"name": "Other", "tag": "Stop", "position": [0, 0, -50], "components": [{"type": "SphereCollider", "isTrigger": true}]},
    {"name": "Car", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PursuitDriver", "target": "/Mark", "speed": 0}, {"type": "PoliceAIEnterExit"}],
     "children": [{"name": "Sensor", "components": [{"type": "SphereCollider", "isTrigger": true},
       {"type": "RaycastDetection", "policeCar": ".."}]},
      {"name": "Lone", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RaycastDetection"}]}]}
  ]})";

TEST(PoliceStop, TheCarStopMarkStopsThePursuitOnceAndASensorWithoutACarOnlyLogs) {
    moxie::test::Fixture f;
    f.load(sensor_scene);
    f.frames(1);
    auto& ph = host::physics();
    auto* sensor = f.get<game::RaycastDetection>("/Car/Sensor");
    auto* chase = f.get<pkg::traffic::PursuitDriver>("/Car");
    // This object is tagged Stop, not carStop, so the sensor has to ignore it and leave the
    // pursuit running.
    ph.inject_contact(*f.get<host::SphereCollider>("/Other"), *f.get<host::SphereCollider>("/Car/Sensor"));
    f.frames(2);
    EXPECT_FALSE(sensor->isCar);
    EXPECT_TRUE(chase->enabled());
    ph.inject_contact(*f.get<host::SphereCollider>("/Mark"), *f.get<host::SphereCollider>("/Car/Sensor"));
    f.frames(2);
    EXPECT_TRUE(sensor->isCar);
    EXPECT_FALSE(chase->enabled());
    EXPECT_EQ(f.log_count("PlayerDetection"), 1u);
    // A second visit does not step the officers again.
    chase->set_enabled(true);
    // The pursuit has been switched on by hand, so a second stop would show as switched off again.
    // The exit comes first to make the next contact a new entry.
    ph.inject_exit(*f.get<host::SphereCollider>("/Mark"), *f.get<host::SphereCollider>("/Car/Sensor"));
    f.frames(2);
    ph.inject_contact(*f.get<host::SphereCollider>("/Mark"), *f.get<host::SphereCollider>("/Car/Sensor"));
    f.frames(2);
    EXPECT_TRUE(chase->enabled());
    EXPECT_EQ(f.log_count("PlayerDetection"), 1u);

    // This sensor has no policeCar set. It still raises its flag and logs, which brings the total
    // from 1 to 2, and it must cope without a car to stop.
    ph.inject_contact(*f.get<host::SphereCollider>("/Mark"), *f.get<host::SphereCollider>("/Car/Lone"));
    f.frames(2);
    EXPECT_TRUE(f.get<game::RaycastDetection>("/Car/Lone")->isCar);
    EXPECT_EQ(f.log_count("PlayerDetection"), 2u);
}

}  // namespace
