/*
 * Runs a small JSON scene frame by frame and checks a round of DollGameManager: the start, the
 * alternating phases, deaths, the win and the clock. The round tests call onGameStart, step until
 * red comes on, then read flags, object visibility and audio. Calls such as run and Idle only set
 * state that a later frame judges, so a test steps at least one frame before it looks for a death.
 * The crowd billboard's flipping pictures and the clock's text form are checked without a round.
 */
#include "game/survival/DollGameManager.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "fixture.h"
#include "game/survival/AiRunning.h"
#include "game/survival/CrowdAnimation.h"
#include "game/survival/DollManager.h"
#include "game/survival/timer_text.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/ui.h"
#include "packages/tween/TweenPath.h"

namespace {

using game::AiRunning;
using game::DollGameManager;

// A small field: the player, two bots with an empty entry between them, the two phases and the doll.
constexpr const char* kScene = R"({
  "name": "RLGLTest",
  "assets": {"clips": {"shot": {"length": 0.4}, "song": {"length": 5}, "laser": {"length": 5}, "run": {"length": 1}},
             "pictures": {"crowd0": {}, "crowd1": {}, "crowd2": {}}, "materials": {"crowd": {}}},
  "objects": [
    {"name": "Director", "components": [{"type": "DollGameManager", "holdTostart": "/Hold", "gameplayStart": "/Play",
      "mainPlayer": "/Player", "AiPlayers": ["/Bot1", "/NoBot", "/Bot2"], "timerText": "/Timer",
      "playerMain": ["/Player/Body"], "ragDoll": "/Player/Rag", "winParticle": "/Win", "levelFailed": "/Failed",
      "levelCompleted": "/Completed", "dollSound": "/Doll", "gunShotSound": "shot", "dollLaserSound": "/Laser",
      "playerKill": "/KillSound"}]},
    {"name": "Hold"},
    {"name": "Timer", "components": [{"type": "Text"}]},
    {"name": "Doll", "components": [{"type": "AudioSource", "clip": "song", "playOnAwake": false},
                                    {"type": "DollManager", "backPosition": "/Back", "frontPosition": "/Front"}]},
    {"name": "Back"},
    {"name": "Front", "rotation": [0, 180, 0]},
    {"name": "Laser", "components": [{"type": "AudioSource", "clip": "laser", "playOnAwake": false}]},
    {"name": "KillSound", "components": [{"type": "AudioSource", "clip": "shot", "playOnAwake": false}]},
    {"name": "Win", "shown": false},
    {"name": "Failed", "shown": false},
    {"name": "Completed", "shown": false},
    {"name": "Light", "components": [{"type": "TweenScale", "duration": 2, "to": [2, 2, 2]}]},
    {"name": "Play", "shown": false, "children": [
      {"name": "Green", "components": [{"type": "GreenLightRedLight", "thisObject": ".", "otherObject": "../Red", "greenLight": "/Light"}]},
      {"name": "Red", "shown": false, "components": [{"type": "GreenLightRedLight", "thisObject": ".", "otherObject": "../Green"}]}
    ]},
    {"name": "Player", "shown": false, "tag": "Player", "components": [
      {"type": "Animator"}, {"type": "TweenPath", "duration": 20, "waypoints": [[0, 0, 40]]},
      {"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": false}],
     "children": [{"name": "Body"}, {"name": "Rag", "shown": false}]},
    {"name": "NoBot"},
    {"name": "Bot1", "tag": "AI", "position": [2, 0, 0], "components": [
      {"type": "Animator"}, {"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": false},
      {"type": "TweenPath", "duration": 20, "waypoints": [[2, 0, 40]]},
      {"type": "AiRunning", "mainObject": ["./Body"], "ragDoll": "./Rag"}],
     "children": [{"name": "Body"}, {"name": "Rag", "shown": false}]},
    {"name": "Bot2", "tag": "AI", "position": [4, 0, 0], "components": [
      {"type": "Animator"}, {"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": false},
      {"type": "TweenPath", "duration": 20, "waypoints": [[4, 0, 40]]},
      {"type": "AiRunning", "mainObject": ["./Body"], "ragDoll": "./Rag"}],
     "children": [{"name": "Body"}, {"name": "Rag", "shown": false}]},
    {"name": "Crowd", "components": [{"type": "Renderer", "materials": ["crowd"]},
      {"type": "CrowdAnimation", "crowdMaterial": "crowd", "crowdTexture": ["crowd0", "crowd1", "crowd2"]}]},
    {"name": "EmptyCrowd", "components": [{"type": "CrowdAnimation"}]},
    {"name": "BareCrowd", "components": [{"type": "CrowdAnimation", "crowdTexture": ["crowd0"]}]}
  ]
})";

// Gtest builds a new fixture object for each test, so every test starts from a freshly loaded
// scene. gm points into the world owned by f; a test that loaded another scene would have to look
// it up again.
class SurvivalRedLight : public ::testing::Test {
protected:
    void SetUp() override {
        f.load(kScene);
        gm = f.get<DollGameManager>("/Director");
        // A fatal failure in SetUp keeps the test body from running, so the bodies use gm without
        // checking it for null.
        ASSERT_NE(gm, nullptr);
    }
    // Steps until the red light is on; returns the frames stepped.
    int until_red(int limit = 2000) {
        // Returns 0 without stepping if red is already on. The limit stops a round in which red
        // never comes from hanging the test: 2000 frames at 60 a second are about 33 s, far more
        // than a 5 s phase. In that case it returns the limit with red still off, so callers that
        // depend on red check something that needs it.
        int n = 0;
        while (!gm->red && n < limit) {
            f.frames(1);
            ++n;
        }
        return n;
    }
    // An index other than 1 gives Bot2; the entry between the two in AiPlayers has no AiRunning
    // and can't be asked for here.
    AiRunning* bot(int i) { return f.get<AiRunning>(i == 1 ? "/Bot1" : "/Bot2"); }
    pkg::tween::TweenPath* player_path() { return f.get<pkg::tween::TweenPath>("/Player"); }

    moxie::test::Fixture f{7};
    DollGameManager* gm = nullptr;
};

TEST_F(SurvivalRedLight, StartRevealsThePlayAndTheSong) {
    f.frames(3);
    // Three frames have passed and neither phase flag is set, so the phases wait for onGameStart
    // and not for the scene to load.
    EXPECT_FALSE(gm->red || gm->green);
    EXPECT_FALSE(f.find("/Player")->shown());
    gm->onGameStart();
    EXPECT_TRUE(f.find("/Player")->shown());
    EXPECT_FALSE(f.find("/Hold")->shown());
    EXPECT_TRUE(f.find("/Play/Green")->shown());
    EXPECT_FALSE(f.find("/Play/Red")->shown());
    // No frame is stepped after onGameStart, so the clock still holds its full 60 s.
    EXPECT_FLOAT_EQ(gm->time, 60.0f);
    EXPECT_TRUE(f.get<host::AudioSource>("/Doll")->is_playing());
    // Both bots run; the entry without a runner is skipped.
    EXPECT_TRUE(bot(1)->isMoving);
    EXPECT_TRUE(bot(2)->isMoving);
}

TEST_F(SurvivalRedLight, PhasesAlternateFiveSecondsEach) {
    gm->onGameStart();
    const double start = host::time::now();
    until_red();
    // Time moves in whole frames, so a switch can land slightly after the 5 s mark. This allows
    // 2.5 frames, about 0.042 s; the red phase below, timed from the frame where red was first
    // seen, gets 1.5 frames, or 0.025 s.
    EXPECT_NEAR(host::time::now() - start, 5.0, 2.5 / 60.0);
    EXPECT_TRUE(f.find("/Play/Red")->shown());
    EXPECT_FALSE(f.find("/Play/Green")->shown());
    EXPECT_FALSE(gm->green);
    // The doll's flags follow the phases: dollFront goes with red, dollBack with green.
    EXPECT_TRUE(game::DollManager::instance->dollFront);
    EXPECT_TRUE(f.get<host::AudioSource>("/Laser")->is_playing());
    const double red_at = host::time::now();
    while (gm->red) f.frames(1);
    EXPECT_NEAR(host::time::now() - red_at, 5.0, 1.5 / 60.0);
    EXPECT_TRUE(gm->green);
    EXPECT_TRUE(game::DollManager::instance->dollBack);
    EXPECT_TRUE(f.find("/Play/Green")->shown());
    EXPECT_FALSE(f.find("/Play/Red")->shown());
    // The doll has turned toward the field during red.
    f.frames(1);
    // Back has no rotation and Front is turned by 180 degrees, so more than 1 degree away from
    // Back means the doll has turned. It is read one frame into the new green, so the check also
    // relies on the turn back taking longer than a frame.
    EXPECT_GT(host::angle(f.find("/Doll")->transform().rotation(), f.find("/Back")->transform().rotation()),
              1.0f);
    // The green light's animation ran in the last two seconds of green and is held during red.
    EXPECT_EQ(f.get<pkg::tween::Tween>("/Light")->restarts(), 1);
}

// Finds the exact boundary by playing the same round twice: the first run counts the n frames
// until red, the second holds run for n - 1 of them and lets go before the last. This works only
// if both runs match frame for frame, hence the same scene, fixture argument and calls in the same
// order.
TEST(SurvivalRedLightEdges, ReleasingInTheLastGreenFrameSaves) {
    // First run: how many frames after the start red comes on, holding run all along.
    int n = 0;
    {
        // The inner block destroys the first fixture before the second is built, so the two worlds
        // don't exist side by side while both use process-wide state such as the clock in
        // host::time.
        moxie::test::Fixture a{7};
        a.load(kScene);
        auto* gm = a.get<DollGameManager>("/Director");
        gm->onGameStart();
        gm->run();
        while (!gm->red && n < 2000) {
            a.frames(1);
            ++n;
        }
    }
    // Same run, released in the frame at whose end red comes on.
    moxie::test::Fixture b{7};
    b.load(kScene);
    auto* gm = b.get<DollGameManager>("/Director");
    gm->onGameStart();
    gm->run();
    // If red came on in frame 300, this steps 299 frames and leaves green on with run still held.
    // The check after it proves the two runs have not drifted apart.
    b.frames(n - 1);
    ASSERT_FALSE(gm->red);
    gm->Idle();
    b.frames(1);
    EXPECT_TRUE(gm->red);
    // Half a second more, so that a death arriving a few frames into red would also be caught.
    b.frames(30);
    EXPECT_FALSE(gm->playerDead);
    EXPECT_FALSE(b.find("/Player/Rag")->shown_self());
}

TEST_F(SurvivalRedLight, HoldingIntoRedIsFatalAtItsFirstFrame) {
    gm->onGameStart();
    gm->run();
    until_red();
    EXPECT_FALSE(gm->playerDead);  // red came on at the end of this frame
    // Red is judged from the frame after the one that set it, so one step is enough to kill a
    // player who is still running.
    f.frames(1);
    EXPECT_TRUE(gm->playerDead);
    EXPECT_FALSE(f.find("/Player/Body")->shown_self());
    EXPECT_TRUE(f.find("/Player/Rag")->shown_self());
    // The player's own source played the looping run clip. It is switched to the shot, and loop
    // has to go off with it or the shot would repeat.
    EXPECT_EQ(f.get<host::AudioSource>("/Player")->clip, f.world.clip("shot"));
    EXPECT_FALSE(f.get<host::AudioSource>("/Player")->loop);
    EXPECT_TRUE(f.get<host::AudioSource>("/KillSound")->is_playing());
    // The shot runner's path stops where it fell.
    EXPECT_FALSE(player_path()->is_playing());
    // The path covers 40 units in 20 s, about 2 units a second at an even pace, so a path still
    // playing would move the body clearly during the next second.
    const host::Vec3 fell = f.find("/Player")->transform().position();
    f.seconds(1.0);
    EXPECT_TRUE(f.find("/Failed")->shown_self());
    EXPECT_FALSE(f.find("/Doll")->shown_self());
    EXPECT_TRUE(host::approx_equal(f.find("/Player")->transform().position(), fell));
}

TEST_F(SurvivalRedLight, RunningDuringRedIsFatalAtOnceAndRunAfterDeathDoesNothing) {
    gm->onGameStart();
    until_red();
    // Standing still for ten frames of red does no harm; it is the call to run that makes the next
    // frame fatal.
    f.frames(10);
    EXPECT_FALSE(gm->playerDead);
    gm->run();
    f.frames(1);
    EXPECT_TRUE(gm->playerDead);
    // Idle comes first so that run is a fresh press and not a repeat of the held one. Neither the
    // flag nor the path may come back on after death.
    gm->Idle();
    gm->run();
    EXPECT_FALSE(gm->playerMove);
    EXPECT_FALSE(player_path()->is_playing());
}

TEST_F(SurvivalRedLight, TheLineIgnoresAShotPlayer) {
    gm->onGameStart();
    gm->run();
    until_red();
    f.frames(1);
    ASSERT_TRUE(gm->playerDead);
    // The death is already decided when the line is reported, so neither the win flag nor the
    // particle may change.
    gm->PlayerReachedLine();
    EXPECT_FALSE(gm->playerWin);
    EXPECT_FALSE(f.find("/Win")->shown_self());
    // Longer than the one second within which the other tests expect a result dialogue, so a late
    // Completed would be seen as well.
    f.seconds(2.0);
    EXPECT_FALSE(f.find("/Completed")->shown_self());
    EXPECT_TRUE(f.find("/Failed")->shown_self());
}

TEST_F(SurvivalRedLight, AfterWinningRunDoesNothingAndRedDoesNotShoot) {
    gm->onGameStart();
    gm->run();
    f.frames(30);
    gm->PlayerReachedLine();
    EXPECT_TRUE(gm->playerWin);
    EXPECT_TRUE(f.find("/Win")->shown_self());
    gm->PlayerReachedLine();  // once only
    // run was never released after the win, so the player still counts as holding it when red
    // comes on. Only the win keeps the shot away here.
    until_red();
    f.frames(5);
    EXPECT_FALSE(gm->playerDead);
    gm->Idle();
    gm->run();
    EXPECT_FALSE(gm->playerMove);
    f.seconds(1.0);
    EXPECT_TRUE(f.find("/Completed")->shown_self());
    EXPECT_FALSE(f.find("/Failed")->shown_self());
}

TEST_F(SurvivalRedLight, TimeOutBeforeTheLineLoses) {
    gm->onGameStart();
    // Stand still through every red light until the clock runs out.
    f.seconds(59.5);
    EXPECT_FALSE(gm->playerDead);
    f.seconds(0.6);
    EXPECT_TRUE(gm->playerDead);
    EXPECT_EQ(f.get<host::Text>("/Timer")->text, "00:00");
    f.seconds(1.0);
    EXPECT_TRUE(f.find("/Failed")->shown_self());
}

TEST_F(SurvivalRedLight, NothingHappensBeforeTheStart) {
    // 70 s is longer than the whole 60 s round, so a clock that ran before onGameStart would have
    // killed the player by now.
    f.seconds(70.0);
    EXPECT_FALSE(gm->playerDead);
    EXPECT_EQ(f.get<host::Text>("/Timer")->text, "00:00");
}

TEST_F(SurvivalRedLight, BotsSurviveARedLightHalfTheTime) {
    // Over many red lights each bot either stops in time or is shot; a shot bot stays down for good.
    gm->onGameStart();
    // Counts sightings, not bots: a bot shot in the first cycle is counted again in each later
    // one. Only whether it is above zero matters.
    int shot_at_least_once = 0;
    for (int cycle = 0; cycle < 6; ++cycle) {
        until_red();
        // Gives each bot 1.5 s of the red phase to settle. By then it must have stopped or been
        // shot, and half-way states are no longer accepted.
        f.seconds(1.5);
        for (int i = 1; i <= 2; ++i) {
            AiRunning* b = bot(i);
            EXPECT_FALSE(b->isMoving && !b->dead) << "bot " << i << " still running on red";
            if (b->dead) {
                ++shot_at_least_once;
                EXPECT_TRUE(f.find(i == 1 ? "/Bot1/Rag" : "/Bot2/Rag")->shown_self());
                EXPECT_FALSE(f.find(i == 1 ? "/Bot1/Body" : "/Bot2/Body")->shown_self());
                EXPECT_FALSE(b->path->is_playing());
            }
        }
        while (gm->red) f.frames(1);
        for (int i = 1; i <= 2; ++i) {
            // Survivors are read straight after the frame that ended red, so both the flag and the
            // path have to be on again in that same frame.
            if (bot(i)->dead) continue;
            EXPECT_TRUE(bot(i)->isMoving && bot(i)->path->is_playing());
        }
    }
    EXPECT_GT(shot_at_least_once, 0);
}

TEST_F(SurvivalRedLight, ABotAtTheLineIsNeverShotAndNeverRunsAgain) {
    gm->onGameStart();
    AiRunning* b = bot(1);
    // Called while the bot is running, so it has to stop the path as well as guard against later
    // shots and starts. Several cycles follow because the fate of a running bot varies from one
    // red light to the next, and a single red could pass by chance.
    b->ReachedLine();
    for (int cycle = 0; cycle < 8; ++cycle) {
        until_red();
        f.seconds(1.5);
        EXPECT_FALSE(b->dead);
        while (gm->red) f.frames(1);
        EXPECT_FALSE(b->isMoving);
        EXPECT_FALSE(b->path->is_playing());
    }
}

TEST_F(SurvivalRedLight, ADeadBotIsNotStartedOrShotAgain) {
    AiRunning* b = bot(2);
    // The flag is set by hand, without the shooting that would show Rag. If Rag appears later, the
    // bot must have been shot although it was already dead.
    b->dead = true;
    gm->onGameStart();
    EXPECT_FALSE(b->isMoving);
    EXPECT_FALSE(b->path->is_playing());
    until_red();
    f.seconds(1.5);
    EXPECT_FALSE(f.find("/Bot2/Rag")->shown_self());  // not shot a second time
}

TEST_F(SurvivalRedLight, NoBotsMeansNoSong) {
    gm->AiPlayers.clear();
    // Called directly and without onGameStart, so nothing else could start the song. With bots in
    // the list the song does play, as the first test shows.
    gm->MoveAllAI();
    EXPECT_FALSE(f.get<host::AudioSource>("/Doll")->is_playing());
}

// The frames go to the billboard's material, so its renderer shows them.
TEST_F(SurvivalRedLight, CrowdFlipsItsMaterialsFramesAndACrowdWithoutFramesOrMaterialIsSkipped) {
    const auto& shown = f.get<host::Renderer>("/Crowd")->textures();
    auto frame = [&]() -> std::string {
        // Each failure gets its own text in place of a picture name, so a failed comparison tells
        // a wrong number of slots from a missing texture.
        if (shown.size() != 1) return "(slots: " + std::to_string(shown.size()) + ")";
        auto it = shown[0].find("_MainTex");
        return it == shown[0].end() || !it->second ? "(none)" : it->second->name;
    };
    EXPECT_EQ(frame(), "crowd0");
    // With pictures 0, 1, 2 in a loop, one flip has happened by 0.17 s and three by 0.49 s, which
    // brings crowd0 back. A flip about every 0.16 s fits both.
    f.seconds(0.17);
    EXPECT_EQ(frame(), "crowd1");
    f.seconds(0.32);
    EXPECT_EQ(frame(), "crowd0");  // round again
    EXPECT_EQ(f.get<game::CrowdAnimation>("/Crowd")->main_texture(), f.world.picture("crowd0"));
    EXPECT_EQ(f.get<game::CrowdAnimation>("/EmptyCrowd")->main_texture(), nullptr);
    // BareCrowd has a picture but no material to put it on, so it counts no frames and logs the
    // warning checked below. EmptyCrowd above has neither.
    EXPECT_EQ(f.get<game::CrowdAnimation>("/BareCrowd")->frames_shown(), 0);
    EXPECT_TRUE(f.logged("[game] CrowdAnimation: no crowdMaterial; the billboard shows no frames"));
}

TEST(SurvivalTimerText, MinutesAndRoundedSeconds) {
    struct Case {
        float secs;
        const char* text;
    };
    // The total is rounded before it is split: 59.5 becomes 60 and reads 01:00, never 00:60, and
    // 125.6 becomes 126, or 2 minutes 6 seconds. Halves round up, and anything negative reads as
    // zero.
    const Case cases[] = {{60.0f, "01:00"}, {59.5f, "01:00"}, {59.4f, "00:59"}, {125.6f, "02:06"},
                          {0.4f, "00:00"},  {0.5f, "00:01"},  {-3.0f, "00:00"}, {-0.6f, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(game::minutes_seconds(c.secs, ":"), c.text) << c.secs;
    EXPECT_EQ(game::minutes_seconds(75.0f, " : "), "01 : 15");
    // Huge counts stop at the longest clock, 1e6 s, rather than overflow the cast into a negative number.
    const Case huge[] = {{1e6f, "16666:40"},
                         {2e6f, "16666:40"},
                         {3.4e38f, "16666:40"},
                         {std::numeric_limits<float>::infinity(), "16666:40"},
                         {-std::numeric_limits<float>::infinity(), "00:00"},
                         {std::numeric_limits<float>::quiet_NaN(), "00:00"}};
    // 16666 minutes are 999960 s, which leaves 40 s of the 1e6 limit. NaN compares false with
    // every number, so an ordinary range check can let it through; it has to read as zero, like
    // negative infinity.
    for (const auto& c : huge) EXPECT_EQ(game::minutes_seconds(c.secs, ":"), c.text) << c.secs;
}

}  // namespace
