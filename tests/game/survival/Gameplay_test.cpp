/*
 * Checks the survival race: the countdown, the ranking at the line, the doll's shooting window,
 * time out, restart and listener clean-up. Static events of Doll join the parts: StartMoveAi sets
 * bots walking, StopAi marks red, KillNow opens the window in which movers are shot and DontKill
 * closes it. Some tests raise them by hand to fix the moment, others let the doll's own cycle do
 * it. A finish, a shot player or time out sets completed in Gameplay, and later events must not
 * change that outcome. Static events outlive a scene, so listeners have to leave when hidden or
 * unloaded.
 */
#include "game/survival/Gameplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/survival/CharacterAi.h"
#include "game/survival/Doll.h"
#include "game/survival/Getkill.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/ui.h"

namespace {

using game::CharacterAi;
using game::Doll;
using game::Gameplay;
using game::Getkill;

// Builds the JSON for one bot. Bots stand two units apart along x, so bot 3 is at x = 6. The body
// is kinematic and has no gravity, so the bot's own code moves it, yet it can still enter the
// finish trigger. Paths starting with a dot are relative to the bot, which lets all three share
// one text.
std::string bot(int i) {
    const std::string n = std::to_string(i);
    return R"({"name": "Bot)" + n + R"(", "position": [)" + std::to_string(2 * i) +
           R"(, 0, 0], "components": [{"type": "Animator"}, {"type": "AudioSource", "clip": "hit", "playOnAwake": false},
       {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "CharacterAi", "Blood": "./Blood", "text": "./Number"}],
     "children": [{"name": "Blood", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                  {"name": "Number", "components": [{"type": "Text"}]}]})";
}

// Builds the whole scene as text so that a test can choose the time limit. to_string writes a
// float as plain digits, so even 1e30 stays a valid JSON number. The finish trigger is 10 deep
// around z = 50, so it begins near z = 45, and its width of 100 covers every lane. The position of
// 1 is the player's rank before any bot has finished.
std::string scene(float totaltime = 90.0f) {
    return R"({
  "name": "SurvivalRace",
  "assets": {"clips": {"song": {"length": 4}, "turn": {"length": 0.5}, "scan": {"length": 1}, "hit": {"length": 0.3}}},
  "objects": [
    {"name": "Director", "components": [{"type": "Gameplay", "totaltime": )" +
           std::to_string(totaltime) + R"(, "timer": "/Hud/Timer",
      "Totalplayers": "/Hud/Players", "Position": "/Hud/Position", "completePosition": "/Complete/Position",
      "CounterText": "/Hud/Count", "characters": ["/Bot1", "/Bot2", "/Bot3"], "position": 1,
      "LevelComplete": "/Complete", "LevelFailed": "/Failed"}]},
    {"name": "Hud", "children": [
      {"name": "Timer", "components": [{"type": "Text"}]}, {"name": "Players", "components": [{"type": "Text"}]},
      {"name": "Position", "components": [{"type": "Text"}]}, {"name": "Count", "components": [{"type": "Text"}]}]},
    {"name": "Complete", "shown": false, "children": [{"name": "Position", "components": [{"type": "Text"}]}]},
    {"name": "Failed", "shown": false},
    {"name": "Doll", "components": [{"type": "AudioSource", "playOnAwake": false},
      {"type": "Doll", "Dollsound": "song", "headrotate": "turn", "Searching": "scan", "DollHead": "/Doll/Head",
       "Redlight": "/Doll/Red", "GreenLight": "/Doll/Green"}],
     "children": [{"name": "Head", "components": [{"type": "Animator"}]}, {"name": "Red", "shown": false}, {"name": "Green"}]},
    {"name": "Line", "tag": "FinishLine", "position": [0, 0, 50], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [100, 4, 10]}]},
    {"name": "Player", "components": [{"type": "Animator"}, {"type": "AudioSource", "clip": "hit", "playOnAwake": false},
      {"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false},
      {"type": "Getkill", "Blood": "./Blood"}],
     "children": [{"name": "Blood", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
    {"name": "Rival", "components": [{"type": "Animator"}, {"type": "BoxCollider"}, {"type": "Getkill", "Ai": true}]},
    )" + bot(1) +
           ",\n" + bot(2) + ",\n" + bot(3) + R"(
  ]
})";
}

// Loading is left to each test, not done in SetUp, so that a test can pass its own time limit or
// act before the first frame.
class SurvivalRace : public ::testing::Test {
protected:
    void load(float totaltime = 90.0f) {
        f.load(scene(totaltime));
        gp = f.get<Gameplay>("/Director");
        ASSERT_NE(gp, nullptr);
        // One frame lets the components start, so texts and listeners are in place when a test
        // first looks at them.
        f.frames(1);
    }
    CharacterAi* ai(int i) { return f.get<CharacterAi>("/Bot" + std::to_string(i)); }
    std::string text(const char* path) { return f.get<host::Text>(path)->text; }
    // Lets a test hand the finish collider straight to on_trigger_enter, without walking anyone to
    // the line.
    host::Collider& line() { return *f.get<host::BoxCollider>("/Line"); }

    moxie::test::Fixture f{11};
    Gameplay* gp = nullptr;
};

TEST_F(SurvivalRace, CountsDownThreeTwoOneGoAndStartsOnce) {
    host::time::set_scale(0.5f);  // a paused menu before: the race runs at normal speed
    // Loads by hand, because load() steps a frame, and here OnStart has to be subscribed and the
    // first text seen from the very first frame.
    f.load(scene());
    gp = f.get<Gameplay>("/Director");
    int starts = 0;
    gp->OnStart.subscribe([&starts] { ++starts; });
    std::vector<std::string> seen;
    // Bounded to 5 s, so a countdown that never reaches GO fails on the list below and does not
    // hang.
    for (int i = 0; i < 60 * 5; ++i) {
        f.frames(1);
        const std::string t = text("/Hud/Count");
        // Stores a text only when it changes, so the list gives the order of the countdown, and a
        // jump back to an earlier number would add an entry.
        if (seen.empty() || seen.back() != t) seen.push_back(t);
        if (t == "GO") {
            EXPECT_NEAR(host::time::now(), 3.0, 2.0 / 60.0);
            break;
        }
    }
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO"}));
    // Waits as long again as the countdown took, so a second start would show in the counter.
    f.seconds(3.0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(gp->started);
    EXPECT_EQ(text("/Hud/Count"), "GO");
}

TEST_F(SurvivalRace, PlayersLeftStartsAtBotsPlusOneAndFallsPerBotShot) {
    load();
    // Three bots plus the player. Rival is not in the characters list and is not counted.
    EXPECT_EQ(text("/Hud/Players"), "PLAYERS 4");
    for (int i = 1; i <= 3; ++i) {
        // stoi throws on text that isn't a number, which fails the test too. Both bounds are
        // inclusive.
        const int n = std::stoi(text(("/Bot" + std::to_string(i) + "/Number").c_str()));
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 454);
    }
    ai(2)->Kill();
    EXPECT_EQ(text("/Hud/Players"), "PLAYERS 3");
    ai(2)->Kill();  // already down
    EXPECT_EQ(text("/Hud/Players"), "PLAYERS 3");
    EXPECT_EQ(f.get<host::ParticleSystem>("/Bot2/Blood")->play_count(), 1);
    // The fallen bot is not hidden at once; by 5.1 s after the shot it has to be gone.
    f.seconds(5.1);
    EXPECT_FALSE(f.find("/Bot2")->shown_self());
}

TEST_F(SurvivalRace, EachBotAheadOfThePlayerCountsOnceAndNoneAfterTheOutcome) {
    load();
    // The rank starts at 1 and rises by one for the first crossing; the repeat below must leave it
    // at 2.
    ai(1)->on_trigger_enter(line());
    ai(1)->on_trigger_enter(line());  // a second volume, or a second collider of the same bot
    EXPECT_EQ(text("/Hud/Position"), "Position 2");
    ai(2)->on_trigger_enter(*f.get<host::BoxCollider>("/Bot3"));  // not a finish line
    EXPECT_EQ(gp->position, 2);
    // The player's finish fixes the rank, so bot 3 crossing afterwards changes neither the
    // position nor the text on the result screen.
    f.get<Getkill>("/Player")->on_trigger_enter(line());
    EXPECT_TRUE(gp->completed);
    ai(3)->on_trigger_enter(line());
    EXPECT_EQ(gp->position, 2);
    // The result screen appears after a delay, and 2.1 s is enough for it. The other outcome tests
    // wait the same time.
    f.seconds(2.1);
    EXPECT_TRUE(f.find("/Complete")->shown_self());
    EXPECT_EQ(text("/Complete/Position"), "Position 2");
    EXPECT_FALSE(f.find("/Failed")->shown_self());
}

TEST_F(SurvivalRace, MoversAreShotWhenTheShootingStartsAndStillOnesAreNot) {
    load();
    ai(1)->StartMove();
    ai(2)->StartMove();
    // Clears by hand the animator flag that StartMove set. Bot 2 survives although StartMove was
    // called, so the shot is decided by this flag.
    f.get<host::Animator>("/Bot2")->set_bool("IsMoving", false);  // froze in time
    Doll::KillNow.raise();
    f.frames(1);
    EXPECT_TRUE(ai(1)->dead);
    EXPECT_FALSE(ai(2)->dead);
    EXPECT_FALSE(ai(3)->dead);
    // Closes the window. Bot 2 starts moving right after and must live, so a bot is judged only
    // between KillNow and DontKill.
    Doll::DontKill.raise();
    ai(2)->StartMove();
    f.frames(1);
    EXPECT_FALSE(ai(2)->dead);
    // A shot bot does not get up when the next green light comes.
    const host::Vec3 fell = f.find("/Bot1")->transform().position();
    Doll::StartMoveAi.raise();
    f.frames(30);
    EXPECT_TRUE(host::approx_equal(f.find("/Bot1")->transform().position(), fell));
    EXPECT_GT(f.find("/Bot2")->transform().position().z, 0.01f);
}

TEST_F(SurvivalRace, TheDollCycleShootsOnlyBotsStillMovingAtTheWindow) {
    load();
    // Listening after the bots: sees who still moves when the shooting starts.
    std::vector<bool> moving_at_kill(4, false);
    std::vector<double> kill_times, red_times, green_times;
    int kills = 0;
    Doll::StopAi.subscribe(gp,
                           std::function<void()>([&red_times] { red_times.push_back(host::time::now()); }));
    Doll::DontKill.subscribe(
        gp, std::function<void()>([&green_times] { green_times.push_back(host::time::now()); }));
    // Records each bot at the moment the window opens. The bots must not die inside the raise
    // itself, or they would be noted as not moving and the comparison below would fail; the two
    // frames stepped after it give the shots time to land.
    Doll::KillNow.subscribe(gp, std::function<void()>([&, this] {
                                kill_times.push_back(host::time::now());
                                for (int i = 1; i <= 3; ++i)
                                    moving_at_kill[i] = !ai(i)->dead && ai(i)->is_moving();
                                ++kills;
                            }));
    int checked = 0;
    for (int cycle = 0; cycle < 4; ++cycle) {
        const int before = kills;
        // Bots that were down before this cycle are skipped later, since they would say nothing
        // about this window.
        std::vector<bool> dead_before(4, false);
        for (int i = 1; i <= 3; ++i) dead_before[i] = ai(i)->dead;
        while (kills == before && host::time::now() < 200.0) f.frames(1);
        f.frames(2);
        for (int i = 1; i <= 3; ++i) {
            if (dead_before[i]) continue;
            EXPECT_EQ(ai(i)->dead, moving_at_kill[i]) << "cycle " << cycle << " bot " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    ASSERT_GE(kill_times.size(), 2u);
    ASSERT_GE(red_times.size(), 2u);
    ASSERT_GE(green_times.size(), 1u);
    // The first red and the first window are 0.7 s apart, the time a bot has to freeze. The window
    // then stays open for 5 s until DontKill.
    EXPECT_NEAR(kill_times[0] - red_times[0], 0.7, 1.5 / 60.0);
    EXPECT_NEAR(green_times[0] - kill_times[0], 5.0, 2.5 / 60.0);
    EXPECT_GE(red_times[0], 9.0 - 1.0 / 60.0);  // 5 s first wait, then 4 to 5 s of green
    EXPECT_LE(red_times[0], 10.0 + 2.0 / 60.0);
    // On two bools, unequal means exactly one is true: one lamp is lit, never both or neither.
    EXPECT_TRUE(f.find("/Doll/Red")->shown_self() != f.find("/Doll/Green")->shown_self());
}

TEST_F(SurvivalRace, ThePlayerIsShotWalkingInTheWindowAndLoses) {
    load();
    auto* me = f.get<Getkill>("/Player");
    me->StartWalk();
    // Walking sets the drag to 0 so the body moves freely; stopping or being shot raises it to 10
    // to brake it.
    EXPECT_FLOAT_EQ(f.get<host::Rigidbody>("/Player")->drag, 0.0f);
    // Raised by hand, so the test doesn't have to wait for the doll's own first window, about 10 s
    // in.
    Doll::KillNow.raise();
    f.frames(1);
    EXPECT_TRUE(me->dead);
    EXPECT_TRUE(gp->completed);
    // The loss is already recorded in completed, so the finish must not turn it into a win.
    me->on_trigger_enter(line());  // sliding over the line afterwards wins nothing
    f.seconds(2.1);
    EXPECT_TRUE(f.find("/Failed")->shown_self());
    EXPECT_FALSE(f.find("/Complete")->shown_self());
}

// Shot mid-stride, the runner stops as StopWalk stops it, rather than sliding on over the line.
TEST_F(SurvivalRace, AShotRunnerStopsWhereItFalls) {
    load();
    auto* me = f.get<Getkill>("/Player");
    auto* body = f.get<host::Rigidbody>("/Player");
    host::Object* runner = f.find("/Player");
    me->StartWalk();
    f.seconds(1.0);
    // Proves the runner was really moving; without speed the checks below would pass even if Kill
    // did nothing to the body.
    ASSERT_GT(host::length(body->velocity), 1.0f);
    me->Kill();
    EXPECT_FLOAT_EQ(body->drag, 10.0f);
    // Allows half a second for braking before the position is noted. From then on it may not
    // change by more than 0.01 over 3 s.
    f.seconds(0.5);
    const float z = runner->transform().position().z;
    f.seconds(3.0);
    EXPECT_NEAR(runner->transform().position().z, z, 0.01f);
    EXPECT_LT(host::length(body->velocity), 0.001f);
}

TEST_F(SurvivalRace, StoppingBeforeTheWindowSavesThePlayer) {
    load();
    auto* me = f.get<Getkill>("/Player");
    me->StartWalk();
    me->StopWalk();
    EXPECT_FLOAT_EQ(f.get<host::Rigidbody>("/Player")->drag, 10.0f);
    // The animator is switched off, which holds the pose in mid-step while the player stands
    // still.
    EXPECT_FALSE(f.get<host::Animator>("/Player")->enabled());
    Doll::KillNow.raise();
    f.frames(3);
    EXPECT_FALSE(me->dead);
    Doll::DontKill.raise();
    // Walking again after DontKill must not count against the window that has just closed.
    me->StartWalk();
    f.frames(3);
    EXPECT_FALSE(me->dead);
}

TEST_F(SurvivalRace, ABotsRunnerNeitherWinsNorLosesTheLevel) {
    load();
    // Rival has Getkill with Ai set, so its finish and its death leave the outcome alone, while
    // its own dead flag still works.
    auto* rival = f.get<Getkill>("/Rival");
    rival->StartWalk();  // no body: skipped
    rival->on_trigger_enter(line());
    EXPECT_FALSE(gp->completed);
    rival->Kill();
    EXPECT_TRUE(rival->dead);
    EXPECT_FALSE(gp->completed);
}

TEST_F(SurvivalRace, TimeOutFailsOnceAndALaterFinishDoesNotComplete) {
    load(2.0f);
    // About 0.8 s of the 2 s are left, which rounds to 01; another 0.9 s passes zero. The limit
    // runs out before the 3 s countdown does, so the clock runs from the load and not from GO.
    f.seconds(1.2);
    EXPECT_FALSE(gp->completed);
    EXPECT_EQ(text("/Hud/Timer"), "00 : 01");
    f.seconds(0.9);
    EXPECT_TRUE(gp->completed);
    EXPECT_FALSE(gp->timecheck);
    EXPECT_EQ(text("/Hud/Timer"), "00 : 00");
    f.get<Getkill>("/Player")->on_trigger_enter(line());
    f.seconds(2.1);
    EXPECT_TRUE(f.find("/Failed")->shown_self());
    EXPECT_FALSE(f.find("/Complete")->shown_self());
}

// Restart replays the race, whatever scene sits at build position 1.
TEST_F(SurvivalRace, RestartReloadsTheRaceItself) {
    // The two extra scenes put One at build position 1, so a restart by position would land there
    // and not in the race.
    for (const char* other : {"Zero", "One"})
        ASSERT_TRUE(
            f.world.add_scene_text(other, std::string(R"({"name": ")") + other + R"(", "objects": []})"));
    ASSERT_EQ(f.world.build_list().at(1), "One");
    load();
    gp->LevelFail();
    f.seconds(0.5);
    gp->Restart();
    f.frames(1);
    EXPECT_EQ(host::active_scene_name(), "SurvivalRace");
    // The restart has replaced the scene, so gp belongs to the old one and the new Gameplay is
    // looked up before use.
    auto* fresh = f.get<Gameplay>("/Director");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->completed);
}

// A time limit beyond the clock's range is clamped when the scene loads, and the timer shows a count.
TEST_F(SurvivalRace, AHugeTimeLimitIsClampedAtLoad) {
    load(1e30f);
    const auto lines = f.log_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Gameplay.totaltime") != std::string::npos && l.find("clamped") != std::string::npos;
    })) << "no clamp warning";
    EXPECT_LE(gp->totaltime, 1e6f);
    // A range, not an exact value, since load() has already stepped a frame and the clock may have
    // moved a little below the limit. The text is 1e6 s as 16666 minutes and 40 seconds.
    EXPECT_GT(gp->totaltime, 1e6f - 1.0f);
    EXPECT_EQ(text("/Hud/Timer"), "16666 : 40");
}

TEST_F(SurvivalRace, ARestartLeavesNoStaleListeners) {
    load();
    EXPECT_EQ(Doll::KillNow.subscriber_count(), 4u);  // three bots and the player
    // Only the bots are started and stopped by the doll; the player listens to KillNow but not to
    // StartMoveAi.
    EXPECT_EQ(Doll::StartMoveAi.subscriber_count(), 3u);
    ASSERT_TRUE(f.world.load_scene_now(f.world.active_scene_name()));
    f.frames(1);
    // Had the unloaded scene's listeners stayed, this would read 8 and KillNow would call into
    // destroyed objects.
    EXPECT_EQ(Doll::KillNow.subscriber_count(), 4u);
    EXPECT_EQ(Doll::StopAi.subscriber_count(), 3u);
    // A hidden bot stops listening.
    f.find("/Bot1")->set_shown(false);
    EXPECT_EQ(Doll::StopAi.subscriber_count(), 2u);
}

TEST_F(SurvivalRace, BotsWalkOnGreenAndTheLineRanksThem) {
    // Played through the physics: bots walk toward the line at their own pace, before any shooting
    // window, and each one over it counts once.
    load();
    // The speed is raised so that all three bots cross within the 3 s below, before the doll's
    // first wait of 5 s is over and it can interfere.
    for (int i = 1; i <= 3; ++i) ai(i)->walkSpeed = 100.0f;
    Doll::StartMoveAi.raise();
    const host::Vec3 from = f.find("/Bot1")->transform().position();
    f.seconds(3.0);
    EXPECT_GT(f.find("/Bot1")->transform().position().z, from.z + 1.0f);
    // The rank of 1 plus three bots. A bot counted twice by the physics would give more.
    EXPECT_EQ(gp->position, 4);
    EXPECT_EQ(text("/Hud/Position"), "Position 4");
}

}  // namespace
