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
#include <thread>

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
    // Steps that ran, the frames a failed expectation used, hashes ahead of the step that took them.
    EXPECT_TRUE(std::regex_search(
        recording, std::regex("profile fresh\nload-file /.*/scenarios/fixtures/menu.json\n"
                              "hash 0 [0-9a-f]{16}\npress \"Play\"\nhash 20 [0-9a-f]{16}\n"
                              "hash 40 [0-9a-f]{16}\nhash 60 [0-9a-f]{16}\nwait 1s\nframes 15\n")))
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
    // A state hash falls between the idle frames and the press when the press lands on a hash frame.
    EXPECT_TRUE(std::regex_search(recording,
                                  std::regex("\nframes [0-9]+\n(hash [0-9]+ [0-9a-f]+\n)?press \"Play\"\n")))
        << recording;
    const auto r = run_moxie({"replay", "--data", MOXIE_DATA_DIR, "idle.txt"}, "", dir.path);
    EXPECT_EQ(r.code, 0) << r.err << recording;
}

}  // namespace
