/*
 * Runs the physics service through small scenes built from JSON or in code, and checks contacts,
 * forces, character movement and spatial queries. The contact tests follow one path: load a scene,
 * run frames, let probe components write what they hear to a shared journal, then take and compare
 * the lines, whose order matters. The journal is emptied at each take, so an expectation covers
 * only what happened since the last one. Query tests call the service directly and need no frame
 * in between, and the largest of them compares its answers with a plain loop over the colliders.
 */
#include "host/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/Random.h"

namespace physics_test {

// Journals every contact as "object:kind:other object", and can act from inside its hooks.
class PhysTestProbe : public host::Component {
    HOST_COMPONENT(PhysTestProbe, host::Component)
public:
    std::string hide_on_enter;  // object hidden at the first enter this probe gets
    std::string remove_on_enter;
    std::string hide_on_step;  // object hidden at the first physics step
    // Copy of the most recent collision, kept so that a test can read point, normal, body and
    // velocity after the frames have run.
    host::Collision last;
    int collisions = 0;

    void on_physics_step() override {
        // The exchange empties the field before the object is hidden, so this acts once even
        // though the hook runs in later steps too. The path must name an existing object, since
        // the result of find is used unchecked.
        if (!hide_on_step.empty()) world().find(std::exchange(hide_on_step, ""))->set_shown(false);
    }
    // Journals first and acts second, so the line for this contact is there even when the handler
    // hides or removes something. Both fields are emptied on use, so later enters are only
    // journaled.
    void on_trigger_enter(host::Collider& c) override {
        note("enter", c);
        if (!hide_on_enter.empty()) world().find(std::exchange(hide_on_enter, ""))->set_shown(false);
        if (!remove_on_enter.empty()) world().remove(world().find(std::exchange(remove_on_enter, "")));
    }
    void on_trigger_stay(host::Collider& c) override { note("stay", c); }
    void on_trigger_exit(host::Collider& c) override { note("exit", c); }
    // The collider in the argument is the other side's, which is why the line names the other
    // object. No hiding or removal is done here; those fields react to triggers alone.
    void on_collision_enter(host::Collision& c) override {
        note("collide", *c.collider);
        last = c;
        ++collisions;
    }

private:
    // The object's own name comes first. A probe on a body's object above the collider therefore
    // writes its own name, not the name of the child that holds the collider.
    void note(const char* kind, host::Collider& other) {
        moxie::test::journal().push_back(object().name() + ":" + kind + ":" + other.object().name());
    }
};

// These names are the keys the scenes use in JSON. The collision record is not registered, so
// tests read it from the component itself.
HOST_REGISTER(PhysTestProbe) {
    r.field<&PhysTestProbe::hide_on_enter>("hideOnEnter");
    r.field<&PhysTestProbe::remove_on_enter>("removeOnEnter");
    r.field<&PhysTestProbe::hide_on_step>("hideOnStep");
}

namespace {

using host::Vec3;
using moxie::test::Fixture;
using moxie::test::journal;
using Lines = std::vector<std::string>;

// Returns the lines gathered so far and empties the shared journal. Without the clear, lines from
// an earlier phase would show up in the next comparison.
Lines take() {
    Lines j = journal();
    journal().clear();
    return j;
}

// One physics step per frame.
struct PhysicsFixture : Fixture {
    // A frame of 20000 microseconds is 0.02 s, equal to the fixed step, so frames(n) means n steps
    // while the time scale is 1. Tests that count stays or compute a velocity rely on this.
    PhysicsFixture() {
        world.set_frame_delta_us(20000);
        world.set_fixed_delta(0.02);
    }
    host::PhysicsService& physics() { return world.ensure_service<host::PhysicsService>(); }
    void move(const char* path, Vec3 p) { find(path)->transform().set_position(p); }
};

// The zone is 2 wide and reaches from -1 to 1. With the cart at -5 the hull spans -5.5 to -4.5 and
// misses it; at 0.8 it spans 0.3 to 1.3 and overlaps.
TEST(Physics, TriggerEnterStayExitForABodyMovedByTransform) {
    PhysicsFixture f;
    // The body is on the parent, the collider on a child: both objects hear the contacts.
    f.load(R"({"name": "S", "objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                        {"type": "PhysTestProbe"}]},
        {"name": "Cart", "position": [-5, 0, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "PhysTestProbe"}],
         "children": [{"name": "Hull", "components": [{"type": "SphereCollider", "radius": 0.5},
                                                      {"type": "PhysTestProbe"}]}]}]})");
    f.frames(1);
    EXPECT_TRUE(take().empty());
    f.move("/Cart", Vec3{0.8f, 0, 0});
    f.frames(1);
    // Order within one contact: the zone, then the object holding the other collider, then the
    // object holding its body.
    EXPECT_EQ(take(), (Lines{"Zone:enter:Hull", "Hull:enter:Zone", "Cart:enter:Zone"}));
    EXPECT_EQ(f.physics().contacts_begun(), 1u);
    f.frames(2);
    EXPECT_EQ(f.physics().contacts_begun(), 1u) << "a stay begins nothing";
    // Two frames give two full rounds of stays, three lines each.
    EXPECT_EQ(take(), (Lines{"Zone:stay:Hull", "Hull:stay:Zone", "Cart:stay:Zone", "Zone:stay:Hull",
                             "Hull:stay:Zone", "Cart:stay:Zone"}));
    f.move("/Cart", Vec3{5, 0, 0});
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:exit:Hull", "Hull:exit:Zone", "Cart:exit:Zone"}));
    f.frames(1);
    EXPECT_TRUE(take().empty());
    // Back in: a new contact, so the count of those begun rises while the count of those standing is 1 again.
    f.move("/Cart", Vec3{0, 0, 0});
    f.frames(1);
    EXPECT_EQ(f.physics().contact_count(), 1u);
    EXPECT_EQ(f.physics().contacts_begun(), 2u);
}

// Both colliders sit at the origin and overlap, so only the missing body keeps them from touching.
// The second half feeds in a contact by hand, which goes through the same hooks.
TEST(Physics, NoContactsWithoutABodyAndNoneWhileTimeStands) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "A", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "PhysTestProbe"}]},
        {"name": "B", "components": [{"type": "SphereCollider"}, {"type": "PhysTestProbe"}]}]})");
    f.frames(2);
    EXPECT_TRUE(take().empty());  // two colliders without a body never touch
    // The runner's contacts: held while the time scale is 0, then enter, stay, and exit after the request.
    auto& a = *f.get<host::BoxCollider>("/A");
    auto& b = *f.get<host::SphereCollider>("/B");
    f.world.set_time_scale(0.0f);
    // Requested while time stands still. The request must survive three frames without a step and
    // be delivered in the first frame after time resumes.
    f.physics().inject_contact(a, b);
    f.frames(3);
    EXPECT_TRUE(take().empty());
    f.world.set_time_scale(1.0f);
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"A:enter:B", "B:enter:A"}));
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"A:stay:B", "B:stay:A"}));
    f.physics().inject_exit(a, b);
    // Two frames yield a single exit per side: no stay comes after the request, and the exit is
    // not repeated.
    f.frames(2);
    EXPECT_EQ(take(), (Lines{"A:exit:B", "B:exit:A"}));
}

// Switching off a collider or hiding an object ends its contact silently. Coming back is a fresh
// enter, not a stay, because the old contact is forgotten.
TEST(Physics, SwitchedOffOrHiddenSendsNoExitAndComingBackEntersAgain) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                        {"type": "PhysTestProbe"}]},
        {"name": "Cart", "components": [{"type": "Rigidbody", "isKinematic": true},
                                        {"type": "SphereCollider"}, {"type": "PhysTestProbe"}]}]})");
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:enter:Cart", "Cart:enter:Zone"}));
    auto* zone = f.get<host::BoxCollider>("/Zone");
    // The collider is switched off, not the object, so the zone's probe is still able to hear. The
    // empty journal thus shows that no exit was sent.
    zone->set_enabled(false);
    f.frames(1);
    EXPECT_TRUE(take().empty());
    zone->set_enabled(true);
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:enter:Cart", "Cart:enter:Zone"}));
    // Off and on again between two steps is still a new enter.
    zone->set_enabled(false);
    zone->set_enabled(true);
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:enter:Cart", "Cart:enter:Zone"}));
    // Hides the side with the body this time. The zone stays shown with its probe on, and still
    // gets no exit.
    f.find("/Cart")->set_shown(false);
    f.frames(1);
    EXPECT_TRUE(take().empty());
    f.find("/Cart")->set_shown(true);
    // A behaviour that is switched off hears nothing.
    f.get<PhysTestProbe>("/Zone")->set_enabled(false);
    f.frames(1);
    // The zone's probe is off but its collider is on, so the contact does begin and only the cart
    // reports it.
    EXPECT_EQ(take(), (Lines{"Cart:enter:Zone"}));
}

// The cart never moves here, so its contacts must come from changes on the static side. Gate and
// Far carry no probe, which leaves the cart's lines alone in the journal.
TEST(Physics, ABodyAtRestMeetsStaticCollidersAddedOrMovedBesideIt) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Cart", "components": [{"type": "Rigidbody", "isKinematic": true},
                                        {"type": "SphereCollider"}, {"type": "PhysTestProbe"}]},
        {"name": "Far", "position": [30, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    f.frames(3);
    EXPECT_TRUE(take().empty());
    host::Object* gate = f.world.create_object("Gate");
    // The new object stands at the origin, on top of the cart. The trigger flag is set before the
    // next step runs, so the contact is reported as a trigger enter.
    gate->add_component<host::BoxCollider>()->is_trigger = true;
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Cart:enter:Gate"}));
    // A static collider moved by game code is seen by the next step.
    f.move("/Far", Vec3{0.5f, 0, 0});
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Cart:enter:Far", "Cart:stay:Gate"}));  // in creation order
}

TEST(Physics, QueriesSeeAStaticColliderMovedByGameCodeAtOnce) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [{"name": "Wall", "components": [{"type": "BoxCollider"}]}]})");
    f.frames(1);
    host::RaycastHit hit;
    // No frame and no sync between this move and the rays. The first ray starts at z -10 and meets
    // the face at z -0.5, hence 9.5; the second checks that nothing is left at the old place.
    f.move("/Wall", Vec3{20, 0, 0});
    ASSERT_TRUE(f.physics().raycast(Vec3{20, 0, -10}, Vec3{0, 0, 1}, 100.0f, host::all_layers, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4);
    EXPECT_FALSE(f.physics().raycast(Vec3{0, 0, -10}, Vec3{0, 0, 1}, 100.0f, host::all_layers, hit));
}

// The two probe strings are pasted into the JSON right after the component's type, so a non-empty
// one must begin with a comma.
struct DropCase {
    const char* name;
    const char* zone_probe;     // extra fields of the zone's probe
    const char* stepper_probe;  // fields of a probe on an object without a collider
};

class PhysicsDrop : public ::testing::TestWithParam<DropCase> {};

// A and B both overlap the zone, and the zone's contact with A is delivered first. B goes away
// before its own turn, either in the zone's handler for A or in the step call ahead of the
// contacts. B must then leave no line at all, while A still hears its enter.
TEST_P(PhysicsDrop, ContactsOfAnObjectHiddenOrRemovedEarlierInTheStepAreDropped) {
    PhysicsFixture f;
    const DropCase& c = GetParam();
    f.load(std::string(R"({"name": "S", "objects": [
        {"name": "Stepper", "components": [{"type": "PhysTestProbe")") +
           c.stepper_probe + R"(}]},
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                        {"type": "PhysTestProbe")" +
           c.zone_probe + R"(}]},
        {"name": "A", "components": [{"type": "Rigidbody", "isKinematic": true},
                                     {"type": "SphereCollider"}, {"type": "PhysTestProbe"}]},
        {"name": "B", "components": [{"type": "Rigidbody", "isKinematic": true},
                                     {"type": "SphereCollider"}, {"type": "PhysTestProbe"}]}]})");
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:enter:A", "A:enter:Zone"}));
    // The next step must not bring B back: no late enter, no stay and no exit, only the stays of
    // the pair that is left.
    f.frames(1);
    EXPECT_EQ(take(), (Lines{"Zone:stay:A", "A:stay:Zone"}));
}

// The name of each case becomes part of the test's name, and GoogleTest accepts only letters,
// digits and underscores there, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsDrop,
    ::testing::Values(DropCase{"HiddenByAContactHandler", R"(, "hideOnEnter": "/B")", ""},
                      DropCase{"RemovedByAContactHandler", R"(, "removeOnEnter": "/B")", ""},
                      DropCase{"HiddenInThePhysicsStepCall", "", R"(, "hideOnStep": "/B")"}),
    [](const ::testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

// Along z from the origin: a box around the origin, a trigger at 3, a solid box at 6 and a sphere
// on layer 3 at 10. The first two must be passed over.
TEST(Physics, RaycastSkipsTriggersAndTheColliderAroundTheOrigin) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Inside", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "Ghost", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Wall", "position": [0, 0, 6], "components": [{"type": "BoxCollider"}]},
        {"name": "Far", "layer": 3, "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]}]})");
    auto& p = f.physics();
    host::RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: 6 less half the box
    // is 5.5, not 2.75.
    ASSERT_TRUE(p.raycast(Vec3{}, Vec3{0, 0, 2}, 100.0f, host::all_layers, hit));
    EXPECT_EQ(&hit.collider->object(), f.find("/Wall"));
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
    EXPECT_TRUE(host::approx_equal(hit.point, Vec3{0, 0, 5.5f}));
    EXPECT_TRUE(host::approx_equal(hit.normal, Vec3{0, 0, -1}));
    // The mask has only bit 3 set, so the wall no longer hides the sphere, whose near side is at
    // 10 - 0.5 = 9.5.
    ASSERT_TRUE(p.raycast(Vec3{}, Vec3{0, 0, 1}, 100.0f, 1u << 3, hit));
    EXPECT_EQ(&hit.collider->object(), f.find("/Far"));
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    // A reach of 5 ends short of the wall's face at 5.5, so there is no hit.
    EXPECT_FALSE(p.raycast(Vec3{}, Vec3{0, 0, 1}, 5.0f, host::all_layers, hit));
    // From outside, the box is an ordinary target.
    ASSERT_TRUE(p.raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, 100.0f, host::all_layers, hit));
    EXPECT_EQ(&hit.collider->object(), f.find("/Inside"));
    // The box of size 2 has its near face at z -1, which is 4 away from -5.
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    std::vector<host::RaycastHit> all;
    // Lists the hits beyond the nearest one, under the same rules: the enclosing box and the
    // trigger are left out here too.
    p.raycast_all(Vec3{}, Vec3{0, 0, 1}, 100.0f, host::all_layers, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->object(), f.find("/Wall"));
    EXPECT_EQ(&all[1].collider->object(), f.find("/Far"));
}

// The names run against the alphabet, so the expected order can only come from creation. A lies 40
// away, outside the radius of 5, and unlike for rays the trigger C counts.
TEST(Physics, OverlapSphereListsTriggersInCreationOrderAndSkipsWhatIsGone) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "D", "position": [3, 0, 0], "components": [{"type": "SphereCollider"}]},
        {"name": "C", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "B", "layer": 5, "position": [-3, 0, 0], "components": [{"type": "CapsuleCollider"}]},
        {"name": "A", "position": [40, 0, 0], "components": [{"type": "BoxCollider"}]}]})");
    auto names = [&](std::uint32_t mask) {
        Lines out;
        for (host::Collider* c : f.physics().overlap_sphere(Vec3{}, 5.0f, mask))
            out.push_back(c->object().name());
        return out;
    };
    EXPECT_EQ(names(host::all_layers), (Lines{"D", "C", "B"}));
    EXPECT_EQ(names(1u << 5), (Lines{"B"}));
    // A collider made at run time joins at once, after the others.
    host::Object* late = f.world.create_object("Late");
    late->transform().set_position(Vec3{0, 4.5f, 0});
    late->add_component<host::SphereCollider>();
    EXPECT_EQ(names(host::all_layers), (Lines{"D", "C", "B", "Late"}));
    // Three ways to drop out: hidden object, collider switched off, object removed. No frame runs
    // before the query, so a removal must take effect for queries at once.
    f.find("/D")->set_shown(false);
    f.get<host::BoxCollider>("/C")->set_enabled(false);
    f.world.remove(f.find("/B"));
    EXPECT_EQ(names(host::all_layers), (Lines{"Late"}));
}

// The ground's top is at y 0 and the ball's underside starts at 1.5. The fall takes about 0.55 s
// of the 2 s simulated, so the ball spends most of the run resting, and that rest must not count
// as further collisions.
TEST(Physics, AFallingBodyReportsOneCollisionAndComesToRest) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "PhysTestProbe"}]},
        {"name": "Ball", "position": [0, 2, 0],
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "PhysTestProbe"}]}]})");
    f.frames(100);
    EXPECT_EQ(take(), (Lines{"Ground:collide:Ball", "Ball:collide:Ground"}));
    auto* ball = f.get<PhysTestProbe>("/Ball");
    EXPECT_EQ(ball->last.object, f.find("/Ground"));
    // The ground has a collider but no body, so the ball's record has none to point to. The
    // ground's record below does name the ball's body.
    EXPECT_EQ(ball->last.body, nullptr);
    // It fell about 1.5 units: the ground comes up at it at about sqrt(2 g h).
    EXPECT_NEAR(ball->last.relative_velocity.y, std::sqrt(2.0f * 9.81f * 1.5f), 0.5f);
    EXPECT_NEAR(ball->last.point.y, 0.0f, 0.05f);
    EXPECT_TRUE(host::approx_equal(ball->last.normal, Vec3{0, 1, 0}));
    auto* ground = f.get<PhysTestProbe>("/Ground");
    EXPECT_EQ(ground->last.body, f.get<host::Rigidbody>("/Ball"));
    EXPECT_NEAR(ground->last.relative_velocity.y, -ball->last.relative_velocity.y, 1e-4f);
    EXPECT_NEAR(f.find("/Ball")->transform().position().y, 0.5f, 0.02f);
    // The tolerance leaves room for one step of gravity, 9.81 * 0.02 = 0.196.
    EXPECT_NEAR(f.get<host::Rigidbody>("/Ball")->velocity.y, 0.0f, 0.25f);
}

// Shows which modes divide by mass and which scale with the step: 10 / 2 * 0.02 = 0.1 for Force,
// 10 * 0.02 = 0.2 for Acceleration, 10 / 2 = 5 for Impulse, and 10 unchanged for VelocityChange.
TEST(Physics, ForceModesDragAndConstraintsOverOneStep) {
    struct Case {
        host::ForceMode mode;
        float expected;  // velocity along x after one step of 0.02 s, mass 2, force 10
    };
    const Case cases[] = {{host::ForceMode::Force, 0.1f},
                          {host::ForceMode::Acceleration, 0.2f},
                          {host::ForceMode::Impulse, 5.0f},
                          {host::ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.load(R"({"name": "S", "objects": [{"name": "B", "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": false, "constraints": 4}]}]})");
        auto* rb = f.get<host::Rigidbody>("/B");
        rb->add_force(Vec3{10, 10, 0}, c.mode);
        f.frames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_EQ(rb->velocity.y, 0.0f);  // position y frozen
        // The position moves by the velocity already updated in this step. With Force that is 0.1
        // * 0.02 = 0.002, where the old velocity of 0 would give no movement.
        EXPECT_NEAR(f.find("/B")->transform().position().x, c.expected * 0.02f, 1e-6f);
        f.frames(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f);  // a force lasts one step
    }
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false, "drag": 1500, "velocity": [30, 0, 0]}]},
        {"name": "Puck", "components": [{"type": "Rigidbody", "useGravity": false, "drag": 1, "velocity": [10, 0, 0]}]},
        {"name": "Post", "components": [{"type": "Rigidbody", "isKinematic": true, "velocity": [10, 0, 0]}]}]})");
    f.get<host::Rigidbody>("/Post")->add_force(Vec3{100, 0, 0});
    f.frames(1);
    // Drag times step is 1500 * 0.02 = 30. A plain factor of 1 - 30 would throw the car backwards
    // at great speed, so the factor has to stop at 0.
    EXPECT_EQ(f.get<host::Rigidbody>("/Car")->velocity.x, 0.0f);
    // Small drag takes off its share per step: 10 * (1 - 0.02) = 9.8.
    EXPECT_NEAR(f.get<host::Rigidbody>("/Puck")->velocity.x, 10.0f * (1.0f - 0.02f), 1e-5f);
    EXPECT_EQ(f.find("/Post")->transform().position(),
              Vec3{});  // kinematic: forces and velocity do not move it
}

// The hero at y 1 stands on the floor at 0 and keeps 0.5 to the side of its centre. The wall's
// face is at 3 - 0.5 = 2.5, so x ends at 2 while z gets its full 2. The low step has its top at
// 0.2, so y becomes 1.2. The high step has its face at -2, which leaves x at -1.5.
TEST(Physics, CharacterControllerSlidesClimbsStepsAndStandsOnTheGround) {
    struct Case {
        const char* name;
        Vec3 obstacle_centre, obstacle_size, move;
        Vec3 expected;
    };
    // Each move has a small downward part, which presses the hero onto what it stands on so that
    // it counts as grounded afterwards.
    const Case cases[] = {
        {"wall stops it, sliding keeps the free axis", {3, 2, 0}, {1, 4, 10}, {5, -0.1f, 2}, {2, 1, 2}},
        {"low step is climbed", {-3, 0.1f, 0}, {2, 0.2f, 10}, {-3, -0.1f, 0}, {-3, 1.2f, 0}},
        {"high step blocks", {-3, 0.5f, 0}, {2, 1, 10}, {-3, -0.1f, 0}, {-1.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.load(R"({"name": "S", "objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Obstacle", "components": [{"type": "BoxCollider"}]},
            {"name": "Hero", "position": [0, 1, 0], "components": [{"type": "CharacterController"}]}]})");
        host::Object* obstacle = f.find("/Obstacle");
        obstacle->transform().set_position(c.obstacle_centre);
        // The size is written straight to the field after the scene is loaded, so the sync has to
        // come between this and the move.
        f.get<host::BoxCollider>("/Obstacle")->size = c.obstacle_size;
        f.physics().sync_transforms();
        auto* cc = f.get<host::CharacterController>("/Hero");
        cc->move(c.move);
        Vec3 p = f.find("/Hero")->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 0.02f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 0.02f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 0.02f) << c.name;
        EXPECT_TRUE(cc->is_grounded()) << c.name;
        // A move straight up by 1 leaves the ground, and the grounded state must follow with no
        // frame run.
        cc->move(Vec3{0, 1, 0});
        EXPECT_FALSE(cc->is_grounded()) << c.name;
    }
}

// The grid must find exactly what testing every collider finds, through moves, removals and sizes
// from tiny to larger than any cell.
TEST(Physics, QueriesAgreeWithTestingEveryCollider) {
    PhysicsFixture f;
    // The fixed seed makes the scene and the queries the same in each run, so a failing round and
    // query number can be reproduced.
    host::Random rng(7);
    std::vector<host::Object*> objects;
    for (int i = 0; i < 400; ++i) {
        host::Object* o = f.world.create_object("C" + std::to_string(i));
        o->transform().set_position(
            Vec3{rng.range(-300.0f, 300.0f), rng.range(-20.0f, 20.0f), rng.range(-300.0f, 300.0f)});
        o->transform().set_euler_angles(Vec3{rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f), 0});
        // One object in fifty is 5000 across, larger than the whole field of 600. The rest run
        // from 0.1 to about 316, spread evenly over the powers of ten so that small ones are as
        // well represented as large ones.
        const float size = i % 50 == 0 ? 5000.0f : std::pow(10.0f, rng.range(-1.0f, 2.5f));
        switch (i % 3) {
            case 0:
                o->add_component<host::BoxCollider>()->size = Vec3{size, size * 0.3f, size * 0.7f};
                break;
            case 1:
                o->add_component<host::SphereCollider>()->radius = size * 0.5f;
                break;
            default: {
                auto* cap = o->add_component<host::CapsuleCollider>();
                cap->radius = size * 0.2f;
                cap->height = size;
                cap->direction = i % 2 ? 0 : 2;
            }
        }
        objects.push_back(o);
    }
    // Builds the expected answer from each live collider's own closest point and ray test, then
    // asks the service the same question. The two must agree up to rounding.
    auto check = [&](int round) {
        // Gathered afresh per round, because objects are removed between rounds and their slots
        // set to null.
        std::vector<host::Collider*> live;
        for (host::Object* o : objects)
            if (o && o->shown() && !o->pending_removal()) live.push_back(o->get_component<host::Collider>());
        for (int q = 0; q < 60; ++q) {
            const Vec3 c{rng.range(-320.0f, 320.0f), rng.range(-30.0f, 30.0f), rng.range(-320.0f, 320.0f)};
            const float r = std::pow(10.0f, rng.range(-1.0f, 2.0f));
            Lines expected, got;
            for (host::Collider* k : live) {
                const float d = host::distance(k->closest_point(c), c);
                if (std::fabs(d - r) < 1e-2f) continue;  // too close to call
                if (d < r) expected.push_back(k->object().name());
            }
            // The same cutoff is applied to the service's answer. With r = 10, a collider at
            // 10.005 is dropped from both lists, so rounding cannot make them differ.
            for (host::Collider* k : f.physics().overlap_sphere(c, r)) {
                const float d = host::distance(k->closest_point(c), c);
                if (std::fabs(d - r) >= 1e-2f) got.push_back(k->object().name());
            }
            // Sorted so that only membership is compared; order has its own test.
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "round " << round << " sphere " << q;

            // The vertical part is kept small so that rays run along the wide, flat field and meet
            // many colliders instead of leaving it early.
            const Vec3 dir = host::normalized(
                Vec3{rng.range(-1.0f, 1.0f), rng.range(-0.2f, 0.2f), rng.range(-1.0f, 1.0f)});
            // Infinity stands for no hit, and is compared as such with the service's result below.
            float best = host::infinity;
            bool borderline = false;
            for (host::Collider* k : live) {
                // Inside (up to rounding) is skipped; an origin just outside a surface is too close to call.
                const float d = host::distance(k->closest_point(c), c);
                if (d > 1e-4f && d < 1e-2f) borderline = true;
                if (d <= 1e-4f) continue;
                host::RaycastHit h;
                if (k->raycast(host::Ray(c, dir), 1000.0f, h)) best = std::min(best, h.distance);
            }
            // Gives up this ray only, since the loop and the service could rightly disagree on
            // whether the origin is inside. The sphere check above has already run.
            if (borderline) continue;
            host::RaycastHit hit;
            const bool any = f.physics().raycast(c, dir, 1000.0f, host::all_layers, hit);
            EXPECT_EQ(any, best < host::infinity) << "round " << round << " ray " << q;
            // Distances are compared only when both sides found a hit; a mismatch in that has
            // already been reported by the check before.
            if (any && best < host::infinity) {
                EXPECT_NEAR(hit.distance, best, 1e-3f) << "round " << round << " ray " << q;
            }
        }
    };
    check(0);
    for (int round = 1; round <= 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Skips slots emptied by an earlier removal, and leaves a random share of the others
            // where they are, so that moved and unmoved colliders are mixed.
            if (!objects[i] || rng.range(0, 3) != 0) continue;
            if (rng.range(0, 10) == 0) {
                f.world.remove(objects[i]);
                // The frame after this loop carries out the removal, so the pointer must not be
                // used again; null marks the slot as gone for later rounds.
                objects[i] = nullptr;
                continue;
            }
            objects[i]->transform().translate(Vec3{rng.range(-50.0f, 50.0f), 0, rng.range(-50.0f, 50.0f)});
        }
        f.frames(1);                    // removals happen
        f.physics().sync_transforms();  // colliders without a body are static until told otherwise
        check(round);
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Here the hidden object is itself one side of the contact being delivered. The zone's handler
// runs first and hides the ball, so the ball never gets its own enter.
TEST(Physics, AnEnterHandlerThatHidesTheOtherSideEndsTheContactForBothSides) {
    PhysicsFixture f;
    f.load(R"({"name": "S", "objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                        {"type": "PhysTestProbe", "hideOnEnter": "/Ball"}]},
        {"name": "Ball", "position": [10, 0, 0], "components": [{"type": "SphereCollider"},
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "PhysTestProbe"}]}]})");
    f.frames(1);
    // Throws away whatever the first frame wrote, so that the comparison starts with the move.
    take();
    f.move("/Ball", {0, 0, 0});
    // The second frame shows that the contact is really over: the zone gets neither a stay nor an
    // exit for the hidden ball.
    f.frames(2);
    EXPECT_EQ(take(), (Lines{"Zone:enter:Ball"}));
    EXPECT_FALSE(f.find("/Ball")->shown());
}

}  // namespace
}  // namespace physics_test
