/*
 * Checks the city director from its first frame on: when the phone rings, what accepting or
 * declining a call does, and how each saved stage opens. Each test sets mode and stage through
 * load_city, steps the world in 10 ms frames and calls the director's methods as the buttons and
 * scripts would. Results are read from the scene's panels, stage objects and player position, and
 * from the log and the analytics events. Tests that call those methods directly step one frame
 * first, so that the director has started.
 */
#include "game/city/GameManager.h"

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "game/city/LevelStats.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/ui.h"
#include "packages/analytics/Analytics.h"
#include "packages/vehicle/ControlHub.h"

namespace moxie::test {
namespace {

using game::GameManager;

// Counts recorded analytics events whose name matches exactly, so a test can check both that an
// event went out once and that another did not go out.
int sent(std::string_view name) {
    int n = 0;
    for (const auto& e : pkg::analytics::Analytics::current().events()) n += e.name == name ? 1 : 0;
    return n;
}

// The shared instance is set by the load itself, while the mode is logged only when the director's
// first frame runs. Other scripts can therefore find the director as they start.
TEST_F(CityTest, DirectorIsInItsSlotBeforeItsFirstFrame) {
    load_city();
    EXPECT_FALSE(fx.logged("Mode Id is 1"));
    EXPECT_EQ(GameManager::instance.get(), gm);
}

TEST_F(CityTest, FirstRingFifteenSecondsAfterTheStartOnTheFrameAfterZero) {
    load_city();
    // The tolerance below is one 10 ms frame plus a little for rounding, so times from about 15.00
    // to 15.02 s pass.
    const double t = until_shown("/Phone", 20);
    // 15 s of count-down, then the frame that finds it at 0 or below.
    EXPECT_NEAR(t, 15.0 + 0.01, 0.0105);
    EXPECT_EQ(text("/Phone/Title"), "T0");
    EXPECT_EQ(text("/Phone/Desc"), "D0");
    // The count-down is switched off while the phone is ringing, and declining the call switches
    // it on again.
    EXPECT_FALSE(gm->countDown);
    EXPECT_TRUE(fx.logged("Mode Id is 1"));
    EXPECT_EQ(sent("CityDisaster"), 1);
    EXPECT_EQ(sent("BankRobbery"), 0);
}

TEST_F(CityTest, DeclinedCallRingsAgainTwentySecondsLater) {
    load_city();
    ASSERT_GT(until_shown("/Phone", 20), 0);
    gm->declineCall();
    EXPECT_FALSE(shown("/Phone"));
    EXPECT_TRUE(gm->countDown);
    // A declined call waits 20 s, not the 15 s of the first ring.
    EXPECT_FLOAT_EQ(gm->time, 20.0f);
    const double t = until_shown("/Phone", 25);
    EXPECT_NEAR(t, 20.01, 0.0105);
}

TEST_F(CityTest, BankRobberyNeverRings) {
    load_city(3);
    fx.seconds(60);
    EXPECT_FALSE(shown("/Phone"));
    // The flag is still on but the time has not moved from 15, so it is the mode that holds the
    // clock, not countDown.
    EXPECT_TRUE(gm->countDown);
    EXPECT_FLOAT_EQ(gm->time, 15.0f);
    EXPECT_EQ(sent("BankRobbery"), 1);
    EXPECT_EQ(sent("CityDisaster"), 0);
}

TEST_F(CityTest, AcceptingTheBossCallKeepsOneLiveCutSceneCamera) {
    load_city();
    fx.frames(1);
    gm->acceptCall();
    EXPECT_TRUE(shown("/Conv"));
    EXPECT_FALSE(shown("/HUD"));
    EXPECT_TRUE(get<host::Animator>("/Player")->get_bool("PhoneCall"));
    host::Object* first = gm->cut_scene_copy();
    ASSERT_NE(first, nullptr);
    // The reference turns false once the camera object is gone, which the raw pointer could not
    // tell.
    host::Ref<host::Object> first_ref(first);
    // Accepting twice must replace the first camera and not add a second one. The next frame lets
    // the old one be removed.
    gm->acceptCall();
    fx.frames(1);
    EXPECT_FALSE(first_ref);
    EXPECT_NE(gm->cut_scene_copy(), nullptr);
    EXPECT_EQ(count_named("CutCam"), 1);
    // The cut scene closes: the camera goes, the HUD returns, stage 1 opens with its objective.
    gm->DestroyCutScene();
    fx.seconds(2.05);
    EXPECT_EQ(gm->cut_scene_copy(), nullptr);
    EXPECT_EQ(count_named("CutCam"), 0);
    EXPECT_TRUE(shown("/HUD"));
    EXPECT_TRUE(shown("/Stages/S1"));
    EXPECT_FALSE(shown("/Stages/S0"));
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_EQ(text("/Objective/Text"), "Rob the ATM");
    // This is Spot2, from the director's playerPosForSecondScene. Stage 1's own spawn point is
    // Spot1 at 10, 0, 0, which is used when the stage is loaded from the profile.
    EXPECT_EQ(find("/Player")->transform().position(), (host::Vec3{20, 0, 5}));
}

TEST_F(CityTest, BrotherCallWhileDrivingOnlyLogs) {
    load_city();
    fx.frames(1);
    auto* hub = find("/Director")->add_component<pkg::vehicle::ControlHub>();
    // Being in a car is what sends the accepted call down the driving branch.
    ASSERT_TRUE(hub->get_in(get<pkg::vehicle::CarController>("/Car")));
    gm->Activatecall();
    EXPECT_TRUE(gm->PlayerBroScene);
    for (const char* g : {"/Groups/G0", "/Groups/G1", "/Groups/G2"}) EXPECT_FALSE(shown(g));
    gm->acceptCall();
    // The spelling has to match the director's log text exactly.
    EXPECT_TRUE(fx.logged("Drivig"));
    EXPECT_TRUE(gm->CutSceneConversationBro);
    EXPECT_FALSE(gm->PlayerBroScene);
    // An empty state means that the posed model was never set playing.
    EXPECT_EQ(get<host::Animator>("/Player/Posed")->current_state(), "");
}

TEST_F(CityTest, FreshProfileOpensStageZero) {
    load_city(1, 0);
    fx.frames(1);
    // Props starts hidden under a stage that also starts hidden, so its own flag is read and not
    // its visibility in the scene.
    EXPECT_TRUE(find("/Stages/S0/Props")->shown_self());
    EXPECT_FALSE(shown("/Objective"));
    for (const char* g : {"/Groups/G0", "/Groups/G1", "/Groups/G2"}) EXPECT_FALSE(shown(g));
}

TEST_F(CityTest, StageOneMovesThePlayerAndShowsTheObjective) {
    load_city(1, 1);
    fx.frames(1);
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_EQ(text("/Objective/Text"), "Rob the ATM");
    EXPECT_EQ(find("/Player")->transform().position(), (host::Vec3{10, 0, 0}));
}

TEST_F(CityTest, StageTwoOpensAfterItsCutScene) {
    load_city(1, 2);
    fx.frames(1);
    // Props is shown in the scene data, so finding it hidden after one frame proves that the cut
    // scene has begun.
    EXPECT_FALSE(find("/Stages/S2/Props")->shown_self());
    // The stage's scenesTime entry of 1 s, then 3 s more, plus two frames of slack.
    fx.seconds(1 + 3 + 0.02);
    EXPECT_TRUE(find("/Stages/S2/Props")->shown_self());
    EXPECT_EQ(find("/Player")->transform().position(), (host::Vec3{20, 0, 5}));
    EXPECT_FALSE(shown("/Objective"));
    // The objective comes about 2 s after the player has been moved, not together with the move.
    fx.seconds(2.02);
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_EQ(text("/Objective/Text"), "Club");
}

TEST_F(CityTest, StageBeyondTheListsDoesNothingAndRingsNothing) {
    // The scene has three stages and groups and two phone texts, so index 5 is outside every list.
    load_city(1, 5);
    fx.frames(1);
    EXPECT_FALSE(shown("/Objective"));
    gm->activeCall();  // no title or text for stage 5: refused, the panel still shows
    EXPECT_TRUE(shown("/Phone"));
    EXPECT_EQ(text("/Phone/Title"), "");
    // All groups are hidden even though there is none to show for this stage.
    gm->activeLevel();
    for (const char* g : {"/Groups/G0", "/Groups/G1", "/Groups/G2"}) EXPECT_FALSE(shown(g));
}

TEST_F(CityTest, ActiveLevelShowsOnlyTheStageGroup) {
    load_city(1, 1);
    fx.frames(1);
    gm->activeLevel();
    EXPECT_FALSE(shown("/Groups/G0"));
    EXPECT_TRUE(shown("/Groups/G1"));
    EXPECT_FALSE(shown("/Groups/G2"));
}

TEST_F(CityTest, MusicVolumeFollowsTheStage) {
    load_city(1, 0);
    fx.frames(1);
    // Only stage 0 is checked; 0.2 is the music volume expected there.
    EXPECT_FLOAT_EQ(get<host::AudioSource>("/Sound/Music")->volume, 0.2f);
}

}  // namespace
}  // namespace moxie::test
