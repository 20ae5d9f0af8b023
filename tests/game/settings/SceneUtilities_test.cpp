#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/settings/ActivateObjects.h"
#include "game/settings/ChnageAnim.h"
#include "game/settings/EnableDisableEvents.h"
#include "game/settings/FocusOnCharcacter.h"
#include "game/settings/Logging.h"
#include "game/settings/SelfDiable.h"
#include "game/settings/disableWhenActive.h"
#include "host/animation.h"
#include "packages/analytics/Analytics.h"

namespace moxie::test {
namespace {

// Counts events in the current analytics log whose name matches exactly, so a repeated send shows
// up as 2.
int sent(std::string_view name) {
    int n = 0;
    for (const auto& e : pkg::analytics::Analytics::current().events()) n += e.name == name ? 1 : 0;
    return n;
}

TEST(TimerUtilitiesTest, HideAfterTheirTimeEachTimeEnabled) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
      {"name": "Toast", "components": [{"type": "DisableObject", "time": 2.5}]},
      {"name": "Hint", "components": [{"type": "autoEnableFalse"}]}]})");
    // Hint waits about 1 s and Toast 2.5 s. The steps add up to 0.9, 1.1, 2.4 and 2.6 s, one check
    // on either side of each moment.
    f.seconds(0.9);
    EXPECT_TRUE(f.find("/Hint")->shown());
    f.seconds(0.2);
    EXPECT_FALSE(f.find("/Hint")->shown());
    f.seconds(1.3);
    EXPECT_TRUE(f.find("/Toast")->shown());
    f.seconds(0.2);
    EXPECT_FALSE(f.find("/Toast")->shown());
    // Shown again: another full wait; a hide in between ends the old one.
    f.find("/Toast")->set_shown(true);
    f.seconds(1.0);
    f.find("/Toast")->set_shown(false);
    f.find("/Toast")->set_shown(true);
    // It is now 3.0 s since Toast was first shown again, but only 2.0 s since the last showing. A
    // wait that survived the hide would have ended at 2.5 s and hidden it here.
    f.seconds(2.0);
    EXPECT_TRUE(f.find("/Toast")->shown());
    f.seconds(0.6);
    EXPECT_FALSE(f.find("/Toast")->shown());
}

TEST(TimerUtilitiesTest, ParticlesAreRemovedASecondAfterEnablingAndAGoneEffectIsSkipped) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [
      {"name": "Burst", "components": [{"type": "disableWhenActive", "particles": "/Fx"}]},
      {"name": "Fx", "components": [{"type": "ParticleSystem"}]}]})");
    f.seconds(0.9);
    EXPECT_NE(f.find("/Fx"), nullptr);
    f.seconds(0.2);
    EXPECT_EQ(f.find("/Fx"), nullptr);
    f.find("/Burst")->set_shown(false);
    f.find("/Burst")->set_shown(true);  // its effect is gone: nothing to do
    // There is no expectation after this: the test passes if the second wait runs out without a
    // crash on the removed effect.
    f.seconds(2);
}

TEST(TimerUtilitiesTest, OneLineUtilities) {
    Fixture f;
    // The template is added before the load because the scene refers to it by name.
    f.add_template("Env", R"({"name": "Env", "children": [{"name": "Trees"}]})");
    f.load(R"({"name": "S", "objects": [
      {"name": "Self", "components": [{"type": "SelfDiable"}]},
      {"name": "Activate", "components": [{"type": "ActivateObjects", "EnableObj": "/Later"}]},
      {"name": "Later", "shown": false},
      {"name": "Test", "components": [{"type": "TestHandler", "env": {"template": "Env"}}]},
      {"name": "NoEnv", "components": [{"type": "TestHandler"}]},
      {"name": "Anim", "components": [{"type": "Animator", "defaultState": "Idle",
          "states": {"Idle": {"length": 1, "loop": true}}}, {"type": "ChnageAnim"}]},
      {"name": "Events", "shown": false, "components": [{"type": "EnableDisableEvents",
          "OnEnableEvents": [{"target": "/Flag", "component": "Object", "op": "SetShown", "args": [true]}],
          "OnDisableEvents": [{"target": "/Flag", "component": "Object", "op": "SetShown", "args": [false]}]}]},
      {"name": "Flag", "shown": false}]})");
    f.frames(1);
    EXPECT_TRUE(f.find("/Later")->shown());
    // The copy stands at the top of the scene under the template's own name. NoEnv has no template
    // set and must simply get through the frame.
    EXPECT_NE(f.find("/Env/Trees"), nullptr);
    f.get<game::SelfDiable>("/Self")->DisableGAmeObject();
    EXPECT_FALSE(f.find("/Self")->shown());
    f.get<game::ChnageAnim>("/Anim")->ChangeAnim(3);
    EXPECT_EQ(f.get<host::Animator>("/Anim")->get_int("AnimationType"), 3);
    // The event lists run inside set_shown itself, so Flag is checked without a frame in between.
    f.find("/Events")->set_shown(true);
    EXPECT_TRUE(f.find("/Flag")->shown());
    f.find("/Events")->set_shown(false);
    EXPECT_FALSE(f.find("/Flag")->shown());
}

TEST(EnableDisableScriptTest, SwapsItsListsAndSendsTheSelectionEventsOnce) {
    Fixture f;
    pkg::analytics::Analytics::current().initialize();
    f.load(R"({"name": "S", "objects": [
      {"name": "Store", "components": [{"type": "EnableDisableScript", "ObjectiveActiveDeactive": ["/In"],
          "ObjectiveDeactiveActive": ["/Out"], "isCharacterSelection": true, "isWeaponSelection": true}]},
      {"name": "In", "shown": false}, {"name": "Out"}]})");
    f.frames(1);
    EXPECT_TRUE(f.find("/In")->shown());
    EXPECT_FALSE(f.find("/Out")->shown());
    // Hiding swaps the lists back at once, again with no frame needed.
    f.find("/Store")->set_shown(false);
    EXPECT_FALSE(f.find("/In")->shown());
    EXPECT_TRUE(f.find("/Out")->shown());
    f.find("/Store")->set_shown(true);
    f.frames(2);
    EXPECT_TRUE(f.find("/In")->shown());
    // Store has been shown twice by now, yet each event was sent once, so sending is not tied to
    // every showing.
    EXPECT_EQ(sent("CharacterSelection"), 1);
    EXPECT_EQ(sent("WeaponSelection"), 1);
}

TEST(LoggingTest, FollowsTheAdLayersLogSwitch) {
    for (bool off : {false, true}) {
        Fixture f;
        f.load(std::string(R"({"name": "S", "objects": [{"name": "Ads", "components": [
            {"type": "AdsMediationManager", "DisableDebugLogs": )") +
               (off ? "true" : "false") + "}]}]}");
        game::Logging::Log("hello from the menu");
        // The switch disables logging, so the message is expected exactly when it is false.
        EXPECT_EQ(f.logged("hello from the menu"), !off) << off;
    }
    Fixture f;  // no ad layer: the switch is not set
    game::Logging::Log("no ads here");
    EXPECT_TRUE(f.logged("no ads here"));
}

// A stand-in for the career outfit panel, with its slot and field.
class OutfitPanelStandIn : public host::Behaviour {
    HOST_COMPONENT(OutfitPanelStandIn, host::Behaviour)
public:
    static host::ClassSlot<OutfitPanelStandIn> instance;
    std::string AnimStates = "Normal";
    // The slot is filled on creation, so whoever looks the panel up through it finds this object
    // once the scene is loaded.
    void on_create() override { instance = this; }
};
host::ClassSlot<OutfitPanelStandIn> OutfitPanelStandIn::instance;
// Registering the slot and field under text names lets code that knows only the class name reach
// them. The names must match those the camera asks for.
HOST_REGISTER(OutfitPanelStandIn) {
    r.slot<&OutfitPanelStandIn::instance>("instance");
    r.field<&OutfitPanelStandIn::AnimStates>("AnimStates");
}

class FocusOnCharcacterTest : public ::testing::Test {
protected:
    FocusOnCharcacterTest() { game::FocusOnCharcacter::outfit_panel_class = "OutfitPanelStandIn"; }
    ~FocusOnCharcacterTest() override { game::FocusOnCharcacter::outfit_panel_class = "PlayerCustomization"; }
};

constexpr const char* kCamera = R"({"name": "Career", "objects": [
  {"name": "Cam", "components": [{"type": "Animator", "defaultState": "Normal", "states": {
      "Normal": {"length": 1, "loop": true}, "Shirt": {"length": 1, "loop": true},
      "Face": {"length": 1, "loop": true}}},
    {"type": "FocusOnCharcacter", "characterSelectionPanel": "/Panel"}]},
  {"name": "Panel"}%s]})";

// The optional object brings its own leading comma, so the list stays valid JSON with or without
// it.
std::string camera_scene(bool with_outfits) {
    char buf[2048];
    std::snprintf(
        buf, sizeof buf, kCamera,
        with_outfits ? R"(, {"name": "Outfits", "components": [{"type": "OutfitPanelStandIn"}]})" : "");
    return buf;
}

TEST_F(FocusOnCharcacterTest, FocusesAndReturnsToTheOutfitPanelsState) {
    Fixture f;
    f.load(camera_scene(true));
    auto* cam = f.get<game::FocusOnCharcacter>("/Cam");
    auto* anim = f.get<host::Animator>("/Cam");
    cam->FocusONPlayer("Face");
    EXPECT_EQ(anim->current_state(), "Face");
    EXPECT_FALSE(f.find("/Panel")->shown());
    // Changed after the focus, so the return to Shirt shows that the state is read when
    // unfocusing, not remembered from before.
    f.get<OutfitPanelStandIn>("/Outfits")->AnimStates = "Shirt";
    cam->UnFocusONPlayer("ignored");
    EXPECT_EQ(anim->current_state(), "Shirt");
    EXPECT_TRUE(f.find("/Panel")->shown());
}

TEST_F(FocusOnCharcacterTest, WithoutTheOutfitPanelOnlyThePanelReturns) {
    Fixture f;
    f.load(camera_scene(false));
    auto* cam = f.get<game::FocusOnCharcacter>("/Cam");
    cam->FocusONPlayer("Face");
    cam->UnFocusONPlayer("Normal");
    // With no outfit panel there is no state to return to, and the "Normal" passed in is not used
    // instead.
    EXPECT_EQ(f.get<host::Animator>("/Cam")->current_state(), "Face");
    EXPECT_TRUE(f.find("/Panel")->shown());
}

}  // namespace
}  // namespace moxie::test
