// `moxie play --live` and `moxie record --live` in a real terminal: a tmux server of the test's own draws
// the screen, the test types keys into it and reads the screen back, as a person would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "moxie_process.h"

namespace {

using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

// Inside single quotes the shell leaves everything alone, so only the quote itself needs care: it
// closes the string, adds an escaped quote and opens it again. it's becomes 'it'\''s', and an
// empty string becomes ''.
std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the command through the shell and collects its stdout. A command that cannot be started
// gives an empty string, and its exit status is dropped.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// One tmux server on a socket of its own, holding one window that runs moxie.
class Screen {
public:
    // The process id and a counter make the socket name, so test processes running side by side do
    // not share a server. Arguments are quoted once for the shell in the window, and the finished
    // command again for the shell that starts tmux. The echo after moxie prints the EXIT= line
    // that the tests wait for.
    Screen(const std::vector<std::string>& args, const std::string& dir, int cols = 120, int rows = 40)
        : socket_("moxie-live-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
        std::string cmd = shell_quote(MOXIE_BINARY);
        for (const auto& a : args) cmd += " " + shell_quote(a);
        // The window stays after moxie ends, so that its last words can be read.
        run("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
            shell_quote(dir) + " " +
            shell_quote("NO_COLOR=1 TERM=xterm " + cmd + "; echo EXIT=$?; sleep 60"));
    }
    // Ends the window and what runs in it. As a destructor it also runs when a failed ASSERT
    // leaves the test early.
    ~Screen() { run("kill-server"); }

    static bool available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

    // The string reaches the shell unquoted, so a caller must quote text with blanks. tmux reads
    // names such as Space and Enter as keys.
    void keys(const std::string& k) { run("send-keys -t 0 " + k); }
    std::string text() { return output_of("tmux -L " + socket_ + " capture-pane -p -t 0 2>/dev/null"); }
    // The screen and what scrolled off it.
    std::string history() {
        // -J joins wrapped lines, so a long message can be found in one piece on a narrow screen;
        // -S -1000 reaches up to 1000 lines back.
        return output_of("tmux -L " + socket_ + " capture-pane -p -J -S -1000 -t 0 2>/dev/null");
    }
    // Waits until the screen matches (a hang guard, not a speed check).
    bool wait_for(const std::string& pattern, double seconds = 20) {
        const std::regex re(pattern);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < give_up) {
            // Kept in last_, so that after a match the caller examines the very screen that
            // matched, and after a timeout the final one seen.
            last_ = text();
            if (std::regex_search(last_, re)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    const std::string& last() const { return last_; }

private:
    // Output and exit status are discarded; a tmux command that fails shows up later as a wait
    // that times out.
    void run(const std::string& args) {
        std::system(("tmux -L " + socket_ + " " + args + " >/dev/null 2>&1").c_str());
    }
    std::string socket_;
    std::string last_;
    static inline int count_ = 0;
};

// The map's rows: the lines between its two borders.
std::vector<std::string> map_rows(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // The first border opens the map and the second ends the search, so lines outside the two
        // are not taken for rows.
        if (line.rfind("+--", 0) == 0) {
            if (inside) break;
            inside = true;
            continue;
        }
        // Cuts the row after its second bar, dropping any text to the right: "|..@..|  hint" gives
        // "|..@..|". Column positions stay those of the screen.
        if (inside && line.rfind("|", 0) == 0) rows.push_back(line.substr(0, line.find('|', 1) + 1));
    }
    return rows;
}

// Gives the topmost row holding the glyph, counted from 0, or -1 if there is none. A smaller
// number is further up the map.
int row_of(const std::vector<std::string>& rows, char glyph) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(glyph) != std::string::npos) return static_cast<int>(i);
    return -1;
}

const std::string kArena = repo_path("scenarios/fixtures/live_arena.json");

TEST(Live, ArenaMovesShootsQuitsAndReplays) {
    if (!Screen::available()) GTEST_SKIP() << "tmux is not installed (tools/setup installs it)";
    TempDir dir;
    const std::string rec = dir.file("live.txt"), db = dir.file("p.db");
    {
        // The inner block ends the session before the profile and the recording are read below.
        Screen s({"record", rec, "--live", "--data", MOXIE_DATA_DIR, "--scene", kArena, "--seed", "3",
                  "--profile", db, "--every", "10"},
                 dir.path);
        // [^]* matches across line breaks, which a dot would not do, so both texts may stand on
        // different lines.
        ASSERT_TRUE(s.wait_for("LiveArena[^]*enemies up: 1")) << s.last();
        const int start = row_of(map_rows(s.last()), '@');
        ASSERT_GE(start, 0) << s.last();
        // W held: the terminal repeats it.
        for (int i = 0; i < 25; ++i) {
            s.keys("w");
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        ASSERT_TRUE(s.wait_for("to the crate")) << s.last();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string moved = s.text();
        EXPECT_LT(row_of(map_rows(moved), '@'), start) << moved;
        // The enemy must be visible before the shots; otherwise its absence afterwards would prove
        // nothing.
        ASSERT_GE(row_of(map_rows(moved), 'E'), 0) << moved;

        // Aim at the nearest enemy and fire: its glyph goes, a downed one lies there.
        s.keys("e");
        for (int i = 0; i < 6; ++i) {
            s.keys("Space");
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        ASSERT_TRUE(s.wait_for("x /Bot .* down")) << s.last();
        EXPECT_EQ(row_of(map_rows(s.last()), 'E'), -1) << s.last();

        // The step prompt writes the profile; q leaves and flushes it.
        s.keys(":");
        // Quoted because the step has blanks: tmux then receives it as one argument and types it
        // as it stands.
        s.keys(shell_quote("pref set int liveKey 7"));
        s.keys("Enter");
        // Gives the prompt time to take the line, so that the q is read as a key and not as more
        // text.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        s.keys("q");
        ASSERT_TRUE(s.wait_for("EXIT=0")) << s.last();
        EXPECT_NE(s.last().find("seed 3"), std::string::npos) << s.last();
    }
    const auto shown = run_moxie({"profile", "show", "--profile", db});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("int liveKey 7"), std::string::npos) << shown.out;

    // The keys were steps: the recording plays back to the same states.
    const std::string recorded = dir.read("live.txt");
    // Each line stands for a key typed above: w moved the stick, e aimed and Space fired.
    EXPECT_NE(recorded.find("axis Joystick 0 1"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("aim nearest"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("key down Q"), std::string::npos) << recorded;
    // No scene or seed is passed, so the replay has to get them from the recording.
    const auto replayed = run_moxie({"replay", "--data", MOXIE_DATA_DIR, rec});
    EXPECT_EQ(replayed.code, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("replay matched"), std::string::npos) << replayed.out;
}

TEST(Live, RedLightShowsTheLightAndTheDollsFacing) {
    if (!Screen::available()) GTEST_SKIP() << "tmux is not installed (tools/setup installs it)";
    TempDir dir;
    Screen s({"play", "--live", "--data", MOXIE_DATA_DIR, "--scene", "RedLightGreenLight", "--seed", "1",
              "--speed", "2", "--profile", dir.file("p.db")},
             dir.path);
    ASSERT_TRUE(s.wait_for("1 button \"HOLD TO START\"")) << s.last();
    s.keys("1");
    ASSERT_TRUE(s.wait_for("light: green - run[^]*doll: turned away")) << s.last();
    // Turned away: the doll faces up the map, away from the runners.
    {
        // Uses the screen that just matched, so the doll's arrow and the words about it belong to
        // the same moment.
        const auto rows = map_rows(s.last());
        const int d = row_of(rows, 'D');
        // Row 0 would leave no row above the doll to look at.
        ASSERT_GT(d, 0) << s.last();
        EXPECT_EQ(rows[static_cast<std::size_t>(d - 1)][rows[static_cast<std::size_t>(d)].find('D')], '^')
            << s.last();
    }
    ASSERT_TRUE(s.wait_for("warning: RED IS COMING")) << s.last();
    ASSERT_TRUE(s.wait_for("light: RED - stand still[^]*doll: looking at the field")) << s.last();
    // Looking at the field: the arrow below the doll, once it has turned round.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool facing = false;
    // The text can change before the arrow does, so new screens are read until a v stands in the
    // doll's column one row below. The row check keeps the index within the map.
    while (!facing && std::chrono::steady_clock::now() < give_up) {
        const auto rows = map_rows(s.text());
        const int d = row_of(rows, 'D');
        facing = d >= 0 && d + 1 < static_cast<int>(rows.size()) &&
                 rows[static_cast<std::size_t>(d + 1)][rows[static_cast<std::size_t>(d)].find('D')] == 'v';
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(facing) << s.text();
    s.keys("q");
    EXPECT_TRUE(s.wait_for("EXIT=0")) << s.last();
}

TEST(Live, OffATerminalOrOnASmallOneItPlaysInLineMode) {
    TempDir dir;
    // Runs without a terminal and needs no tmux, so it comes before the skip and is checked on
    // each machine.
    const auto piped = run_moxie({"play", "--live", "--data", MOXIE_DATA_DIR, "--scene", kArena, "--seed",
                                  "1", "--profile", dir.file("p.db")},
                                 "map\nquit\n");
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_NE(
        piped.err.find("moxie play --live: standard input and output are not a terminal; playing in line "
                       "mode"),
        std::string::npos)
        << piped.err;
    EXPECT_NE(piped.out.find("legend:  @ you  E enemy"), std::string::npos) << piped.out;

    if (!Screen::available()) GTEST_SKIP() << "tmux is not installed (tools/setup installs it)";
    Screen s({"play", "--live", "--data", MOXIE_DATA_DIR, "--scene", kArena, "--seed", "1", "--profile",
              dir.file("p.db")},
             dir.path, 70, 20);
    ASSERT_TRUE(s.wait_for("damage a shot: 25")) << s.last();
    // Read from the history because the notice may have scrolled off a screen of 20 rows.
    EXPECT_NE(
        s.history().find("the terminal is 70 x 20; live play needs at least 80 x 24; playing in line mode"),
        std::string::npos)
        << s.history();
    // Line mode reads whole lines, so the word and Enter are sent, not the single q of live play.
    s.keys("quit Enter");
    EXPECT_TRUE(s.wait_for("EXIT=0")) << s.last();
}

}  // namespace
