// `moxie play` and `moxie record` on a terminal (a pseudo-terminal here) and from a pipe, and
// `moxie replay` of what was recorded.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <regex>
#include <sstream>
#include <thread>

#include "app/play.h"
#include "moxie_process.h"

namespace {

using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

// moxie on the slave side of a pseudo-terminal, as a person at a terminal would run it.
class Terminal {
public:
    Terminal(std::vector<std::string> args, const std::string& dir, bool no_color = true) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("pty");
        const std::string slave = ptsname(master_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const int s = open(slave.c_str(), O_RDWR);
            if (s < 0) _exit(126);
            dup2(s, 0);
            dup2(s, 1);
            dup2(s, 2);
            close(s);
            close(master_);
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm", 1);
            if (no_color)
                setenv("NO_COLOR", "1", 1);
            else
                unsetenv("NO_COLOR");
            std::string bin = MOXIE_BINARY;
            std::vector<char*> argv{bin.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Reads until the screen so far matches, or gives up after a generous wait (a hang, not a speed check).
    bool wait_for(const std::string& pattern) {
        const std::regex re(pattern);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::regex_search(seen_, re)) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return std::regex_search(seen_, re);
            seen_.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    // What a person waits for before typing: the output, then a fresh prompt. (Typed ahead, the end
    // of input on an empty line would be taken by the terminal's own line editing while moxie runs a
    // step, and never reach it.)
    bool prompt_after(const std::string& pattern) { return wait_for(pattern + "[^]*\n> $"); }
    int exit_code() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) return -1;
            wait_for("$^");  // keep draining the terminal
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& seen() const { return seen_; }
    void forget() { seen_.clear(); }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

const std::string kMenu = repo_path("scenarios/fixtures/menu.json");

TEST(Play, OnATerminalShowsTheScreenTakesAPressAndQuitsAtEndOfInput) {
    TempDir dir;
    Terminal t({"play", "--data", MOXIE_DATA_DIR, "--scene", kMenu, "--profile", dir.file("p.db"), "--step"},
               dir.path);
    ASSERT_TRUE(t.prompt_after("/Canvas/Home/BtnPlay  button \"Play\"")) << t.seen();
    t.forget();
    t.type("press \"Play\"\r");
    ASSERT_TRUE(t.prompt_after("frame 1 .*\r?\n/Canvas/Loadout/Heading  text \"Choose a weapon\""))
        << t.seen();
    t.type("press \"Back\"\r");
    ASSERT_TRUE(t.prompt_after("frame 2 .*\r?\n/Canvas/Home/Title")) << t.seen();
    // History: two lines up is the first press.
    t.forget();
    t.type("\x1b[A\x1b[A\r");
    ASSERT_TRUE(t.prompt_after("frame 3 .*\r?\n/Canvas/Loadout/Heading")) << t.seen();
    // Completion of a step name: "expect sh" becomes "expect shown ", which holds.
    t.forget();
    t.type("expect sh\t/Canvas/Loadout\r");
    ASSERT_TRUE(t.prompt_after("frame 3 .*\r?\n/Canvas/Loadout/Heading")) << t.seen();
    EXPECT_EQ(t.seen().find("failed"), std::string::npos) << t.seen();
    EXPECT_EQ(t.seen().find("error"), std::string::npos) << t.seen();
    t.type("expect hidden /Canvas/Loadout\r");
    ASSERT_TRUE(
        t.prompt_after("failed: expect hidden /Canvas/Loadout\r?\n  expected: hidden\r?\n  observed: shown"))
        << t.seen();
    t.type("\x04");  // end of input on an empty line
    EXPECT_EQ(t.exit_code(), 0) << t.seen();
}

TEST(Run, ColoursOnlyATerminalWithoutNoColor) {
    TempDir dir;
    dir.write("t.txt", "frames 1\n");
    for (const bool no_color : {false, true}) {
        Terminal t({"run", "--data", MOXIE_DATA_DIR, "t.txt"}, dir.path, no_color);
        ASSERT_TRUE(t.wait_for("1 passed, 0 failed")) << t.seen();
        EXPECT_EQ(t.seen().find("\x1b[32mok\x1b[0m   t.txt") != std::string::npos, !no_color) << t.seen();
        EXPECT_EQ(t.seen().find('\x1b') == std::string::npos, no_color) << t.seen();
        EXPECT_EQ(t.exit_code(), 0);
    }
    // Not a terminal: no colour whatever the environment says.
    const auto piped = run_moxie({"run", "--data", MOXIE_DATA_DIR, dir.file("t.txt")}, "", "", false);
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
}

TEST(Play, TimeRunsInRealTimeWhileIdleUnlessStepped) {
    TempDir dir;
    Terminal t({"play", "--data", MOXIE_DATA_DIR, "--scene", kMenu, "--profile", dir.file("p.db")}, dir.path);
    ASSERT_TRUE(t.prompt_after("")) << t.seen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.forget();
    t.type("look\r");
    ASSERT_TRUE(t.wait_for("scene RunnerMenu  frame ([0-9]+) ")) << t.seen();
    std::smatch m;
    const std::string seen = t.seen();
    ASSERT_TRUE(std::regex_search(seen, m, std::regex("scene RunnerMenu  frame ([0-9]+) ")));
    EXPECT_GT(std::stoi(m[1]), 1) << "no frames ran while idle";
    t.type("quit\r");
    EXPECT_EQ(t.exit_code(), 0);
}

// A time limit typed at the prompt stops the real-time frames once, says so once, and holds time until
// a step moves it on.
TEST(Play, ATimeLimitReachedWhileIdleHoldsTimeAndSaysSoOnce) {
    moxie::app::PlayOptions o;
    o.data_dir = MOXIE_DATA_DIR;
    o.scene = kMenu;
    std::ostringstream out, err, session_out;
    moxie::app::PlayRun run(o, out, err);
    ASSERT_EQ(run.start(session_out), -1) << err.str();
    EXPECT_TRUE(run.line("time-limit 0.1s", err).ran) << err.str();
    for (int i = 0; i < 30; ++i) run.paced_frame();
    const std::int64_t held = run.session().run_frame();
    for (int i = 0; i < 30; ++i) run.paced_frame();
    EXPECT_EQ(run.session().run_frame(), held);
    const std::string said = err.str();
    EXPECT_NE(said.find("stopped: "), std::string::npos) << said;
    EXPECT_EQ(said.find("stopped: "), said.rfind("stopped: ")) << said;
    EXPECT_TRUE(run.line("time-limit 10s", err).ran) << err.str();
    for (int i = 0; i < 5; ++i) run.paced_frame();
    EXPECT_EQ(run.session().run_frame(), held + 5);
}

// Without --seed every game is a new one (a fresh profile gets its own random player name); the seed
// printed first plays the same game again.
TEST(Play, DrawsASeedFromTheSystemAndPrintsIt) {
    TempDir dir;
    auto game = [&](const std::string& profile, std::vector<std::string> extra) {
        std::vector<std::string> args = {"play",      "--data",          MOXIE_DATA_DIR, "--step",
                                         "--profile", dir.file(profile), "--scene",      "MM"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = run_moxie(args, "");
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    const std::regex seed_line("^seed ([0-9]+)\nscene MM ");
    const std::string a = game("a.db", {}), b = game("b.db", {});
    std::smatch ma, mb;
    ASSERT_TRUE(std::regex_search(a, ma, seed_line)) << a;
    ASSERT_TRUE(std::regex_search(b, mb, seed_line)) << b;
    EXPECT_NE(ma[1], mb[1]);
    EXPECT_NE(a.substr(a.find('\n')), b.substr(b.find('\n'))) << "two fresh installs, the same player name";
    const std::string again = game("c.db", {"--seed", ma[1]});
    EXPECT_EQ(again, a);
}

TEST(Play, ReadsStepsFromAPipe) {
    TempDir dir;
    const auto r =
        run_moxie({"play", "--data", MOXIE_DATA_DIR, "--scene", kMenu, "--profile", dir.file("p.db")},
                  "press \"Play\"\nexpect text Heading \"nope\"\npresss\npref set int best 5\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("> press \"Play\"\nscene RunnerMenu  frame 1"), std::string::npos) << r.out;
    EXPECT_NE(
        r.err.find(
            "failed: expect text Heading \"nope\"\n  expected: \"nope\"\n  observed: \"Choose a weapon\""),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("error: unknown step \"presss\" (did you mean \"press\"?)"), std::string::npos);
    // The profile named on the command line is the one played with, and it persists.
    EXPECT_EQ(run_moxie({"profile", "show", "--profile", dir.file("p.db")}).out, "int best 5\n");
    const auto nope =
        run_moxie({"play", "--data", MOXIE_DATA_DIR, "--scene", "Nowhere", "--profile", dir.file("p.db")});
    EXPECT_EQ(nope.code, 3);
}

TEST(Record, ReplaysToTheSameStateAndFindsTheFirstFrameThatDiffers) {
    TempDir dir;
    const auto rec = run_moxie(
        {"record", "--data", MOXIE_DATA_DIR, "--scene", kMenu, "--step", "--every", "20", "game.txt"},
        "press \"Play\"\nwait 1s\nnot-a-step\nexpect text Heading \"x\" within 0.25s\n"
        "press \"Back\"\ndrag Volume 0.25\nlook\n",
        dir.path);
    ASSERT_EQ(rec.code, 0) << rec.err;
    const std::string recording = dir.read("game.txt");
    // Each step that ran, then the hashes of the frames it ran; a failed expectation leaves the frames it
    // used; the last hash is the state the session ended in.
    EXPECT_TRUE(std::regex_search(
        recording, std::regex("profile fresh\nload-file /.*/scenarios/fixtures/menu.json\n"
                              "hash 0 [0-9a-f]{16}\npress \"Play\"\nwait 1s\nhash 20 [0-9a-f]{16}\n"
                              "hash 40 [0-9a-f]{16}\nhash 60 [0-9a-f]{16}\nframes 15\npress \"Back\"\n"
                              "drag Volume 0.25\nhash 78 [0-9a-f]{16}\n$")))
        << recording;
    EXPECT_EQ(recording.find("not-a-step"), std::string::npos);
    EXPECT_EQ(recording.find("look"), std::string::npos);

    const auto same = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "game.txt"}, "", dir.path);
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_TRUE(
        std::regex_search(same.out, std::regex("replay matched [0-9]+ state hashes through frame 78 ")))
        << same.out;

    // A different drag changes the state from that frame on.
    std::string changed = std::regex_replace(recording, std::regex("drag Volume 0.25"), "drag Volume 0.5");
    dir.write("changed.txt", changed);
    const auto differs = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "changed.txt"}, "", dir.path);
    EXPECT_EQ(differs.code, 4);
    EXPECT_TRUE(std::regex_search(
        differs.err, std::regex("state differs at frame 78 \\(time 1\\.300s\\): recorded [0-9a-f]{16}, "
                                "replayed [0-9a-f]{16}; it last matched at frame 60")))
        << differs.err;

    // A recording that goes further than the replay.
    dir.write("short.txt", std::regex_replace(recording, std::regex("wait 1s\n"), ""));
    const auto shorter = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "short.txt"}, "", dir.path);
    EXPECT_EQ(shorter.code, 4) << shorter.err;
    EXPECT_NE(
        shorter.err.find("short.txt:6: frame 1, time 0.016s: press \"Play\"\n  the recording has a state "
                         "hash for frame 20 after this step, which ran frame 1 in the replay"),
        std::string::npos)
        << shorter.err;

    // `run` takes a recording as a plain scenario.
    EXPECT_EQ(run_moxie({"run", "--data", MOXIE_DATA_DIR, "changed.txt"}, "", dir.path).code, 0);
}

TEST(Record, IdleFramesOnATerminalAreRecordedAndReplay) {
    TempDir dir;
    {
        Terminal t({"record", "--data", MOXIE_DATA_DIR, "--scene", kMenu, "--every", "5", "idle.txt"},
                   dir.path);
        ASSERT_TRUE(t.prompt_after("")) << t.seen();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t.type("press \"Play\"\r");
        ASSERT_TRUE(t.prompt_after("Choose a weapon")) << t.seen();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        t.type("\x04");
        ASSERT_EQ(t.exit_code(), 0) << t.seen();
    }
    const std::string recording = dir.read("idle.txt");
    // The frames that passed in real time, each followed by the hashes taken while they ran.
    EXPECT_TRUE(std::regex_search(
        recording, std::regex("\nframes [0-9]+\n(hash [0-9]+ [0-9a-f]+\n)*press \"Play\"\n(hash [0-9]+ "
                              "[0-9a-f]+\n)?frames [0-9]+\n")))
        << recording;
    const auto r = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "idle.txt"}, "", dir.path);
    EXPECT_EQ(r.code, 0) << r.err << recording;
}

// The hash lines of a recording, and how many the replay matched.
std::size_t hash_lines(const std::string& recording) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = recording.find("\nhash ", at)) != std::string::npos; ++at) ++n;
    return n;
}

std::size_t matched(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("replay matched ([0-9]+) state hash"))) return 0;
    return std::stoul(m[1]);
}

// A profile that has been played with: the game's first-run setup is done, and the coins are not the
// starting amount.
void played_profile(const std::string& path) {
    ASSERT_EQ(run_moxie({"play", "--data", MOXIE_DATA_DIR, "--step", "--profile", path}, "wait 0.5s\n").code,
              0);
    ASSERT_EQ(run_moxie({"profile", "set", "--profile", path, "int", "haveCoins", "4321"}).code, 0);
}

TEST(Record, APressAndAFrameFromAFreshProfileReplay) {
    TempDir dir;
    const auto rec =
        run_moxie({"record", "--data", MOXIE_DATA_DIR, "--step", "--every", "1", "--scene", "MM", "rec.txt"},
                  "press \"OK\"\nframes 1\nquit\n", dir.path);
    ASSERT_EQ(rec.code, 0) << rec.err;
    const std::string recording = dir.read("rec.txt");
    // Fresh stays fresh: what the first scene sets up at start is the game's to do again.
    EXPECT_EQ(recording.find("pref set"), std::string::npos) << recording;
    EXPECT_TRUE(std::regex_search(recording, std::regex("\nprofile fresh\nload MM\nhash 0 [0-9a-f]{16}\n"
                                                        "press \"OK\"\nhash 1 [0-9a-f]{16}\n"
                                                        "frames 1\nhash 2 [0-9a-f]{16}\n$")))
        << recording;
    const auto replay = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "rec.txt"}, "", dir.path);
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(matched(replay.out), 3u) << replay.out;
}

// Every kind of step a player types, through a scene change into a match, a pause and back to the menu.
TEST(Record, EveryKindOfStepReplaysWithEveryHashMatched) {
    const std::string steps =
        "pref set int MMTutorial 1\nload MM\n"  // past the menu tutorial, which hides Play
        "wait 0.2s\npress \"Play\"\npress \"Play\"\npress /Canvas/Levels/Pages/Screen_1/1\npress \"Play\"\n"
        "expect scene Arena_1 within 0.5s\nautoplay on\nhold Fire 0.3s\naxis Joystick 1 0.5\n"
        "pointer down /Canvas/PlayerUI/BtnFire\nwait 0.5s\npointer up /Canvas/PlayerUI/BtnFire\n"
        "axis Joystick 0 0\nlook\npress \"Pause\"\nwait 0.5s\nexpect timescale < 0.001\npress \"Resume\"\n"
        "wait 0.5s\nload MM\nwait 0.2s\n";
    struct Case {
        bool step_mode;
        bool existing_profile;
    };
    for (const Case& k : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(std::string(k.step_mode ? "--step" : "real time") +
                     (k.existing_profile ? ", existing profile" : ", fresh profile"));
        TempDir dir;
        std::vector<std::string> args = {"record", "--data", MOXIE_DATA_DIR, "--every", "7", "rec.txt"};
        if (k.step_mode) args.push_back("--step");
        if (k.existing_profile) {
            played_profile(dir.file("p.db"));
            args.insert(args.end(), {"--profile", dir.file("p.db")});
        }
        const auto rec = run_moxie(args, steps, dir.path);
        ASSERT_EQ(rec.code, 0) << rec.err;
        EXPECT_EQ(rec.err, "");
        const std::string recording = dir.read("rec.txt");
        // The start state is the profile as the session found it.
        EXPECT_EQ(recording.find("pref set int \"haveCoins\" 4321\n") != std::string::npos,
                  k.existing_profile)
            << recording;
        const auto replay = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "rec.txt"}, "", dir.path);
        EXPECT_EQ(replay.code, 0) << replay.err << recording;
        EXPECT_GT(hash_lines(recording), 20u);
        EXPECT_EQ(matched(replay.out), hash_lines(recording)) << replay.out;
        const auto verify =
            run_moxie({"verify", "--data", MOXIE_DATA_DIR, "--every", "5", "rec.txt"}, "", dir.path);
        EXPECT_EQ(verify.code, 0) << verify.out << verify.err;
    }
}

TEST(Record, AnEditedRecordingFailsAtTheFrameItChanges) {
    TempDir dir;
    played_profile(dir.file("p.db"));
    const auto rec = run_moxie({"record", "--data", MOXIE_DATA_DIR, "--step", "--every", "10", "--profile",
                                dir.file("p.db"), "rec.txt"},
                               "wait 0.5s\npress \"Play\"\nwait 0.5s\n", dir.path);
    ASSERT_EQ(rec.code, 0) << rec.err;
    const std::string recording = dir.read("rec.txt");
    // One hash digit changed: that frame fails, and the one before it matched.
    std::string one_hash = recording;
    const std::size_t at = one_hash.find("\nhash 20 ");
    ASSERT_NE(at, std::string::npos) << recording;
    char& digit = one_hash[at + 9 + 15];
    digit = digit == '0' ? '1' : '0';
    struct Case {
        std::string recording, message;
    };
    const Case cases[] = {
        // The start state: the first hash, taken once the first scene has loaded.
        {std::regex_replace(recording, std::regex("pref set int \"haveCoins\" 4321"),
                            "pref set int \"haveCoins\" 4322"),
         "state differs at frame 0 \\(time 0\\.000s\\): recorded [0-9a-f]{16}, replayed [0-9a-f]{16}; no "
         "earlier hash matched"},
        {one_hash,
         "state differs at frame 20 \\(time 0\\.333s\\): recorded [0-9a-f]{16}, replayed [0-9a-f]{16}; it "
         "last matched at frame 10"},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.recording, recording);
        dir.write("edited.txt", k.recording);
        const auto r = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "edited.txt"}, "", dir.path);
        EXPECT_EQ(r.code, 4) << r.err;
        EXPECT_TRUE(std::regex_search(r.err, std::regex(k.message))) << r.err;
    }
}

// A step typed at the prompt and the same step in a file do the same thing in the same frame.
TEST(Play, StepsTypedAndStepsInAFileEndInTheSameState) {
    TempDir dir;
    const std::string steps =
        "pref set int MMTutorial 1\nload MM\n"  // past the menu tutorial, which hides Play
        "wait 0.2s\npress \"Play\"\npress \"Play\"\npress /Canvas/Levels/Pages/Screen_1/1\npress \"Play\"\n"
        "expect scene Arena_1 within 0.5s\nautoplay on\nwait 1s\nlook\n";
    const auto played = run_moxie({"play", "--data", MOXIE_DATA_DIR, "--step", "--profile", dir.file("p.db")},
                                  steps + "quit\n", dir.path);
    ASSERT_EQ(played.code, 0) << played.err;
    dir.write("same.txt", "seed 1\nprofile fresh\nload MM\n" + steps);
    const auto ran = run_moxie({"run", "--data", MOXIE_DATA_DIR, "same.txt"}, "", dir.path);
    ASSERT_EQ(ran.code, 0) << ran.err;
    // The screen `look` printed: the same frame, time and state.
    const auto screen = [](const std::string& out) {
        const std::size_t at = out.rfind("scene Arena_1  frame");
        return at == std::string::npos ? std::string() : out.substr(at, out.find("\n", at) - at);
    };
    EXPECT_NE(screen(ran.out), "");
    EXPECT_EQ(screen(played.out), screen(ran.out)) << played.out;
    EXPECT_NE(ran.out.find(screen(ran.out) + "\n"), std::string::npos);
}

}  // namespace
