/*
 * Loads the arena scene into a simulated world and checks what its screens, kill feed, clock and
 * player death do to the canvas, the time scale, the store and the log. A test edits the JSON from
 * base_arena() before load(), then calls a component directly and moves time on with fx.seconds or
 * fx.frames. Screen requests open their canvas on a later frame, so tests step two frames even
 * after a delay of 0. Pausing, resuming and restarting meet in the time scale and isGamePause,
 * which is why many tests check both after each step.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "game/arena/KillGuiHandler.h"
#include "game/arena/TimeCalculatorScript.h"
#include "game/arena/TimeManagerScript.h"
#include "game/profile/MMStatsHolder.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

// One row of the headshot table: two triggers are fired gap seconds apart with selectedMode set to
// mode, and counted is the total expected after both, so it can be 0, 1 or 2.
struct HeadshotCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // just letters, digits or underscores, as GoogleTest requires.
    const char* name;
    double gap;
    int mode;
    int counted;
};

class HeadshotTest : public ArenaTest, public ::testing::WithParamInterface<HeadshotCase> {};

TEST_P(HeadshotTest, AtMostOneHeadshotCountsPerFiveSeconds) {
    json scene = base_arena();
    // The mode goes into the JSON before load(), so the scene starts up with it already chosen.
    holder_of(scene)["selectedMode"] = GetParam().mode;
    load(scene);
    ui()->TriggerHeadshot();
    fx.seconds(GetParam().gap);
    ui()->TriggerHeadshot();
    EXPECT_EQ(gm()->totalHeadshot, GetParam().counted);
}

// The 4.5 and 5.1 rows sit on either side of the five-second limit, so a change to the window's
// length in either direction soon breaks one of them. The lambda returns a std::string because
// GoogleTest asks that of a name generator.
INSTANTIATE_TEST_SUITE_P(Gaps, HeadshotTest,
                         ::testing::Values(HeadshotCase{"ThreeSecondsApart", 3.0, 0, 1},
                                           // The banner is gone by 4.5 s: the window alone refuses it.
                                           HeadshotCase{"FourAndAHalfSecondsApart", 4.5, 0, 1},
                                           HeadshotCase{"JustOverFiveSecondsApart", 5.1, 0, 2},
                                           HeadshotCase{"SixSecondsApart", 6.0, 0, 2},
                                           HeadshotCase{"SquadMode", 6.0, 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The banner goes in two phases. By 2.1 s it has shrunk to nothing but is still shown; by 4.1 s it
// is hidden and its scale is back at one, ready for the next headshot to start at full size.
TEST_F(ArenaTest, HeadshotBannerShrinksThenHides) {
    load(base_arena());
    ui()->TriggerHeadshot();
    host::Object* banner = find("/Canvas/Headshot");
    EXPECT_TRUE(banner->shown());
    fx.seconds(2.1);
    EXPECT_EQ(banner->transform().local_scale(), host::Vec3::zero());
    EXPECT_TRUE(banner->shown());
    fx.seconds(2.0);
    EXPECT_FALSE(banner->shown());
    EXPECT_EQ(banner->transform().local_scale(), host::Vec3::one());
}

// The failure overtakes a completion that is still waiting out its 7 s delay. It must cancel that
// pending request and also refuse a fresh one made afterwards.
TEST_F(ArenaTest, FailureScreenBlocksALaterCompletion) {
    load(base_arena());
    ui()->TriggerScreen(game::UIManagerScript::MissionComplete, 7.0f);
    fx.seconds(1.0);
    ui()->TriggerScreen(game::UIManagerScript::MissionFailed, 0.0f);
    fx.frames(2);
    EXPECT_TRUE(shown("/Canvas/Failed"));
    EXPECT_FALSE(shown("/Canvas/PlayerUI"));
    EXPECT_FALSE(shown("/Canvas/OtherUI"));
    EXPECT_TRUE(ui()->isGamePause);
    // Paused means a scale of 0.00001, not 0, so code that tests for exactly 0 would not see this
    // pause.
    EXPECT_FLOAT_EQ(host::time::scale(), 0.00001f);
    // With the 1 s already passed this makes 9 s, beyond the 7 s the completion asked for, so a
    // request still pending would have opened its screen by now.
    fx.seconds(8.0);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    ui()->TriggerScreen(game::UIManagerScript::MissionComplete, 0.0f);
    fx.frames(2);
    EXPECT_FALSE(shown("/Canvas/Complete"));
}

// The clock and the HUD are put back by hand before the second request. If they were left as the
// screen set them, a request that ran again would look the same as one that was ignored.
TEST_F(ArenaTest, ARequestForAScreenAlreadyShownChangesNothing) {
    load(base_arena());
    ui()->TriggerScreen(game::UIManagerScript::MissionComplete, 0.0f);
    fx.frames(2);
    ASSERT_TRUE(shown("/Canvas/Complete"));
    // Something brings the HUD and the clock back while the screen stays up...
    ui()->ToSetTimeScle(true);
    ui()->ToSetOtherUI(true);
    // ...and a late second request for the same screen (a level can end two ways) leaves them so.
    ui()->TriggerScreen(game::UIManagerScript::MissionComplete, 0.0f);
    fx.frames(2);
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    EXPECT_FALSE(ui()->isGamePause);
    EXPECT_TRUE(shown("/Canvas/OtherUI"));
}

// Completion leaves 2000 in haveCoins. The later failure request must neither open its screen nor
// move that figure; the store is checked as well as the canvas, since coins could change without a
// screen opening.
TEST_F(ArenaTest, DeathAfterTheCompletionScreenPaysNothingTwice) {
    load(base_arena());
    gm()->totalKilledEnemies = 5;
    ui()->TriggerScreen(game::UIManagerScript::MissionComplete, 0.0f);
    fx.frames(2);
    ASSERT_TRUE(shown("/Canvas/Complete"));
    EXPECT_EQ(store->get_int("haveCoins"), 2000);
    ui()->TriggerScreen(game::UIManagerScript::MissionFailed, 0.0f);
    fx.seconds(1.0);
    EXPECT_FALSE(shown("/Canvas/Failed"));
    EXPECT_EQ(store->get_int("haveCoins"), 2000);
}

TEST_F(ArenaTest, PauseAndResumeRestoreWhatThePauseHid) {
    load(base_arena());
    ui()->TriggerScreenWithoutDelay(game::UIManagerScript::Pause);
    // Checked before a frame has passed: the player controls disappear within the call itself,
    // while the pause screen, the other UI and the clock are looked at two frames later.
    EXPECT_FALSE(shown("/Canvas/PlayerUI"));
    fx.frames(2);
    EXPECT_TRUE(shown("/Canvas/Pause"));
    EXPECT_FALSE(shown("/Canvas/OtherUI"));
    EXPECT_TRUE(ui()->isGamePause);
    EXPECT_FLOAT_EQ(host::time::scale(), 0.00001f);

    // No frame is stepped after this click, so everything below must be restored by the time the
    // call returns.
    ui()->BtnOnResumeClick();
    EXPECT_FALSE(shown("/Canvas/Pause"));
    EXPECT_TRUE(shown("/Canvas/OtherUI"));
    EXPECT_TRUE(shown("/Canvas/PlayerUI"));
    EXPECT_FALSE(ui()->isGamePause);
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
}

// Paused in the seconds before a result screen, which then opens over the pause screen: Resume closes the
// pause screen and leaves the result paused, with no HUD over it.
TEST_F(ArenaTest, ResumeUnderAResultScreenOnlyClosesThePause) {
    for (int screen : {game::UIManagerScript::MissionComplete, game::UIManagerScript::MissionFailed}) {
        SCOPED_TRACE(screen);
        // Each round ends paused under a result screen, so the arena is loaded afresh for the next
        // one.
        load(base_arena());
        ui()->TriggerScreen(screen, screen == game::UIManagerScript::MissionComplete ? 7.0f : 0.5f);
        fx.seconds(0.2);
        ui()->TriggerScreenWithoutDelay(game::UIManagerScript::Pause);
        // 8.2 s have now passed since the request, more than either delay. The pause has cut the
        // time scale to 0.00001, so the 7 s completion opens here only because its delay runs on
        // real time.
        fx.seconds(8.0);
        ASSERT_TRUE(shown("/Canvas/Pause"));
        ASSERT_TRUE(
            shown(screen == game::UIManagerScript::MissionComplete ? "/Canvas/Complete" : "/Canvas/Failed"));

        ui()->BtnOnResumeClick();
        EXPECT_FALSE(shown("/Canvas/Pause"));
        EXPECT_TRUE(ui()->isGamePause);
        EXPECT_FLOAT_EQ(host::time::scale(), 0.00001f);
        EXPECT_FALSE(shown("/Canvas/OtherUI"));
        EXPECT_FALSE(shown("/Canvas/PlayerUI"));
    }
}

// A screen request the hidden UI cannot serve changes nothing: the controls, the HUD and the filter stay
// as they were, and the request made once the UI is back opens the screen.
TEST_F(ArenaTest, AFailureRequestOnAHiddenUIIsDroppedBeforeItHidesAnything) {
    json scene = base_arena();
    // The two extra canvas children give the UI a control layer and a filter to act on, so the
    // test can see whether a dropped request touched them.
    root(scene, "Canvas")["children"].push_back(json::parse(R"({"name": "Touch"})"));
    root(scene, "Canvas")["children"].push_back(
        json::parse(R"({"name": "Fade", "components": [{"type": "ColorFilter", "enabled": false}]})"));
    // Held by reference, so the two paths written below land in the scene that load() reads.
    auto& ui_fields = root(scene, "UI")["components"][0];
    ui_fields["touchControlLayer"] = "/Canvas/Touch";
    ui_fields["dieEffect"] = "/Canvas/Fade";
    load(scene);
    auto* fade = fx.get<host::ColorFilter>("/Canvas/Fade");
    find("/UI")->set_shown(false);
    ui()->TriggerScreen(game::UIManagerScript::MissionFailed, 0.0f);
    fx.seconds(0.5);
    EXPECT_TRUE(fx.logged("[game] UIManagerScript: hidden; screen request dropped"));
    EXPECT_TRUE(shown("/Canvas/Touch"));
    EXPECT_TRUE(shown("/Canvas/PlayerUI"));
    EXPECT_FALSE(fade->enabled());
    // The sound counts as a side effect too: a dropped request must be silent, not merely
    // invisible.
    EXPECT_FALSE(host::audio().played("die"));
    EXPECT_FALSE(shown("/Canvas/Failed"));
    // The request without a delay takes another entry point and must be refused in the same way,
    // before it hides the player controls.
    ui()->TriggerScreenWithoutDelay(game::UIManagerScript::Pause);
    EXPECT_TRUE(shown("/Canvas/PlayerUI"));
    // One line for the delayed failure request and one for the immediate pause request.
    EXPECT_EQ(fx.log_count("[game] UIManagerScript: hidden; screen request dropped"), 2u);

    // The dropped requests must leave no trace. Had either of them marked its screen as open, this
    // request could be refused like the repeated ones in the tests above.
    find("/UI")->set_shown(true);
    ui()->TriggerScreen(game::UIManagerScript::MissionFailed, 0.0f);
    fx.frames(2);
    EXPECT_TRUE(shown("/Canvas/Failed"));
    EXPECT_FALSE(shown("/Canvas/Touch"));
    EXPECT_TRUE(fade->enabled());
}

TEST_F(ArenaTest, NextLoadsTheNextLevelsArenaAndStopsAtTheLast) {
    load(base_arena());
    ui()->BtnOnNextClick();
    fx.frames(1);
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedLevelID, 1);
    // gm() is asked again after the load, so this is the enemy count of the new arena, not of the
    // one just left.
    EXPECT_EQ(gm()->totalInLevelEnemy, 2);
    EXPECT_TRUE(fx.logged("SceneLoad 1"));

    // The first click logged SceneLoad 1; without this clear the last check of the test would find
    // that old line.
    host::the_log().clear();
    // The next ID would be 1 + 1 = 2, which has no level record, so the ID stays at 1 and no scene
    // load starts.
    ui()->BtnOnNextClick();
    fx.frames(1);
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedLevelID, 1);
    EXPECT_TRUE(fx.logged("[game] MMStatsHolder: no level record 2"));
    EXPECT_FALSE(fx.logged("SceneLoad 1"));
}

TEST_F(ArenaTest, RestartReloadsTheArenaAndUnpausesEvenWithoutTheLoader) {
    // The round with the loader goes first. The test does not clear the log between rounds, and
    // the fallback line from the other round would spoil the check that it is absent.
    for (bool with_loader : {true, false}) {
        SCOPED_TRACE(with_loader);
        json scene = base_arena();
        if (!with_loader) {
            auto& objects = scene["objects"];
            for (auto it = objects.begin(); it != objects.end(); ++it)
                if ((*it)["name"] == "Loader") {
                    // Erasing makes the iterator invalid, so the loop has to end at once.
                    objects.erase(it);
                    break;
                }
        }
        load(scene);
        ASSERT_EQ(find("/Loader") != nullptr, with_loader);
        // A kill count of 3 and a stopped clock make the reload visible: 0 kills and a scale of 1
        // can then come only from the restart.
        gm()->totalKilledEnemies = 3;
        ui()->ToSetTimeScle(false);
        ui()->BtnOnRestartClick();
        fx.frames(1);
        EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
        EXPECT_EQ(gm()->totalKilledEnemies, 0);
        EXPECT_EQ(fx.logged("[game] UIManagerScript: no ArenaSceneLoader; loading directly"), !with_loader);
    }
}

TEST_F(ArenaTest, SoundAndAutoFireButtonsAlternate) {
    json scene = base_arena();
    scene["assets"]["pictures"] = json::parse(R"({"muted": {}, "on": {}, "af0": {}, "af1": {}})");
    scene["objects"].push_back(json::parse(R"({"name": "Ears", "components": [{"type": "AudioListener"}]})"));
    scene["objects"].push_back(json::parse(R"({"name": "Buttons", "children": [
        {"name": "Music", "components": [{"type": "Image"}]}, {"name": "Auto", "components": [{"type": "Image"}]}]})"));
    auto& fields = root(scene, "UI")["components"][0];
    fields["onOffSprites"] = json::array({"muted", "on"});
    fields["btnIsMusic"] = "/Buttons/Music";
    fields["autoFireSprites"] = json::array({"af0", "af1"});
    fields["btnAutoFireImage"] = "/Buttons/Auto";
    load(scene);
    auto* listener = find("/Ears")->get_component<host::AudioListener>();
    auto* music = fx.get<host::Image>("/Buttons/Music");
    // A click reported as false must not write the key at all, which is why its presence is
    // checked and not its value.
    ui()->OnSoundClick(false);
    EXPECT_FALSE(store->has_key("isSound"));
    // With no key stored the first click gives 1, and 1 is the muted state: the picture is entry 0
    // of onOffSprites and the listener is off. A value of 0 shows entry 1 and turns the listener
    // on.
    const int expected[] = {1, 0, 1};
    for (int want : expected) {
        ui()->OnSoundClick(true);
        EXPECT_EQ(store->get_int("isSound"), want);
        EXPECT_EQ(music->picture->name, want == 1 ? "muted" : "on");
        EXPECT_EQ(listener->enabled(), want == 0);
    }
    // Here the stored value matches the picture index, 1 showing af1, the reverse of the pairing
    // used for sound.
    ui()->OnAutoFireClick();
    EXPECT_EQ(store->get_int("isAutoFire"), 1);
    EXPECT_EQ(fx.get<host::Image>("/Buttons/Auto")->picture->name, "af1");
    ui()->OnAutoFireClick();
    EXPECT_EQ(store->get_int("isAutoFire"), 0);
}

TEST_F(ArenaTest, PlayerDeathOpensTheFailureScreenInSoloOnly) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Each round builds its own world and adds the Bot template itself, so the lookups below
        // go through f and not through the test's own find().
        moxie::test::Fixture f;
        f.add_template("Bot", bot_template().dump());
        json scene = base_arena();
        holder_of(scene)["selectedMode"] = mode;
        scene["objects"].push_back(json::parse(
            R"({"name": "Dead", "shown": false, "components": [{"type": "PlayerDyingHandlerScript"}]})"));
        // Death makes two calls in list order: the hidden object is shown first, then asked for
        // the failure screen. The write goes to the player's second component, so it relies on the
        // component order in base_arena().
        root(scene, "Player")["components"][1]["onDead"] = json::parse(R"([
            {"target": "/Dead", "component": "Object", "op": "SetShown", "args": [true]},
            {"target": "/Dead", "component": "PlayerDyingHandlerScript", "op": "TriggerMissionFailedScreen"}])");
        f.load(scene.dump());
        auto* hc = f.find("/Player")->get_component<pkg::shooter::HealthController>();
        hc->take_damage(1000);
        f.frames(2);
        EXPECT_TRUE(f.find("/Dead")->shown());
        EXPECT_TRUE(host::audio().played("dead"));
        // In mode 1 the object still appears and the sound still plays; only the failure screen is
        // held back.
        EXPECT_EQ(f.find("/Canvas/Failed")->shown(), mode == 0);
    }
}

TEST_F(ArenaTest, KillFeedReusesFreeSlotsThenOverwritesTheFirst) {
    // The slot lists run in parallel: entry i of killHolder, killBy, killPerson and
    // gunsVectorImage belongs to the same slot, so they must keep the same order and length.
    json scene = json::parse(R"({"name": "Feed", "assets": {"pictures": {"gun": {}}}, "objects": [
      {"name": "Feed", "components": [{"type": "KillGuiHandler",
         "killHolder": ["./S0", "./S1", "./S2"], "killBy": ["./S0/By", "./S1/By", "./S2/By"],
         "killPerson": ["./S0/Who", "./S1/Who", "./S2/Who"], "gunsVectorImage": ["./S0", "./S1", "./S2"],
         "gunsVector": ["gun"]}],
       "children": [
         {"name": "S0", "shown": false, "components": [{"type": "Image"}], "children": [
            {"name": "By", "components": [{"type": "Text"}]}, {"name": "Who", "components": [{"type": "Text"}]}]},
         {"name": "S1", "shown": false, "components": [{"type": "Image"}], "children": [
            {"name": "By", "components": [{"type": "Text"}]}, {"name": "Who", "components": [{"type": "Text"}]}]},
         {"name": "S2", "shown": false, "components": [{"type": "Image"}], "children": [
            {"name": "By", "components": [{"type": "Text"}]}, {"name": "Who", "components": [{"type": "Text"}]}]}]}]})");
    load(scene);
    auto* feed = find("/Feed")->get_component<game::KillGuiHandler>();
    feed->ShowKIllSlide("A", "B", 0);
    feed->ShowKIllSlide("C", "D", 0);
    // A slot counts as free when its holder is hidden. S1 is still shown, so the next entry goes
    // to S0 and the one after it to S2.
    find("/Feed/S0")->set_shown(false);
    feed->ShowKIllSlide("E", "F", 0);
    EXPECT_EQ(text("/Feed/S0/By"), "E");
    feed->ShowKIllSlide("G", "H", 0);
    EXPECT_EQ(text("/Feed/S2/By"), "G");
    // All three slots are now shown, so this entry replaces the one in S0, and S1 keeps its older
    // text.
    feed->ShowKIllSlide("I", "J", 0);
    EXPECT_EQ(text("/Feed/S0/By"), "I");
    EXPECT_EQ(text("/Feed/S0/Who"), "J");
    EXPECT_EQ(text("/Feed/S1/By"), "C");
    EXPECT_EQ(fx.get<host::Image>("/Feed/S0")->picture->name, "gun");
}

TEST_F(ArenaTest, SlowMotionRecoversInRealTimeUnlessPaused) {
    json scene = base_arena();
    scene["objects"].push_back(json::parse(R"({"name": "Time", "components": [{"type": "TimeManagerScript",
        "UIM": "/UI", "player": "/Player", "isTime": true}]})"));
    load(scene);
    auto* tm = find("/Time")->get_component<game::TimeManagerScript>();
    tm->DoSlowMotion();
    EXPECT_FLOAT_EQ(host::time::scale(), 0.05f);
    EXPECT_NEAR(host::time::fixed_delta(), 0.01, 1e-6);
    // The scale climbs by 0.5 per real second, 0.05 + 0.5 = 0.55. A climb measured in slowed time
    // would have got far less done in that second.
    fx.seconds(1.0);
    EXPECT_NEAR(host::time::scale(), 0.55f, 0.02f);
    // Two seconds would give 1.05, so the exact 1.0 shows that the climb is capped.
    fx.seconds(1.0);
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);

    tm->DoSlowMotion();
    // Only the flag is set, leaving the scale at 0.05. The recovery has to stop on the flag, or it
    // would lift a paused game back to full speed.
    ui()->isGamePause = true;
    fx.seconds(1.0);
    EXPECT_FLOAT_EQ(host::time::scale(), 0.05f);
}

TEST_F(ArenaTest, MatchClockRollsSecondsIntoMinutes) {
    load(base_arena());
    auto* clock = find("/Canvas/Clock")->get_component<game::TimeCalculatorScript>();
    // One frame takes the count just past 59, which is shown as a whole 59. A second later it is
    // just past 60 and turns into 1 minute and 0 seconds, written without a leading zero.
    clock->secondsCount = 59.0f;
    fx.frames(1);
    EXPECT_EQ(text("/Canvas/Clock"), "0 : 59");
    fx.seconds(1.0);
    EXPECT_EQ(text("/Canvas/Clock"), "1 : 0");
}

}  // namespace
